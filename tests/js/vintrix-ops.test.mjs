import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Vintrix } from '../../page/beaker/vintrix.js';
import { pairOf, enthalpyOf } from '../../page/beaker/engine/ops.js';
import { R, run, imbalance } from './vintrix-ops-fixture.mjs';
import { rng } from './seeded.mjs';

test('an empty beaker', () => {
  assert.deepEqual(Vintrix.empty(), { T: {}, in: {}, V: 0, t: 25, eq: null, flags: {}, ind: {}, dry: [] });
  assert.notEqual(Vintrix.empty().T, Vintrix.empty().T, 'every beaker is a new record');
});

test('portions of liquids, solids and indicators', () => {
  const hcl = Vintrix.portion(R('hcl'), 25);
  assert.equal(hcl.V, 0.025);
  assert.deepEqual(hcl.T, { H: 0.025, Cl: 0.025 });
  assert.equal(hcl.name, 'HCl');
  assert.deepEqual(hcl.par, { H: 'Cl', Cl: 'H' });

  const zn = Vintrix.portion(R('mZn'), 1);
  assert.ok(Math.abs(zn.in['@Zn'] - 1 / 65.38) < 1e-12);
  assert.deepEqual(zn.T, {});
  assert.ok(!zn.hs, 'a metal stays an inert solid');

  const salt = Vintrix.portion(R('nacls'), 5.844);
  const n = 5.844 / Vintrix.molar('NaCl');
  assert.ok(Math.abs(salt.T.Na - n) < 1e-12 && Math.abs(salt.T.Cl - n) < 1e-12);
  assert.deepEqual(salt.hs, { f: 'NaCl', n, hf: -411.2, ph: null });

  const cuo = Vintrix.portion(R('cuo'), 1);
  assert.equal(cuo.flag, 'CuO');
  assert.equal(cuo.hs.ph, 'CuO');

  const ind = Vintrix.portion(R('ph'), 3);
  assert.deepEqual(ind.ind, { ph: 3 });
  assert.ok(!ind.V && !Object.keys(ind.T).length);
});

test('ion pairing of reagents', () => {
  const cases = [
    ['hcl', { H: 'Cl', Cl: 'H' }],
    ['naoh', { Na: 'OH', OH: 'Na' }],
    ['cuso4', { Cu: 'SO4', SO4: 'Cu' }],
    ['nh4no3', { NH4: 'NO3', NO3: 'NH4' }],
    ['nahco3', { Na: 'HCO3', HCO3: 'Na' }],
    ['k2cr2o7', { K: 'CrO4', CrO4: 'K' }],
    ['baoh2', { Ba: 'OH', OH: 'Ba' }],
    ['hac', {}],
    ['h3po4', {}],
    ['nh3', {}],
    ['mZn', {}],
  ];
  for (const [id, want] of cases) assert.deepEqual(pairOf(R(id).c), want, id);
});

test('pouring only an indicator adds the drops and reports nothing', () => {
  const { st } = run([['hcl', 20]]);
  const res = Vintrix.pour(st, [Vintrix.portion(R('ph'), 3)]);
  assert.equal(res.rep, null);
  assert.deepEqual(res.st.ind, { ph: 3 });
  assert.deepEqual(res.st.T, st.T);
  assert.deepEqual(st.ind, {}, 'the input beaker is not changed');
});

test('a little solid on an empty beaker waits dry until a liquid dissolves it', () => {
  const res = Vintrix.pour(Vintrix.empty(), [Vintrix.portion(R('nacls'), 0.1)]);
  assert.equal(res.dry, true);
  assert.equal(res.rep, null);
  assert.equal(res.st.dry.length, 1);
  assert.deepEqual(res.st.T, {});
  const wet = Vintrix.pour(res.st, [Vintrix.portion(R('water'), 25)]);
  assert.ok(wet.rep && wet.rep.ok);
  assert.deepEqual(wet.st.dry, []);
  const n = 0.1 / Vintrix.molar('NaCl');
  assert.ok(Math.abs(wet.st.T.Na - n) < 1e-12);
  assert.ok(Math.abs(wet.st.eq.aq.Na - n / 0.025) < 1e-6);
  assert.deepEqual(
    wet.rep.ev.map((e) => e.type),
    ['raw'],
  );
  assert.equal(wet.rep.ev[0].f, 'NaCl');
});

test('HCl with NaOH warms by about 6.7 °C and ends near neutral', () => {
  const { st, results } = run([
    ['hcl', 25],
    ['naoh', 25],
  ]);
  const rep = results[1].rep;
  // 0.025 mol × 55.8 kJ/mol over 50 mL × 4.18 kJ/(L·K).
  assert.ok(Math.abs(rep.dT - 6.7) < 0.15, 'dT ' + rep.dT);
  assert.ok(rep.q > 1.3 && rep.q < 1.5, 'q ' + rep.q);
  assert.ok(Math.abs(st.t - 25 - rep.dT) < 1e-9);
  assert.ok(Math.abs(st.eq.pH - 6.9) < 0.15, 'pH ' + st.eq.pH);
  assert.equal(st.V, 0.05);
  assert.ok(rep.ok);
});

test('the temperature stays between 0 and 100 °C', () => {
  // Sodium in a little acid boils; much ammonium nitrate in a little water would freeze.
  const hot = run([
    ['hcl', 10],
    ['mNa', 0.5],
  ]);
  assert.equal(hot.st.t, 100);
  const cold = run([
    ['water', 10],
    ['nh4no3', 5],
  ]);
  assert.equal(cold.st.t, 0);
  for (const { results } of [hot, cold]) {
    const rep = results[1].rep;
    assert.ok(rep.ok);
  }
});

test('mixing liquids at different temperatures averages by volume', () => {
  const { st } = run([
    ['water', 25],
    ['t', 85],
  ]);
  const res = Vintrix.pour(st, [Vintrix.portion(R('water'), 25)]);
  assert.ok(Math.abs(res.st.t - 55) < 0.05, 't ' + res.st.t);
});

test('heating copper hydroxide to 70 °C or more forms the black oxide', () => {
  const cases = [
    [60, false],
    [70, true],
    [85, true],
  ];
  for (const [t, forms] of cases) {
    const { st, results } = run([
      ['cuso4', 10],
      ['naoh', 10],
      ['t', t],
    ]);
    const rep = results[2].rep;
    assert.equal(rep.heat, true);
    assert.equal(rep.dT, 0);
    assert.equal(st.t, t);
    assert.equal(!!(st.eq.s.CuO > 1e-4), forms, t + ' °C');
    assert.equal(!!st.flags.CuO, forms);
    if (forms) assert.ok(rep.ev.some((e) => e.type === 'dis' && e.id === 'CuOH2'));
  }
  assert.equal(Vintrix.heatTo(Vintrix.empty(), 80).rep, null, 'nothing to heat');
});

test('acid on sodium carbonate lets carbon dioxide leave the totals', () => {
  const { st, results } = run([
    ['na2co3', 25],
    ['hcl', 50],
  ]);
  const rep = results[1].rep;
  const co2 = rep.gas.CO2g;
  assert.ok(co2 > 0.009, 'CO2 left: ' + co2);
  assert.ok(Math.abs(st.T.CO3 - (0.0125 - co2)) < 1e-12, 'the carbonate total lost what left');
  assert.ok(Math.abs(st.T.H - (0.05 - 2 * co2)) < 1e-12, 'and two protons per CO2');
  assert.deepEqual(st.eq.g, {});
});

test('settle takes the gases out of the totals without solving again', () => {
  const st = { ...Vintrix.empty(), T: { Na: 0.02, CO3: 0.01, H: 0.03, Cl: 0.03 }, V: 0.05 };
  const out = {};
  const same = Vintrix.settle(st, out);
  assert.equal(same, st);
  assert.ok(out.CO2g > 0);
  assert.ok(Math.abs(st.T.CO3 - (0.01 - out.CO2g)) < 1e-15);
  assert.deepEqual(st.eq.g, {});
});

test('no operation changes its input', () => {
  const { st } = run([
    ['cuso4', 20],
    ['naoh', 5],
  ]);
  const copy = JSON.parse(JSON.stringify(st));
  Vintrix.pour(st, [Vintrix.portion(R('mZn'), 1)]);
  Vintrix.heatTo(st, 90);
  assert.deepEqual(st, copy);
  const deep = Vintrix._clone(st);
  assert.deepEqual(deep, st);
  deep.T.Cu = 99;
  assert.notEqual(st.T.Cu, 99);
});

test('the heat of zinc dissolving in acid is the enthalpy of formation of Zn²⁺', () => {
  // Zn + 2 H⁺ → Zn²⁺ + H2: ΔH = hf(Zn²⁺) = −153.9 kJ/mol; 1 g is 15.3 mmol, all of it dissolves.
  const { st, results } = run([
    ['hcl', 50],
    ['mZn', 1],
  ]);
  const rep = results[1].rep;
  const n = 1 / 65.38;
  assert.ok(Math.abs(rep.q - n * 153.9) < 0.05 * n * 153.9, 'q ' + rep.q);
  assert.ok(Math.abs(rep.q - (enthalpyOf(results[0].st) - enthalpyOf(st, rep.gas))) < 1e-9);
  // 2.35 kJ warm 50 mL by about 11 °C.
  assert.ok(Math.abs(rep.dT - (n * 153.9) / (4.18 * 0.05)) < 0.6, 'dT ' + rep.dT);
});

test('a pour remembers the pairing of its ions and the solids it started from', () => {
  const { st, results } = run([
    ['agno3', 25],
    ['nacl', 25],
    ['kbr', 10],
  ]);
  assert.deepEqual(st.par, { Ag: 'NO3', NO3: 'Ag', Na: 'Cl', Cl: 'Na', K: 'Br', Br: 'K' });
  assert.deepEqual(st.seed, { AgCl: 1 });
  const before = results[2].rep.before;
  assert.ok(Math.abs(before.s.AgCl - results[1].st.eq.s.AgCl) < 1e-15);
  assert.ok(before.nz.K > 0.0019 && before.nz.Br > 0.0019);
});

test('a drop of liquid waiting on an empty beaker keeps its volume and its solutes', () => {
  // 0.3 mL of 1 M HCl is too little to count as a liquid; it waits until 10 mL of water come.
  const drop = Vintrix.pour(Vintrix.empty(), [Vintrix.portion(R('hcl'), 0.3)]);
  assert.equal(drop.dry, true);
  const wet = Vintrix.pour(drop.st, [Vintrix.portion(R('water'), 10)]);
  assert.ok(Math.abs(wet.st.V - 0.0103) < 1e-12, 'V ' + wet.st.V);
  assert.ok(Math.abs(wet.st.eq.aq.Cl - 0.0003 / 0.0103) < 1e-9);
  // Two drops together are still too little.
  const two = Vintrix.pour(drop.st, [Vintrix.portion(R('hcl'), 0.1)]);
  assert.equal(two.dry, true);
  assert.equal(two.st.dry.length, 2);
});

test('random sequences from the whole shelf: no throw, 0…100 °C, totals finite, every event balanced', () => {
  // A fixed seed, so that a failure replays.
  const rnd = rng(20261231);
  const pick = (xs) => xs[Math.floor(rnd() * xs.length)];
  const AMOUNTS = { l: [1, 5, 10, 25], s: [0.1, 0.5, 1, 2], i: [1, 3] };
  let events = 0;
  for (let k = 0; k < 150; k++) {
    let st = Vintrix.empty();
    const steps = [];
    for (let i = 0; i < 4; i++) {
      const r = pick(Vintrix.SHELF);
      const step = i > 0 && rnd() < 0.15 ? ['t', pick([40, 70, 100, 25])] : [r.id, pick(AMOUNTS[r.kind])];
      steps.push(step);
      const res =
        step[0] === 't' ? Vintrix.heatTo(st, step[1]) : Vintrix.pour(st, [Vintrix.portion(R(step[0]), step[1])]);
      const where = JSON.stringify(steps);
      if (res.rep) {
        assert.ok(res.st.t >= 0 && res.st.t <= 100, where);
        for (const id in res.st.T) assert.ok(Number.isFinite(res.st.T[id]), where + ' ' + id);
        for (const e of res.rep.ev) {
          if (e.type === 'raw') continue;
          assert.deepEqual(imbalance(e.eq), {}, where + ' ' + Vintrix.eqText(e.eq));
          events++;
        }
      }
      st = res.st;
    }
  }
  assert.ok(events > 50, 'the sequences made reactions: ' + events);
});

test('a portion of a negative or unreadable amount is refused with a clear error', () => {
  for (const bad of [-1, NaN, Infinity, '25', undefined]) {
    assert.throws(
      () => Vintrix.portion(R('hcl'), bad),
      { name: 'RangeError', message: /amount must be a finite number/ },
      String(bad),
    );
  }
  assert.equal(Vintrix.portion(R('hcl'), 0).V, 0);
});
