import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Equilibrium as Q } from '../../page/physchem/equilibrium.js';

// Kc from ΔH°f and S° at each offered temperature, computed apart (ΔG° = ΔH° − TΔS°, Kc = Kp·(RT)^−Δn).
const KC = {
  nh3: [
    [300, 23.6997],
    [400, 1.86865],
    [500, 0.295424],
    [600, 0.0734107],
  ],
  no2: [
    [0, 0.00075947],
    [25, 0.00575891],
    [60, 0.0583062],
    [90, 0.294915],
  ],
  hi: [
    [300, 98.9615],
    [400, 73.824],
    [450, 65.7298],
    [600, 50.2475],
  ],
  co: [
    [300, 36.3921],
    [500, 3.88751],
    [700, 1.04133],
    [900, 0.437086],
  ],
};

test("K of every gas system at every offered temperature, and the solution row's fixed K", () => {
  for (const [id, rows] of Object.entries(KC)) {
    assert.deepEqual(
      Q.SYS[id].T,
      rows.map((r) => r[0]),
      id + ' offers these temperatures',
    );
    for (const [t, k] of rows) {
      const got = Q.K(Q.SYS[id], t);
      assert.ok(Math.abs(got / k - 1) < 1e-5, `${id} at ${t} °C: ${got} against ${k}`);
    }
  }
  assert.equal(Q.K(Q.SYS.scn, 25), 890);
});

// Atoms in a state: element counts weighted by the amounts, to check that nothing is made or lost.
const ATOMS = {
  N2: { N: 2 },
  H2: { H: 2 },
  NH3: { N: 1, H: 3 },
  N2O4: { N: 2, O: 4 },
  NO2: { N: 1, O: 2 },
  I2: { I: 2 },
  HI: { H: 1, I: 1 },
  CO: { C: 1, O: 1 },
  H2O: { H: 2, O: 1 },
  CO2: { C: 1, O: 2 },
  Fe: { Fe: 1 },
  SCN: { S: 1, C: 1, N: 1 },
  FeSCN: { Fe: 1, S: 1, C: 1, N: 1 },
};
function atoms(n) {
  const out = {};
  for (const [sp, a] of Object.entries(n))
    for (const [e, c] of Object.entries(ATOMS[sp])) out[e] = (out[e] ?? 0) + c * a;
  return out;
}
function sameAtoms(a, b, what) {
  const A = atoms(a);
  const B = atoms(b);
  assert.deepEqual(Object.keys(A).sort(), Object.keys(B).sort(), what);
  for (const e of Object.keys(A))
    assert.ok(Math.abs(A[e] - B[e]) <= 1e-9 * Math.max(1, Math.abs(A[e])), `${what}: ${e} ${A[e]} → ${B[e]}`);
}

test('start: Q = K to 1e-9 in ln at the default temperature, with the atoms of the initial amounts', () => {
  for (const id of Object.keys(Q.SYS)) {
    const s = Q.SYS[id];
    const st = Q.start(id);
    assert.deepEqual([st.id, st.V, st.T], [id, s.V, s.t]);
    const gap = Q.lnQ(s, st.n, st.V) - Math.log(Q.K(s, st.T));
    assert.ok(Math.abs(gap) < 1e-9, `${id}: ln Q − ln K = ${gap}`);
    sameAtoms(s.n, st.n, id);
    for (const v of Object.values(st.n)) assert.ok(v > 0, id + ': every species is present at equilibrium');
  }
});

test('the ammonia equilibrium at 400 °C against a hand calculation', () => {
  // 10 N2 + 30 H2 in 10 L: with x mol N2 used, (2x/10)² / ((10−x)/10 · ((30−3x)/10)³) = Kc.
  const st = Q.start('nh3');
  const x = st.n.NH3 / 2;
  const lhs = ((2 * x) / 10) ** 2 / (((10 - x) / 10) * ((30 - 3 * x) / 10) ** 3);
  assert.ok(Math.abs(lhs / 1.86865 - 1) < 1e-5, String(lhs));
  assert.ok(Math.abs(st.n.N2 - (10 - x)) < 1e-9 && Math.abs(st.n.H2 - (30 - 3 * x)) < 1e-9);
});

const eqOf = (st, a) => Q.act(st, a);

test('adding shifts toward the other side, removing toward the same side; amounts stay at equilibrium', () => {
  const cases = [
    ['nh3', 'N2', 'add', 1],
    ['nh3', 'NH3', 'add', -1],
    ['nh3', 'H2', 'rem', -1],
    ['nh3', 'NH3', 'rem', 1],
    ['no2', 'N2O4', 'add', 1],
    ['no2', 'NO2', 'rem', 1],
    ['hi', 'I2', 'add', 1],
    ['hi', 'HI', 'add', -1],
    ['co', 'H2O', 'add', 1],
    ['co', 'CO2', 'rem', 1],
    ['scn', 'SCN', 'add', 1],
    ['scn', 'Fe', 'rem', -1],
  ];
  for (const [id, sp, k, dir] of cases) {
    const st = Q.start(id);
    const r = eqOf(st, { k, sp });
    const what = `${k} ${sp} in ${id}`;
    assert.equal(r.dir, dir, what);
    assert.ok(dir > 0 ? r.Q < r.K : r.Q > r.K, what + ': Q against K');
    const expectN = k === 'add' ? st.n[sp] + Q.SYS[id].add : st.n[sp] * 0.4;
    assert.ok(Math.abs(r.now.n[sp] - expectN) < 1e-15 * Math.max(1, expectN), what + ': the disturbed amount');
    assert.ok(Math.abs(Q.lnQ(Q.SYS[id], r.eq.n, r.eq.V) - Math.log(r.K)) < 1e-9, what + ': new equilibrium');
    sameAtoms(r.now.n, r.eq.n, what);
    assert.notEqual(r.eq, r.now);
    assert.equal(st.n[sp] === r.now.n[sp], false, what + ': the input state is not changed');
  }
});

test('volume: toward fewer gas moles when compressed, none when Δn = 0; dilution of the solution shifts left', () => {
  const cases = [
    ['nh3', 0.5, 1],
    ['nh3', 2, -1],
    ['no2', 0.5, -1],
    ['no2', 2, 1],
    ['hi', 0.5, 0],
    ['hi', 2, 0],
    ['co', 0.5, 0],
    ['co', 2, 0],
    ['scn', 2, -1],
  ];
  for (const [id, f, dir] of cases) {
    const st = Q.start(id);
    const r = eqOf(st, { k: 'V', f });
    assert.equal(r.dir, dir, `${id} ×${f}`);
    assert.equal(r.now.V, st.V * f);
    if (dir === 0)
      for (const k of Object.keys(st.n))
        assert.ok(Math.abs(r.eq.n[k] - st.n[k]) < 1e-9 * Math.max(1, st.n[k]), `${id}: ${k} unchanged`);
  }
});

test('temperature: an exothermic reaction shifts left when heated, an endothermic one right', () => {
  const cases = [
    ['nh3', 500, -1],
    ['nh3', 300, 1],
    ['hi', 600, -1],
    ['co', 700, -1],
    ['co', 300, 1],
    ['no2', 60, 1],
    ['no2', 0, -1],
  ];
  for (const [id, t, dir] of cases) {
    const r = eqOf(Q.start(id), { k: 'T', t });
    assert.equal(r.dir, dir, `${id} to ${t} °C`);
    assert.equal(r.now.T, t);
    assert.equal(Math.sign(Q.dH(Q.SYS[id])) * (t > Q.SYS[id].t ? 1 : -1), dir, `${id}: the sign agrees with ΔH°`);
  }
});

test('a catalyst or any other action changes nothing: Q = K and dir 0', () => {
  for (const id of Object.keys(Q.SYS)) {
    for (const a of [{ k: 'cat' }, { k: 'wait' }, {}, { k: 'add', sp: 'Xe' }, null]) {
      const st = Q.start(id);
      const r = eqOf(st, a);
      assert.equal(r.dir, 0, id + ' ' + JSON.stringify(a));
      assert.deepEqual(r.now, st);
      assert.ok(Math.abs(Math.log(r.Q / r.K)) < 1e-9);
    }
  }
});

test('repeated removals multiply by 0.4 and never reach zero', () => {
  let st = Q.start('nh3');
  for (let i = 0; i < 40; i++) st = eqOf(st, { k: 'rem', sp: 'NH3' }).eq;
  assert.ok(st.n.NH3 > 0);
  const before = st.n.NH3;
  assert.ok(Math.abs(eqOf(st, { k: 'rem', sp: 'NH3' }).now.n.NH3 - before * 0.4) < 1e-300 + before * 1e-12);
});

test('pressure: Σn·R·T/V in bar', () => {
  const st = { id: 'hi', n: { H2: 1, I2: 1, HI: 0 }, V: 10, T: 450 };
  assert.ok(Math.abs(Q.P(st) - (2 * 0.0831446 * 723.15) / 10) < 1e-12);
});

test('Δn and ΔH° of each system', () => {
  const want = { nh3: [-2, -91.8], no2: [1, 57.24], hi: [0, -9.4], co: [0, -41.2], scn: [-1, 0] };
  for (const [id, [n, h]] of Object.entries(want)) {
    assert.equal(Q.dn(Q.SYS[id]), n, id);
    assert.ok(Math.abs(Q.dH(Q.SYS[id]) - h) < 1e-9, id);
  }
});

test('number text of Q, K and concentrations', async () => {
  const { numText } = await import('../../page/physchem/eq-text.js');
  const cases = [
    [0.01, '0,010'],
    [0.4671, '0,467'],
    [1.86865, '1,87'],
    [65.7298, '65,73'],
    [99.999, '100,00'],
    [100, '100'],
    [9999.4, '9999'],
    [10000, '1,0·10⁴'],
    [0.00575891, '5,8·10⁻³'],
    [9.96e-5, '1,0·10⁻⁴'],
    [1e-12, '1,0·10⁻¹²'],
    [0, '0'],
    [-0.5, '−0,500'],
  ];
  for (const [x, want] of cases) assert.equal(numText(x), want, String(x));
});

test('graph grid steps and right-end labels pushed at least 15 px apart inside the plot', async () => {
  const { gridStep, spread } = await import('../../page/physchem/eq-text.js');
  for (const [range, step] of [
    [3.5, 1],
    [6, 2],
    [1.5, 0.5],
    [0.0021, 0.001],
    [0.0019, 0.0005],
    [56, 20],
    [10, 5],
  ]) {
    assert.ok(Math.abs(gridStep(range) - step) < 1e-12 * step, `${range} → ${gridStep(range)}`);
  }
  const ys = spread([100, 104, 60, 150, 152], 15, 14, 160);
  const sorted = ys.slice().sort((a, b) => a - b);
  for (let i = 1; i < sorted.length; i++) assert.ok(sorted[i] - sorted[i - 1] >= 15 - 1e-9, ys.join());
  assert.ok(sorted[0] >= 14 && sorted.at(-1) <= 160, ys.join());
  assert.equal(ys[2], 60, 'a label with room keeps its place');
  assert.ok(ys[0] < ys[1] && ys[3] < ys[4], 'labels keep their order');
});
