import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Vintrix } from '../../page/beaker/vintrix.js';
import { equilibrate, solveOnce, gaussSolve, RESTART } from '../../page/beaker/engine/solver.js';

const { SP, COMP } = Vintrix;
const LN10 = Math.LN10;
const R = 0.008314;

// Equilibrium constants recomputed here from the table rows, independently of the solver:
// ln β(T) = lb·ln10 − dH·τ, ln K(T) = lk·ln10 + dH·τ (− min(5, (t−60)/7) for a gas above 60 °C).
const tauOf = (t) => (1 / (t + 273.15) - 1 / 298.15) / R;
const log10Beta = (id, t) => (SP[id].lb * LN10 - SP[id].dH * tauOf(t)) / LN10;
const log10K = (id, t) => {
  let v = SP[id].lk * LN10 + SP[id].dH * tauOf(t);
  if (SP[id].kind === 'g' && t > 60) v -= Math.min(5, (t - 60) / 7);
  return v / LN10;
};

// pH from the charge balance, found by bisection on pH: an independent check of the Newton solver.
function bisectPH(chargeExcess) {
  let lo = -2;
  let hi = 16;
  for (let i = 0; i < 200; i++) {
    const mid = (lo + hi) / 2;
    // chargeExcess(h) is positive when there is too much positive charge, i.e. pH too low.
    if (chargeExcess(10 ** -mid) > 0) lo = mid;
    else hi = mid;
  }
  return (lo + hi) / 2;
}
const Kw = (t) => 10 ** log10Beta('OH', t);

const ALL_COMPONENTS = Object.fromEntries(Object.keys(COMP).map((k) => [k, 0.001]));

// Typical mixtures (totals in mol, volume in L).
const MIXTURES = [
  ['pure water', {}, 0.1],
  ['HCl', { H: 0.01, Cl: 0.01 }, 0.1],
  ['HCl half neutralised', { H: 0.0025, Cl: 0.005, Na: 0.0025 }, 0.05],
  ['NaOH', { Na: 0.01, H: -0.01 }, 0.1],
  ['acetic acid', { H: 0.01, Ac: 0.01 }, 0.1],
  ['phosphoric acid with NaOH', { H: 0.003, PO4: 0.002, Na: 0.003 }, 0.05],
  ['AgNO3 + NaCl', { Ag: 0.001, NO3: 0.001, Na: 0.001, Cl: 0.001 }, 0.02],
  ['CuSO4 + NaOH', { Cu: 0.001, SO4: 0.001, Na: 0.002, H: -0.002 }, 0.1],
  ['CuSO4 + excess NH3', { Cu: 0.005, SO4: 0.005, NH3: 0.1 }, 0.05],
  ['BaCl2 + Na2CO3', { Ba: 0.002, Cl: 0.004, Na: 0.004, CO3: 0.002 }, 0.04],
  ['Pb(NO3)2 + KI', { Pb: 0.001, NO3: 0.002, K: 0.004, I: 0.004 }, 0.03],
  ['FeCl3 + KSCN', { Fe3: 0.0005, Cl: 0.0015, K: 0.0005, SCN: 0.0005 }, 0.01],
  ['dichromate', { K: 0.002, CrO4: 0.002, H: 0.002 }, 0.02],
  ['Na2CO3 + HCl (gas)', { Na: 0.02, CO3: 0.01, H: 0.03, Cl: 0.03 }, 0.05],
  ['every component', ALL_COMPONENTS, 0.1],
];

// Mass balance, formation constants and saturation of a converged speciation.
function checkEquilibrium(name, totals, V, t, r) {
  const tol = 1e-6;
  for (const k of Object.keys(r.free)) {
    let sum = 0;
    for (const [id, c] of Object.entries(r.aq)) sum += V * c * (SP[id].c[k] || 0);
    for (const [id, n] of Object.entries({ ...r.s, ...r.g })) sum += n * (SP[id].c[k] || 0);
    const tot = totals[k] ?? 0;
    const size = Object.entries(r.aq).reduce((a, [id, c]) => a + Math.abs(V * c * (SP[id].c[k] || 0)), 0);
    // Phases below saturation keep a vanishing amount (about μ/s) that is not reported.
    assert.ok(Math.abs(sum - tot) <= tol * size + 1e-11, `${name}: balance of ${k}: ${sum} vs ${tot}`);
  }
  for (const [id, c] of Object.entries(r.aq)) {
    let lg = log10Beta(id, t);
    for (const [k, nu] of Object.entries(SP[id].c)) lg += nu * r.free[k];
    assert.ok(Math.abs(Math.log10(c) - lg) < 1e-9, `${name}: ${id} follows its formation constant`);
  }
  for (const sp of Object.values(SP)) {
    if (!(sp.kind === 's' || sp.kind === 'g') || !sp.c || sp.gated) continue;
    if (!Object.keys(sp.c).every((k) => k in r.free)) continue;
    let ion = 0;
    for (const [k, nu] of Object.entries(sp.c)) ion += nu * r.free[k];
    const present = sp.id in r.s || sp.id in r.g;
    if (present) assert.ok(Math.abs(ion - log10K(sp.id, t)) < 1e-4, `${name}: ${sp.id} saturated`);
    else
      assert.ok(ion < log10K(sp.id, t) + 1e-3, `${name}: ${sp.id} not supersaturated (${ion} vs ${log10K(sp.id, t)})`);
  }
}

test('typical mixtures converge to a true equilibrium', () => {
  for (const [name, totals, V] of MIXTURES) {
    const r = Vintrix.equil(totals, V, 25, {}, new Set());
    assert.equal(r.ok, true, name);
    assert.equal(r.V, V);
    assert.ok(r.it > 0 && r.it <= 250, name);
    checkEquilibrium(name, totals, V, 25, r);
  }
});

test("equilibrium holds away from 25 °C with the van 't Hoff constants", () => {
  for (const t of [0, 60, 95]) {
    for (const [name, totals, V] of MIXTURES.slice(0, 10)) {
      const r = Vintrix.equil(totals, V, t, {}, null);
      assert.equal(r.ok, true, `${name} at ${t}`);
      checkEquilibrium(`${name} at ${t} °C`, totals, V, t, r);
    }
  }
});

test('pure water: only H is active, pH 7 at 25 °C', () => {
  const r = Vintrix.equil({}, 0.1, 25, {}, null);
  assert.deepEqual(Object.keys(r.free), ['H']);
  assert.deepEqual(Object.keys(r.aq).sort(), ['H', 'OH']);
  assert.ok(Math.abs(r.pH - 7) < 1e-6, String(r.pH));
  assert.deepEqual(r.s, {});
  assert.deepEqual(r.g, {});
});

test('a component below 1e-11 mol is inactive', () => {
  const r = Vintrix.equil({ Na: 1e-12, Cl: 0.001, H: 0.001 }, 0.1, 25, {}, null);
  assert.equal('Na' in r.free, false);
  assert.equal('Na' in r.aq, false);
  assert.ok('Cl' in r.free);
});

test('0.01 mol HCl in 0.1 L has pH 1', () => {
  const r = Vintrix.equil({ H: 0.01, Cl: 0.01 }, 0.1, 25, {}, null);
  assert.ok(Math.abs(r.pH - 1) < 1e-5, String(r.pH));
});

test('pH against textbook values and an independent charge balance from the same constants', () => {
  const Ka = 10 ** -SP.HAc.lb;
  const bNH4 = 10 ** SP.NH4.lb;
  const cases = [
    // [name, totals, V, t, textbook pH, charge excess as a function of [H⁺]]
    ['0.1 M acetic acid', { H: 0.01, Ac: 0.01 }, 0.1, 25, 2.88, (h) => h - (0.1 * Ka) / (Ka + h) - Kw(25) / h],
    ['0.1 M ammonia', { NH3: 0.01 }, 0.1, 25, 11.12, (h) => h + (0.1 * bNH4 * h) / (1 + bNH4 * h) - Kw(25) / h],
    [
      'acetate buffer 0.1 M / 0.1 M',
      { H: 0.01, Ac: 0.02, Na: 0.01 },
      0.1,
      25,
      4.76,
      (h) => 0.1 + h - (0.2 * Ka) / (Ka + h) - Kw(25) / h,
    ],
    ['neutral water at 60 °C', {}, 0.1, 60, 6.49, (h) => h - Kw(60) / h],
  ];
  for (const [name, totals, V, t, book, excess] of cases) {
    const r = Vintrix.equil(totals, V, t, {}, null);
    assert.equal(r.ok, true, name);
    const exact = bisectPH(excess);
    assert.ok(Math.abs(r.pH - exact) < 1e-5, `${name}: ${r.pH} vs charge balance ${exact}`);
    assert.ok(Math.abs(r.pH - book) < 0.02, `${name}: ${r.pH} vs textbook ${book}`);
  }
});

test('AgNO3 with NaCl: AgCl precipitates and the silver left follows Ksp = 10^−9.75', () => {
  const V = 0.02;
  const r = Vintrix.equil({ Ag: 0.001, NO3: 0.001, Na: 0.001, Cl: 0.001 }, V, 25, {}, null);
  assert.ok(r.s.AgCl > 0.00099, JSON.stringify(r.s));
  assert.ok(Math.abs(Math.log10(r.aq.Ag) - -9.75 / 2) < 1e-4, String(r.aq.Ag));
  assert.ok(Math.abs(Math.log10(r.aq.Ag * r.aq.Cl) - -9.75) < 1e-6);
  assert.ok(Math.abs(r.s.AgCl + V * r.aq.Ag - 0.001) < 1e-9);
});

test('exclude keeps a solid out even when the solution is supersaturated', () => {
  const r = Vintrix.equil({ Ag: 0.001, NO3: 0.001, Na: 0.001, Cl: 0.001 }, 0.02, 25, {}, new Set(['AgCl']));
  assert.equal(r.ok, true);
  assert.equal('AgCl' in r.s, false);
  assert.ok(Math.abs(r.aq.Ag - 0.05) < 1e-4);
  // A plain record is accepted as the set too.
  assert.equal('AgCl' in Vintrix.equil({ Ag: 0.001, Cl: 0.001 }, 0.02, 25, {}, { AgCl: 1 }).s, false);
});

test('CuO takes part only when its flag is set', () => {
  const T = { Cu: 0.001, SO4: 0.001, Na: 0.002, H: -0.002 };
  const plain = Vintrix.equil(T, 0.1, 25, {}, null);
  assert.ok(plain.s.CuOH2 > 0.0009);
  assert.equal('CuO' in plain.s, false);
  const flagged = Vintrix.equil(T, 0.1, 25, { CuO: 1 }, null);
  assert.ok(flagged.s.CuO > 0.0009);
  // CuO is the less soluble phase: once allowed, Cu(OH)2 is gone.
  assert.equal('CuOH2' in flagged.s, false);
  assert.equal('CuO' in equilibrate(T, 0.1, 95, {}, {}).s, false);
});

test('a soluble gas forms at a lower dissolved concentration at 80 °C than at 25 °C', () => {
  // 0.01 mol/L of carbonic acid: below CO2's solubility at 25 °C, above it at 80 °C.
  const T = { H: 0.002, CO3: 0.001 };
  const cold = Vintrix.equil(T, 0.1, 25, {}, null);
  const hot = Vintrix.equil(T, 0.1, 80, {}, null);
  assert.deepEqual(cold.g, {});
  assert.ok(cold.aq.CO2 > 0.009 && cold.aq.CO2 < 0.034);
  assert.ok(hot.g.CO2g > 0.0009, JSON.stringify(hot.g));
  const saturated80 = 10 ** (log10Beta('CO2', 80) + log10K('CO2g', 80));
  assert.ok(Math.abs(hot.aq.CO2 / saturated80 - 1) < 1e-4, `${hot.aq.CO2} vs ${saturated80}`);
  assert.ok(saturated80 < 0.1 * 0.034);
  // At 25 °C the same gas needs the full 0.034 mol/L.
  const strong = Vintrix.equil({ H: 0.01, CO3: 0.005 }, 0.1, 25, {}, null);
  assert.ok(strong.g.CO2g > 0);
  assert.ok(Math.abs(strong.aq.CO2 - 0.034) < 1e-6, String(strong.aq.CO2));
});

test('visibility rules: which solids a student sees', () => {
  const cases = [
    // [name, totals, V, t, seed, solid, shown by equil, shown by equilibrate]
    [
      'CaSO4 holding 0.75 % of its ions',
      { Ca: 0.000505, Cl: 0.00101, Na: 0.00101, SO4: 0.000505 },
      0.1,
      25,
      null,
      'CaSO4',
      true,
      false,
    ],
    [
      'the same CaSO4 already present',
      { Ca: 0.000505, Cl: 0.00101, Na: 0.00101, SO4: 0.000505 },
      0.1,
      25,
      { CaSO4: 1 },
      'CaSO4',
      true,
      true,
    ],
    ['CaSO4 holding 5 %', { Ca: 0.00053, Cl: 0.00106, Na: 0.00106, SO4: 0.00053 }, 0.1, 25, null, 'CaSO4', true, true],
    // a hydroxide that added base makes is a precipitate however acid the solution stays
    [
      'Fe(OH)3 that NaOH makes, holding 3 % below pH 5',
      { Fe3: 0.001, Cl: 0.003, Na: 0.0012, H: -0.0012 },
      0.1,
      25,
      null,
      'FeOH3',
      true,
      true,
    ],
    [
      'Fe(OH)3 that NaOH makes, holding 18 % at pH 2.6',
      { Fe3: 0.001, Cl: 0.003, Na: 0.0015, H: -0.0015 },
      0.1,
      25,
      null,
      'FeOH3',
      true,
      true,
    ],
    [
      'the same already present stays',
      { Fe3: 0.001, Cl: 0.003, Na: 0.0015, H: -0.0015 },
      0.1,
      25,
      { FeOH3: 1 },
      'FeOH3',
      true,
      true,
    ],
    [
      'Al(OH)3 that NaOH makes, holding 6 % at pH 3.7',
      { Al: 0.001, Cl: 0.003, Na: 0.0002, H: -0.0002 },
      0.1,
      25,
      null,
      'AlOH3',
      true,
      true,
    ],
    [
      'Cu(OH)2 that a little NaOH makes in CuSO4',
      { Cu: 0.01, SO4: 0.01, Na: 0.001, H: -0.001 },
      0.021,
      25,
      null,
      'CuOH2',
      true,
      true,
    ],
    // while a salt on its own only hydrolyses to a trace that no student sees
    ['the hydrolysis trace of CuSO4 on its own', { Cu: 0.1, SO4: 0.1 }, 0.1, 25, null, 'CuOH2', true, false],
    [
      'Al(OH)3 holding 12.5 % at pH 3.7',
      { Al: 0.001, Cl: 0.003, Na: 0.0004, H: -0.0004 },
      0.1,
      25,
      null,
      'AlOH3',
      true,
      true,
    ],
    [
      'Zn(OH)2 with hydroxide over 4 per Zn',
      { Zn: 0.001, SO4: 0.001, Na: 0.0041, H: -0.0041 },
      0.1,
      25,
      null,
      'ZnOH2',
      true,
      false,
    ],
    [
      'Zn(OH)2 with hydroxide under 4 per Zn',
      { Zn: 0.001, SO4: 0.001, Na: 0.0039, H: -0.0039 },
      0.1,
      25,
      null,
      'ZnOH2',
      true,
      true,
    ],
    [
      'Ag2O with carbonate below pH 12',
      { Ag: 0.001, NO3: 0.001, Na: 0.0021, H: -0.0011, CO3: 0.0005 },
      0.1,
      25,
      null,
      'Ag2O',
      true,
      false,
    ],
    [
      'Ag2O with little carbonate',
      { Ag: 0.001, NO3: 0.001, Na: 0.0015, H: -0.0013, CO3: 0.0001 },
      0.1,
      25,
      null,
      'Ag2O',
      true,
      true,
    ],
    ['AgCl', { Ag: 0.001, NO3: 0.001, Na: 0.001, Cl: 0.001 }, 0.02, 25, null, 'AgCl', true, true],
  ];
  for (const [name, T, V, t, seed, solid, inEquil, inSeen] of cases) {
    const raw = Vintrix.equil(T, V, t, {}, null);
    const seen = equilibrate(T, V, t, {}, seed);
    assert.equal(raw.ok && seen.ok, true, name);
    assert.equal(solid in raw.s, inEquil, `${name}: equil ${JSON.stringify(raw.s)}`);
    assert.equal(solid in seen.s, inSeen, `${name}: equilibrate ${JSON.stringify(seen.s)}`);
  }
});

test('Al(OH)3 in excess NaOH is excluded and aluminate stays in solution', () => {
  // Hydroxide excess 0.042 mol over 4 × 0.01 mol Al.
  const T = { Al: 0.01, Cl: 0.03, Na: 0.042, H: -0.042 };
  const raw = Vintrix.equil(T, 0.1, 25, {}, null);
  assert.ok(raw.s.AlOH3 > 0.001, 'the bare equilibrium still holds some hydroxide');
  const seen = equilibrate(T, 0.1, 25, {}, {});
  assert.equal(seen.ok, true);
  assert.equal('AlOH3' in seen.s, false);
  assert.ok(Math.abs(seen.aq.AlOH4 * 0.1 - 0.01) < 1e-5, String(seen.aq.AlOH4));
  assert.ok(seen.aq.OH > 1e-4);
  // With less base than 4 per Al the solid stays.
  const less = equilibrate({ Al: 0.01, Cl: 0.03, Na: 0.038, H: -0.038 }, 0.1, 25, {}, {});
  assert.ok('AlOH3' in less.s);
});

test('when all 34 attempts fail: ok false, no solids and no gases', () => {
  // Concentrations beyond e^60 mol/L cannot be reached: no attempt can balance the masses.
  const T = { Ag: 1e28, Cl: 1e28, Na: 1e28, NO3: 1e28 };
  const last = solveOnce(T, 0.1, 25, {}, null, ...RESTART[33]);
  assert.equal(last.ok, false);
  assert.equal(last.it, 250);
  assert.ok('AgCl' in last.s, 'the last attempt itself reports a solid');
  for (const r of [Vintrix.equil(T, 0.1, 25, {}, null), equilibrate(T, 0.1, 25, {}, {})]) {
    assert.equal(r.ok, false);
    assert.deepEqual(r.s, {});
    assert.deepEqual(r.g, {});
  }
});

test('bad input gives a failed speciation, not an exception', () => {
  for (const [T, V, t] of [
    [{ H: 0.01 }, 0, 25],
    [{ H: 0.01 }, -1, 25],
    [{ H: NaN }, 0.1, 25],
    [{}, 0.1, NaN],
    [{ Na: Infinity }, 0.1, 25],
  ]) {
    const r = Vintrix.equil(T, V, t, {}, null);
    assert.equal(r.ok, false);
    assert.deepEqual(r.s, {});
    assert.deepEqual(r.g, {});
  }
});

test('solveOnce converges from each of the first restart rows for a simple acid', () => {
  for (const row of RESTART.slice(0, 10)) {
    const r = solveOnce({ H: 0.01, Ac: 0.01 }, 0.1, 25, {}, null, ...row);
    assert.equal(r.ok, true, String(row));
    assert.ok(Math.abs(r.pH - 2.8829) < 1e-3);
  }
});

test('the restart table: ten fixed rows and 24 generated ones', () => {
  assert.equal(RESTART.length, 34);
  assert.deepEqual(RESTART[0], [3, 0.12, 1]);
  assert.deepEqual(RESTART[9], [1, 0.8, 6]);
  assert.deepEqual(RESTART[10], [1, 0.1, 0]);
  const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) < 1e-9);
  assert.ok(near(RESTART[11], [4.708, 0.3484, 8.784]), String(RESTART[11]));
  assert.ok(near(RESTART[12], [1 + 0.236 * 6, 0.1 + 0.828 * 0.6, 0.464 * 12]), String(RESTART[12]));
  for (const [m, f, o] of RESTART.slice(10)) {
    assert.ok(m >= 1 && m < 7 && f >= 0.1 && f < 0.7 && o >= 0 && o < 12);
  }
});

test('gaussSolve: pivoting, badly scaled rows and a singular system', () => {
  const cases = [
    [
      [
        [2, 1, -1],
        [-3, -1, 2],
        [-2, 1, 2],
      ],
      [8, -11, -3],
      [2, 3, -1],
    ],
    // A zero on the diagonal needs a row swap.
    [
      [
        [0, 1],
        [1, 0],
      ],
      [5, 7],
      [7, 5],
    ],
    // Rows of very different size: the row scaling keeps the pivots honest.
    [
      [
        [1e-20, 2e-20],
        [3e20, 1e20],
      ],
      [5e-20, 5e20],
      [1, 2],
    ],
    [
      [
        [1e-14, 1],
        [1, 1],
      ],
      [1, 2],
      [1, 1],
    ],
  ];
  for (const [A, b, want] of cases) {
    const rows = A.map((r) => Float64Array.from(r));
    const v = Float64Array.from(b);
    const out = gaussSolve(rows, v);
    assert.equal(out, v, 'solved in place');
    want.forEach((w, i) => assert.ok(Math.abs(out[i] - w) < 1e-9 * Math.max(1, Math.abs(w)), `${out} vs ${want}`));
  }
  // A singular matrix stays finite through the pivot guard.
  const out = gaussSolve(
    [
      [1, 1],
      [1, 1],
    ],
    [1, 2],
  );
  assert.ok(out.every(Number.isFinite), String(out));
  // A zero row is left as it is and does not poison the others.
  const z = gaussSolve(
    [
      [0, 0],
      [0, 2],
    ],
    [0, 4],
  );
  assert.equal(z[1], 2);
  assert.ok(Number.isFinite(z[0]));
});

test('every solid that equilibrate shows holds its share of a component', () => {
  for (const [name, T, V] of MIXTURES) {
    const r = equilibrate(T, V, 25, {}, {});
    assert.equal(r.ok, true, name);
    for (const [id, n] of Object.entries(r.s)) {
      const c = SP[id].c;
      const f = Math.max(
        ...Object.keys(c)
          .filter((k) => k !== 'H')
          .map((k) => (n * c[k]) / T[k]),
      );
      const floor = c.H < 0 && r.pH < 5 ? 0.12 : 0.01;
      assert.ok(f >= floor, `${name}: ${id} holds ${f}`);
    }
  }
  // The mixture with every component needs more than one pass: its first solution holds
  // solids below 1 % that the later passes leave out.
  const raw = Vintrix.equil(ALL_COMPONENTS, 0.1, 25, {}, null);
  const seen = equilibrate(ALL_COMPONENTS, 0.1, 25, {}, {});
  const dropped = Object.keys(raw.s).filter((id) => !(id in seen.s));
  assert.ok(dropped.length > 0, JSON.stringify(raw.s));
  assert.equal(seen.ok, true);
});

test('a phase that can hold only a trace: the equilibrium is still found', () => {
  // [name, totals, V, t, solids expected]
  const cases = [
    // Iron(II) nearly used up by aluminium: Fe(OH)2 is a candidate that can hold at most 1e-9 mol.
    [
      'iron(II) traces with aluminium sulfate',
      { H: 3.3e-6, Al: 0.0019988, Fe2: 1e-9, SO4: 0.003 },
      0.011,
      43.5,
      ['AlOH3'],
    ],
    ['less iron(II) still', { H: 3.3e-6, Al: 0.0019988, Fe2: 1e-10, SO4: 0.003 }, 0.011, 43.5, ['AlOH3']],
    // Traces that do precipitate.
    ['half a micromole of silver in chloride', { Ag: 5e-7, NO3: 5e-7, Na: 0.001, Cl: 0.001 }, 0.1, 25, ['AgCl']],
    ['lead traces in iodide', { Pb: 2e-7, NO3: 4e-7, K: 0.004, I: 0.004 }, 0.03, 25, ['PbI2']],
    ['iron(III) traces in base', { Fe3: 3e-7, Cl: 9e-7, Na: 0.002, H: -0.002 }, 0.05, 25, ['FeOH3']],
    ['silver too dilute for its chloride', { Ag: 5e-10, NO3: 5e-10, Na: 0.001, Cl: 0.001 }, 0.1, 25, []],
  ];
  for (const [name, T, V, t, solids] of cases) {
    const r = Vintrix.equil(T, V, t, {}, null);
    assert.equal(r.ok, true, name);
    assert.deepEqual(Object.keys(r.s).sort(), solids, name);
    checkEquilibrium(name, T, V, t, r);
  }
  // Started as every other beaker (0.001 mol of each phase), the first row that gets there finds
  // the same equilibrium as the start at each phase's own size.
  const [name, T, V, t] = cases[0];
  const row = RESTART.find((r) => solveOnce(T, V, t, {}, null, ...r).ok);
  assert.ok(row, name);
  const usual = solveOnce(T, V, t, {}, null, ...row);
  const traced = Vintrix.equil(T, V, t, {}, null);
  assert.deepEqual(Object.keys(usual.s), Object.keys(traced.s));
  for (const id in traced.aq) assert.ok(Math.abs(usual.aq[id] - traced.aq[id]) <= 1e-6 * traced.aq[id] + 1e-15, id);
});
