// The electrochemistry engine against values worked out by hand: Nernst potentials of cells,
// discharge with charge kept, and electrolysis of the benches' solutions with Faraday's law.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Electro } from '../../page/physchem/electro.js';
import { Vintrix } from '../../page/beaker/vintrix.js';

const { half, cell, discharge, electrodes, current, equations, electrolyse, bath, BATHS, F } = Electro;
const near = (got, want, tol, msg) => assert.ok(Math.abs(got - want) <= tol, `${msg}: ${got} vs ${want}`);
const bathIndex = (id) => BATHS.findIndex((b) => b[0] === id);
const molar = (id) => Vintrix.SP[id].M;

test('the tables: seven metals with a real anion, twelve baths from the shelf', () => {
  assert.deepEqual(Object.keys(Electro.METALS), ['Mg', 'Al', 'Zn', 'Fe', 'Pb', 'Cu', 'Ag']);
  for (const [m, [name, salt, anion]] of Object.entries(Electro.METALS)) {
    assert.ok(name.length > 3, m);
    assert.ok(Vintrix.SP[anion].q < 0, `${m}: anion ${anion}`);
    // The salt's formula holds the metal and the anion's element in the charge ratio.
    const { el, q } = Vintrix.parse(salt);
    assert.equal(q, 0, salt);
    assert.ok(el[m] > 0, salt);
    const ion = Vintrix.SP[Electro.ionOf(m)];
    assert.equal(
      el[m] * ion.q,
      -(el[Object.keys(Vintrix.SP[anion].el).find((e) => e !== 'O')] * Vintrix.SP[anion].q),
      salt,
    );
  }
  assert.equal(Electro.METALS.Mg[2], Electro.METALS.Zn[2]);
  assert.equal(Electro.METALS.Zn[2], Electro.METALS.Fe[2]);
  assert.equal(BATHS.length, 12);
  const ids = BATHS.map((b) => b[0]);
  assert.equal(new Set(ids).size, 12);
  assert.deepEqual(
    [ids[0], ids[2], ids[3], ids[5], ids[6], ids[7], ids[8], ids[11]],
    ['cuso4', 'ki', 'na2so4', 'agno3', 'znso4', 'cucl2', 'kbr', 'water'],
  );
  assert.ok(ids.includes('h2so4'));
  assert.deepEqual(
    BATHS.map((b) => b[1]),
    [0.5, 1, 0.5, 0.5, 0.5, 0.1, 0.5, 0.5, 0.5, 0.5, 1, 0],
  );
  for (const id of ids)
    if (id !== 'cucl2')
      assert.ok(
        Vintrix.SHELF.some((r) => r.id === id),
        id,
      );
  // What a teacher shows: an acid, a base, chloride, sulfate, iodide, bromide, nitrate, copper, zinc, water.
  const comps = BATHS.map((_, i) => bath(i).r.c);
  const has = (k) => comps.some((c) => (c[k] || 0) > 0);
  for (const k of ['Cl', 'SO4', 'I', 'Br', 'NO3', 'Cu', 'Zn']) assert.ok(has(k), k);
  assert.ok(
    comps.some((c) => (c.H || 0) > 0),
    'acid',
  );
  assert.ok(
    comps.some((c) => (c.H || 0) < 0),
    'base',
  );
  assert.deepEqual(bath(7).r.c, { Cu: 1, Cl: 2 });
  assert.equal(bath(7).r.f, 'CuCl2');
});

test('half-cells and Nernst potentials', () => {
  const h = half('Zn', 0.5);
  assert.equal(h.n, 0.05);
  assert.equal(h.V, 0.1);
  near(h.w, 10 / 65.38, 1e-3, 'mol of a 10 g zinc rod');
  near(Electro.Ehalf(half('Cu', 0.01)), 0.34 - 0.05916, 1e-9, 'Cu 0.01 M');
  near(Electro.Ehalf(half('Ag', 0.001)), 0.8 - 3 * 0.05916, 1e-9, 'Ag 0.001 M');
  near(Electro.Ehalf({ m: 'Cu', n: 0, V: 0.1, w: 1 }), 0.34 - 6 * 0.05916, 1e-9, 'no ions: floor 1e-12 M');
  assert.equal(Electro.ionOf('Fe'), 'Fe2');
});

// [side a, side b, E (V), anode, overall equation, electrons]
const CELLS = [
  [['Zn', 1], ['Cu', 1], 1.1, 'Zn', 'Zn + Cu²⁺ → Zn²⁺ + Cu', 2],
  [['Cu', 1], ['Zn', 1], 1.1, 'Zn', 'Zn + Cu²⁺ → Zn²⁺ + Cu', 2],
  [['Zn', 0.01], ['Cu', 1], 1.1 + 0.02958 * 2, 'Zn', 'Zn + Cu²⁺ → Zn²⁺ + Cu', 2],
  [['Zn', 1], ['Cu', 0.001], 1.1 - 0.02958 * 3, 'Zn', 'Zn + Cu²⁺ → Zn²⁺ + Cu', 2],
  [['Mg', 1], ['Cu', 1], 2.71, 'Mg', 'Mg + Cu²⁺ → Mg²⁺ + Cu', 2],
  [['Al', 0.1], ['Cu', 1], 0.34 + 1.66 + 0.05916 / 3, 'Al', '2 Al + 3 Cu²⁺ → 2 Al³⁺ + 3 Cu', 6],
  [['Fe', 1], ['Pb', 0.01], 0.44 - 0.13 - 0.05916, 'Fe', 'Fe + Pb²⁺ → Fe²⁺ + Pb', 2],
  [['Pb', 1], ['Ag', 0.1], 0.8 - 0.05916 + 0.13, 'Pb', 'Pb + 2 Ag⁺ → Pb²⁺ + 2 Ag', 2],
  [['Ag', 1], ['Al', 1], 2.46, 'Al', 'Al + 3 Ag⁺ → Al³⁺ + 3 Ag', 3],
  [
    ['Mg', 2],
    ['Al', 0.001],
    2.37 - 1.66 - 0.02958 * Math.log10(2) - 0.01972 * 3,
    'Mg',
    '3 Mg + 2 Al³⁺ → 3 Mg²⁺ + 2 Al',
    6,
  ],
];

test('cells: emf, poles and equations', () => {
  for (const [[ma, ca], [mb, cb], E, anode, tot, e] of CELLS) {
    const a = half(ma, ca);
    const b = half(mb, cb);
    const c = cell(a, b);
    const name = `${ma} ${ca} | ${mb} ${cb}`;
    near(c.E, E, 5e-4, name);
    assert.equal(c.an.m, anode, name);
    assert.equal(c.an, anode === ma ? a : b, name);
    assert.equal(c.left, anode === ma, name);
    assert.equal(c.tot, tot, name);
    assert.equal(c.e, e, name);
    assert.equal(c.dead, false, name);
    near(c.E0, Math.abs(Vintrix.HALF[ma].E - Vintrix.HALF[mb].E), 1e-12, name);
  }
  const c = cell(half('Al', 1), half('Cu', 1));
  assert.equal(c.ox, 'Al → Al³⁺ + 3 e⁻');
  assert.equal(c.red, 'Cu²⁺ + 2 e⁻ → Cu');
  assert.equal(cell(half('Ag', 1), half('Zn', 1)).red, 'Ag⁺ + e⁻ → Ag');
});

test('equal metals: dead at equal concentrations, a concentration cell otherwise', () => {
  const a = half('Cu', 1);
  const b = half('Cu', 1);
  const dead = cell(a, b);
  assert.equal(dead.dead, true);
  assert.equal(dead.E, 0);
  assert.equal(dead.an, b, 'on a tie the second side is the anode');
  assert.equal(dead.left, false);
  assert.deepEqual(discharge(a, b, 3600), { a, b, q: 0 });

  const conc = cell(half('Cu', 0.01), half('Cu', 1));
  near(conc.E, 0.05916, 1e-9, 'two decades at n = 2');
  assert.equal(conc.E0, 0);
  assert.equal(conc.left, true, 'the dilute side is the anode');
  assert.equal(conc.tot, 'Cu²⁺ (πυκνό διάλυμα) → Cu²⁺ (αραιό διάλυμα)');
  assert.equal(cell(half('Ag', 1), half('Ag', 0.001)).E.toFixed(4), (3 * 0.05916).toFixed(4));
});

// Mass lost at the anode and gained at the cathode are q/F over the electrons of each metal.
function assertChargeKept(a0, b0, r, name) {
  const c0 = cell(a0, b0);
  const anodeIsA = c0.left;
  const [an0, an1, ca0, ca1] = anodeIsA ? [a0, r.a, b0, r.b] : [b0, r.b, a0, r.a];
  const nA = Vintrix.HALF[an0.m].n;
  const nC = Vintrix.HALF[ca0.m].n;
  const lost = (an0.w - an1.w) * molar('@' + an0.m);
  const won = (ca1.w - ca0.w) * molar('@' + ca0.m);
  near(lost, (r.q / F / nA) * molar('@' + an0.m), 1e-9, name + ': anode mass');
  near(won, (r.q / F / nC) * molar('@' + ca0.m), 1e-9, name + ': cathode mass');
  near(an1.n - an0.n, r.q / F / nA, 1e-12, name + ': anode ions');
  near(ca0.n - ca1.n, r.q / F / nC, 1e-12, name + ': cathode ions');
}

test('discharge through a lamp keeps charge and runs the cell down', () => {
  const cases = [
    [['Zn', 1], ['Cu', 1], 3600],
    [['Al', 1], ['Ag', 0.1], 36000],
    [['Cu', 0.01], ['Cu', 1], 360000],
    [['Pb', 0.1], ['Fe', 1], 36000],
  ];
  for (const [[ma, ca], [mb, cb], s] of cases) {
    const a = half(ma, ca);
    const b = half(mb, cb);
    const before = JSON.stringify([a, b]);
    const r = discharge(a, b, s);
    const name = `${ma}|${mb} ${s} s`;
    assert.equal(JSON.stringify([a, b]), before, name + ': the inputs stay as they were');
    assert.ok(r.q > 0, name);
    assertChargeKept(a, b, r, name);
    assert.ok(cell(r.a, r.b).E < cell(a, b).E, name + ': the voltage falls');
  }
  // One hour of Zn|Cu at 10 Ω: I ≈ 1.10/10 A nearly all the time, so q ≈ 396 C.
  const r = discharge(half('Zn', 1), half('Cu', 1), 3600);
  near(r.q, 396, 2, 'Zn|Cu for an hour');
  // A long run of a concentration cell ends near equal concentrations, never past them.
  const long = discharge(half('Cu', 0.01), half('Cu', 1), 360000, 0.1);
  assert.equal(cell(long.a, long.b).left, true);
  near(Electro.conc(long.a), 0.505, 0.01, 'dilute side');
});

test('a discharge step that would swap the poles is undone and the run stops', () => {
  // First step: half of the cathode's copper moves and the dilute side would become the richer one.
  const a = half('Cu', 0.01);
  const b = half('Cu', 1);
  assert.deepEqual(discharge(a, b, 360000, 0.001), { a, b, q: 0 });

  // Later step: 10 mL of 0.01 M against 100 mL of 0.001 M copper at 1 Ω.
  const a2 = half('Cu', 0.01, 0.01);
  const b2 = half('Cu', 0.001, 0.1);
  const r = discharge(a2, b2, 360000, 1);
  const c = cell(r.a, r.b);
  assert.ok(r.q > 0);
  assert.equal(c.left, cell(a2, b2).left, 'poles as at the start');
  assert.equal(c.dead, false, 'stopped by the swap, not by a dead cell');
  assertChargeKept(a2, b2, r, 'swap case');
  // The next step, worked out by hand: the cathode loses half its ions to the anode.
  const moved = Math.min(((c.E / 1) * (360000 / 400)) / F, c.an.w * 2, 0.5 * c.ca.n * 2);
  const an = { ...c.an, n: c.an.n + moved / 2 };
  const ca = { ...c.ca, n: c.ca.n - moved / 2 };
  assert.ok(Electro.Ehalf(an) >= Electro.Ehalf(ca), 'that step would have swapped the poles');
});

test('electrode choice and current of the baths at 9 V with graphite', () => {
  // [bath, cathode, anode, Emin worked out by hand (V), tolerance]
  const cuso4 = bath(0).st;
  const pH = cuso4.eq.pH;
  const cases = [
    ['cuso4', 'Cu', 'O2', 1.229 - 0.05916 * pH + 0.6 - (0.34 + 0.02958 * cuso4.eq.free.Cu), 1e-9],
    ['h2so4', 'H2', 'O2', 1.229 + 0.6 + 0.5, 1e-9],
    ['na2so4', 'H2', 'O2', 2.329, 1e-9],
    ['naoh', 'H2', 'O2', 2.329, 1e-9],
    ['nacl', 'H2', 'Cl', 1.36 + 0.05916 * 0.301 + 0.05916 * 7 + 0.5, 2e-3],
    ['hcl', 'H2', 'Cl', 1.36 + 0.05916 * 0.301 + 0.05916 * 0.301 + 0.5, 3e-3],
    ['ki', 'H2', 'I', 0.54 + 0.05916 * 0.301 + 0.05916 * 7 + 0.5, 2e-3],
    ['kbr', 'H2', 'Br', 1.09 + 0.05916 * 0.301 + 0.05916 * 7 + 0.5, 2e-3],
    ['agno3', 'Ag', 'O2', null, 0],
    ['znso4', 'Zn', 'O2', null, 0],
    ['cucl2', 'Cu', 'Cl', null, 0],
  ];
  for (const [id, ck, ak, Emin, tol] of cases) {
    const st = bath(bathIndex(id)).st;
    const el = electrodes(st, 'C');
    assert.equal(el.c.k, ck, id);
    assert.equal(el.a.k, ak, id);
    assert.equal(el.pH, st.eq.pH, id);
    if (Emin !== null) near(el.Emin, Emin, tol, id);
    const cur = current(st, 'C', 9);
    assert.ok(cur.I > 0.3, id + ': conducts');
    near(cur.I, (9 - cur.Emin) / cur.R, 1e-12, id);
  }
  // 0.5 M CuSO4: ionic strength ≈ ½(0.5·4 + 0.5·4) = 2, so R ≈ 4 Ω and I ≈ (9 − 1.22)/4 A.
  const cur = current(cuso4, 'C', 9);
  near(cur.R, 4, 0.02, 'R of CuSO4');
  near(cur.I, 1.95, 0.02, 'I of CuSO4');
  // Below the decomposition voltage nothing flows.
  assert.equal(current(bath(bathIndex('na2so4')).st, 'C', 1.5).I, 0);
  assert.ok(current(cuso4, 'C', 1.5).I > 0);
});

test('pure water conducts nothing', () => {
  const { r, st } = bath(bathIndex('water'));
  assert.equal(r.id, 'water');
  assert.equal(st.V, 0.15);
  const cur = current(st, 'C', 9);
  assert.equal(cur.I, 0);
  const run = electrolyse(st, 'C', 9, 3600);
  assert.deepEqual([run.out, run.q, run.bad], [{}, 0, false]);
});

test('the sodium-sulfate bath carries a trace of acid', () => {
  const { st } = bath(bathIndex('na2so4'), 0.2);
  assert.equal(st.T.H, 5e-6 * 0.2);
  assert.equal(st.T.Na, 0.2);
  assert.ok(st.eq.ok && st.eq.pH < 7);
});

const cat = (k, n) => ({ k, E: 0, n });
test('the hydrogen half-equation switches at pH 5, the oxygen one at pH 9', () => {
  const H2 = (pH) => equations({ c: cat('H2', 2), a: cat('O2', 4), pH, Emin: 0 });
  assert.equal(H2(4.99).red, '2 H⁺ + 2 e⁻ → H₂↑');
  assert.equal(H2(5).red, '2 H₂O + 2 e⁻ → H₂↑ + 2 OH⁻');
  assert.equal(H2(9).ox, '2 H₂O → O₂↑ + 4 H⁺ + 4 e⁻');
  assert.equal(H2(9.01).ox, '4 OH⁻ → O₂↑ + 2 H₂O + 4 e⁻');
  for (const pH of [1, 4.99, 5, 7, 9, 9.01, 13]) {
    const eq = H2(pH);
    assert.equal(eq.tot, '2 H₂O → 2 H₂↑ + O₂↑', 'water splits at pH ' + pH);
    assert.equal(eq.bal, true);
  }
});

test('every pair of electrode reactions gives a balanced overall equation', () => {
  const cathodes = [cat('H2', 2), cat('Fe32', 1), cat('Ag', 1), cat('Cu', 2), cat('Pb', 2), cat('Fe', 2), cat('Zn', 2)];
  const anodes = [cat('O2', 4), cat('Cl', 2), cat('Br', 2), cat('I', 2), cat('Fe2', 1), cat('@Cu', 2), cat('@Ag', 1)];
  for (const c of cathodes) {
    for (const a of anodes) {
      for (const pH of [2, 7, 12]) {
        const eq = equations({ c, a, pH, Emin: 0 });
        assert.equal(eq.bal, true, `${c.k} / ${a.k} at pH ${pH}: ${eq.tot}`);
        assert.ok(eq.red.includes('e⁻ →') && eq.ox.endsWith('e⁻'), eq.red + ' | ' + eq.ox);
      }
    }
  }
  const tot = (c, a, pH = 7) => equations({ c, a, pH, Emin: 0 }).tot;
  assert.equal(tot(cat('Cu', 2), cat('O2', 4), 4), '2 Cu²⁺ + 2 H₂O → 2 Cu + O₂↑ + 4 H⁺');
  assert.equal(tot(cat('H2', 2), cat('Cl', 2)), '2 H₂O + 2 Cl⁻ → H₂↑ + 2 OH⁻ + Cl₂↑');
  assert.equal(tot(cat('Cu', 2), cat('Cl', 2), 4), 'Cu²⁺ + 2 Cl⁻ → Cu + Cl₂↑');
  assert.equal(tot(cat('Ag', 1), cat('O2', 4), 4), '4 Ag⁺ + 2 H₂O → 4 Ag + O₂↑ + 4 H⁺');
  assert.equal(tot(cat('Fe32', 1), cat('Fe2', 1), 2), '');
  assert.equal(tot(cat('Cu', 2), cat('@Cu', 2)), '');
  // A wrong electron count is caught: the overall equation no longer keeps charge.
  assert.equal(equations({ c: cat('Cu', 1), a: cat('O2', 4), pH: 4, Emin: 0 }).bal, false);
});

// Electrons that the products of a run account for, mol, at the cathode and at the anode.
function electronsOf(out) {
  const n = (m) => Vintrix.HALF[m].n;
  let ca = 2 * (out.H2 || 0);
  let an = 4 * (out.O2 || 0) + 2 * ((out.Cl2 || 0) + (out.Br2 || 0) + (out.I2 || 0));
  for (const k in out) {
    if (k.startsWith('@')) ca += n(k.slice(1)) * out[k];
    if (k.startsWith('-@')) an += n(k.slice(2)) * out[k];
  }
  return { ca, an };
}

function run(id, anode = 'C', seconds = 3600, U = 9) {
  const { st } = bath(bathIndex(id));
  const before = JSON.stringify(st);
  const r = electrolyse(st, anode, U, seconds);
  assert.equal(JSON.stringify(st), before, id + ': the input beaker stays as it was');
  assert.equal(r.bad, false, id);
  assert.ok(r.st.eq.ok, id);
  return { st0: st, ...r };
}

test('Faraday: the products of every run agree with the charge within 1 %', () => {
  for (let i = 0; i < BATHS.length; i++) {
    for (const anode of ['C', 'Cu', 'Ag']) {
      const { st } = bath(i);
      const r = electrolyse(st, anode, 9, 600);
      const name = `${BATHS[i][0]} / ${anode}`;
      assert.equal(r.bad, false, name);
      const e = r.q / F;
      const got = electronsOf(r.out);
      if (BATHS[i][0] === 'water') {
        assert.equal(r.q, 0, name);
        continue;
      }
      assert.ok(e > 0, name);
      near(got.ca, e, 0.01 * e, name + ': cathode');
      near(got.an, e, 0.01 * e, name + ': anode');
      const eq = equations(current(r.st, anode, 9));
      assert.equal(eq.bal, true, name + ': ' + eq.tot);
    }
  }
});

test('copper sulfate on graphite: copper plates, oxygen leaves, the solution turns acid', () => {
  const { st0, st, out, q } = run('cuso4');
  assert.deepEqual(Object.keys(out), ['@Cu', 'O2']);
  // m = Q·M/(zF) and V(O2) = Q/(4F)·Vm
  near(out['@Cu'] * 63.546, (q * 63.546) / (2 * F), 1e-9, 'copper mass');
  near(out.O2, q / (4 * F), 1e-12, 'oxygen');
  near(st0.T.Cu - st.T.Cu, out['@Cu'], 1e-12, 'copper left the solution');
  near(st.T.H - (st0.T.H || 0), 4 * out.O2, 1e-12, 'four H⁺ for every O₂');
  assert.ok(st.eq.pH < 2 && st0.eq.pH > 4, `pH ${st0.eq.pH} → ${st.eq.pH}`);
  // About 1.9 A for an hour: a bit under 7000 C, about 2 g of copper.
  assert.ok(q > 5500 && q < 7100, 'q ' + q);
  assert.ok(out['@Cu'] * 63.546 > 1.8 && out['@Cu'] * 63.546 < 2.4);
});

test('copper sulfate with a copper anode: the anode dissolves as the cathode grows, nothing is used up', () => {
  const { st0, st, out, q } = run('cuso4', 'Cu');
  const el = current(st0, 'Cu', 9);
  assert.equal(el.c.k, 'Cu');
  assert.equal(el.a.k, '@Cu');
  assert.equal(el.Emin, 0);
  assert.equal(equations(el).tot, '');
  assert.equal(equations(el).bal, true);
  near(out['-@Cu'], out['@Cu'], 1e-12, 'as much dissolves as plates');
  near(out['@Cu'], q / (2 * F), 1e-12, 'Faraday');
  near(st.T.Cu, st0.T.Cu, 1e-12, 'the solution keeps its copper');
  near(st.eq.pH, st0.eq.pH, 1e-6, 'and its pH');
});

test('sodium and potassium chloride: hydrogen and chlorine gas, the solution turns basic', () => {
  const kcl = Vintrix.pour(Vintrix.empty(), [
    Vintrix.portion({ kind: 'l', f: 'KCl', c: { K: 1, Cl: 1 }, M: 0.5 }, 150),
  ]).st;
  const cases = [
    ['nacl', bath(bathIndex('nacl')).st],
    ['kcl', kcl],
  ];
  for (const [name, st0] of cases) {
    const r = electrolyse(st0, 'C', 9, 600);
    assert.equal(r.bad, false, name);
    assert.deepEqual(Object.keys(r.out).sort(), ['Cl2', 'H2'], name);
    near(r.out.Cl2, r.out.H2, 1e-12, name);
    near(r.out.Cl2, r.q / (2 * F), 1e-12, name);
    near(st0.T.Cl - r.st.T.Cl, 2 * r.out.Cl2, 1e-12, name + ': chloride used');
    assert.equal(r.st.T.Cl2 ?? 0, 0, name + ': chlorine is not left in the solution');
    assert.ok(r.st.eq.pH > 12, name + ' pH ' + r.st.eq.pH);
    const eq = equations(current(r.st, 'C', 9));
    assert.equal(eq.tot, '2 H₂O + 2 Cl⁻ → H₂↑ + 2 OH⁻ + Cl₂↑');
  }
});

test('iodide and bromide: the halogen stays dissolved', () => {
  for (const [id, x2] of [
    ['ki', 'I2'],
    ['kbr', 'Br2'],
  ]) {
    const { st0, st, out, q } = run(id, 'C', 600);
    assert.deepEqual(Object.keys(out).sort(), [x2, 'H2'].sort(), id);
    near(out[x2], q / (2 * F), 1e-12, id);
    near(st.T[x2], out[x2], 1e-12, id + ': in the beaker');
    near(st0.T[x2.slice(0, -1)] - st.T[x2.slice(0, -1)], 2 * out[x2], 1e-12, id + ': halide used');
    assert.ok(st.eq.pH > 11, id + ' pH ' + st.eq.pH);
  }
});

test('sulfuric acid and sodium hydroxide: water splits, two hydrogen to one oxygen', () => {
  for (const id of ['h2so4', 'na2so4', 'naoh']) {
    const { out, q } = run(id, 'C', 600);
    near(out.H2, 2 * out.O2, 1e-12, id);
    near(out.H2, q / (2 * F), 1e-12, id);
  }
});

test('a silver anode in copper sulfate dissolves while copper plates', () => {
  const { out, q } = run('cuso4', 'Ag', 60);
  assert.ok(out['-@Ag'] > 0);
  near(out['-@Ag'], q / F, 1e-12, 'one electron per silver');
});

test('the current stops when the battery is below the decomposition voltage', () => {
  const { st } = bath(bathIndex('h2so4'));
  const r = electrolyse(st, 'C', 1.5, 3600);
  assert.deepEqual([r.out, r.q], [{}, 0]);
  assert.equal(JSON.stringify(r.st), JSON.stringify(st));
});

test('a beaker whose equilibrium fails ends the run early and keeps its last good equilibrium', () => {
  const { st } = bath(0);
  const settle = Vintrix.settle;
  let calls = 0;
  Vintrix.settle = (s, g) => {
    settle(s, g);
    if (++calls === 3) s.eq = { ...s.eq, ok: false };
    return s;
  };
  let r;
  try {
    r = electrolyse(st, 'C', 9, 3600);
  } finally {
    Vintrix.settle = settle;
  }
  assert.equal(r.bad, true);
  assert.equal(calls, 3);
  assert.equal(r.st.eq.ok, true, 'the equilibrium before the failure');
  const e = r.q / F;
  near(electronsOf(r.out).ca, e, 1e-12, 'the products so far match the charge so far');
  assert.ok(r.q > 0);
  const full = electrolyse(st, 'C', 9, 3600);
  assert.ok(r.q < full.q / 5, 'ended early');
});

test('products of earlier runs are carried on, not changed', () => {
  const { st } = bath(0);
  const first = electrolyse(st, 'C', 9, 600);
  const keep = { ...first.out };
  const second = electrolyse(first.st, 'C', 9, 600, first.out);
  assert.deepEqual(first.out, keep);
  assert.ok(second.out['@Cu'] > first.out['@Cu']);
  near(second.out['@Cu'] - first.out['@Cu'], second.q / (2 * F), 1e-12, 'second run');
});
