import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Solve } from '../../page/solver/solve.js';

/** The answer named n (its HTML name) of a result. */
const val = (r, n) => {
  const a = r.ans.find((x) => x.n === n);
  assert.ok(a, `no answer ${n} in ${JSON.stringify(r.ans.map((x) => x.n))}`);
  return a.v;
};
const near = (x, y, tol = 1e-9) => assert.ok(Math.abs(x - y) <= tol * Math.max(1, Math.abs(y)), `${x} ≠ ${y}`);
const fails = (req, re) =>
  assert.throws(
    () => Solve.run(req),
    (e) => e instanceof Solve.Fail && re.test(e.message),
    JSON.stringify(req),
  );

test('number text of the solver', () => {
  const rows = [
    [0.25, undefined, '0,25'],
    [1234.5, undefined, '1235'],
    [22.4, undefined, '22,4'],
    [-3.5, undefined, '−3,5'],
    [0.001, undefined, '0,001'],
    [0.00025, undefined, '2,5·10⁻⁴'],
    [1e-5, undefined, '10⁻⁵'],
    [-1e-5, undefined, '−10⁻⁵'],
    [6.022e23, undefined, '6,022·10²³'],
    [1e6, undefined, '10⁶'],
    [999999, undefined, '10⁶'],
    [999949, undefined, '999900'],
    [0.00099996, undefined, '0,001'],
    [2.8797, 3, '2,88'],
    [11.1249, 4, '11,12'],
    [NaN, undefined, '–'],
    [0.2125, 3, '0,213'],
    [2.675, 3, '2,68'],
    [Infinity, undefined, '–'],
    [1e-16, undefined, '0'],
    [-0, undefined, '0'],
    [7, 3, '7'],
    [1.5055e23, 3, '1,51·10²³'],
  ];
  for (const [x, p, t] of rows) assert.equal(Solve.num(x, p), t, `num(${x}, ${p})`);
});

test('stoichiometry against hand-computed answers (school atomic weights)', () => {
  // 7.2 g H2O = 0.4 mol; O2 = 5/4 · 0.4 = 0.5 mol = 11.2 L.
  let r = Solve.run({
    m: 'rx',
    q: {
      E: { L: ['C3H8', 'O2'], R: ['CO2', 'H2O'], k: [1, 5, 3, 4] },
      given: [{ i: 3, u: 'g', v: 7.2 }],
      want: [
        { i: 1, u: 'gas' },
        { i: 0, u: 'g' },
      ],
    },
  });
  near(val(r, 'V(O₂)'), 11.2);
  near(val(r, 'm(C₃H₈)'), 0.1 * 44);
  // Limiting reagent: 13 g Zn = 0.2 mol; 100 mL 2 M HCl = 0.2 mol needs 0.1 mol Zn: HCl limits,
  // 0.1 mol H2 = 2.24 L, 0.1 mol ZnCl2 = 13.6 g; 0.1 mol Zn left.
  r = Solve.run({
    m: 'rx',
    q: {
      E: { L: ['Zn', 'HCl'], R: ['ZnCl2', 'H2'] },
      given: [
        { i: 0, u: 'g', v: 13 },
        { i: 1, u: 'sol', v: 100, v2: 2 },
      ],
      want: [
        { i: 3, u: 'gas' },
        { i: 2, u: 'g' },
        { i: 0, u: 'mol' },
      ],
    },
  });
  near(val(r, 'V(H₂)'), 2.24);
  near(val(r, 'm(ZnCl₂)'), 13.6);
  near(val(r, 'n(Zn)'), 0.1);
  assert.match(r.steps.find((s) => s.t === 'Περιοριστικό αντιδρών').m.join(' '), /περιοριστικό/);
  assert.match(r.chk, /\(ίσες\)/);
  // Purity and yield: 25 g limestone of 80 % = 20 g CaCO3 = 0.2 mol; 90 % yield: 0.18 mol CO2 = 4.032 L.
  r = Solve.run({
    m: 'rx',
    q: {
      E: { L: ['CaCO3', 'HCl'], R: ['CaCl2', 'H2O', 'CO2'] },
      given: [{ i: 0, u: 'g', v: 25 }],
      pur: { i: 0, p: 80 },
      yld: 90,
      want: [
        { i: 4, u: 'gas' },
        { i: 2, u: 'g' },
      ],
    },
  });
  near(val(r, 'V(CO₂)'), 4.032);
  near(val(r, 'm(CaCl₂)'), 0.18 * 111);
  // Backwards with yield and purity: 8.96 L H2 at 80 % yield needs 0.4/0.8 = 0.5 mol Zn = 32.5 g,
  // that is 32.5/0.65 = 50 g of zinc of 65 %; HCl: 1 mol in 2 M solution = 500 mL.
  r = Solve.run({
    m: 'rx',
    q: {
      E: { L: ['Zn', 'HCl'], R: ['ZnCl2', 'H2'] },
      given: [{ i: 3, u: 'gas', v: 8.96 }],
      yld: 80,
      pur: { i: 0, p: 65 },
      want: [
        { i: 0, u: 'g' },
        { i: 1, u: 'sol', v2: 2 },
      ],
    },
  });
  near(val(r, 'm(Zn)'), 50);
  near(val(r, 'V<sub>διαλ.</sub>(HCl)'), 500);
  // A stoichiometric mixture leaves nothing over.
  r = Solve.run({
    m: 'rx',
    q: {
      E: { L: ['H2', 'O2'], R: ['H2O'] },
      given: [
        { i: 0, u: 'mol', v: 2 },
        { i: 1, u: 'mol', v: 1 },
      ],
      want: [{ i: 2, u: 'g' }],
    },
  });
  near(val(r, 'm(H₂O)'), 36);
  assert.match(r.steps.find((s) => s.t === 'Περιοριστικό αντιδρών').m.join(' '), /αντιδρά κι αυτό όλο/);
});

test('stoichiometry: missing and contradictory data are named', () => {
  const E = { L: ['Zn', 'HCl'], R: ['ZnCl2', 'H2'] };
  fails({ m: 'rx', q: { given: [{ i: 0, u: 'g', v: 1 }], want: [{ i: 3, u: 'gas' }] } }, /Λείπει η εξίσωση/);
  fails({ m: 'rx', q: { E, given: [], want: [{ i: 3, u: 'gas' }] } }, /Δεν δόθηκε καμία ποσότητα/);
  fails({ m: 'rx', q: { E, given: [{ i: 0, u: 'g', v: 1 }], want: [] } }, /Δεν ζητήθηκε/);
  fails({ m: 'rx', q: { E, given: [{ i: 7, u: 'g', v: 1 }], want: [{ i: 3, u: 'gas' }] } }, /i = 7/);
  fails({ m: 'rx', q: { E, given: [{ i: 0, u: 'kg', v: 1 }], want: [{ i: 3, u: 'gas' }] } }, /Άγνωστη μονάδα «kg»/);
  fails({ m: 'rx', q: { E, given: [{ i: 0, u: 'gas', v: 1 }], want: [{ i: 3, u: 'gas' }] } }, /Zn δεν είναι αέριο/);
  fails(
    { m: 'rx', q: { E, given: [{ i: 1, u: 'sol', v: 100 }], want: [{ i: 3, u: 'gas' }] } },
    /Λείπει η συγκέντρωση \(v2/,
  );
  fails({ m: 'rx', q: { E, given: [{ i: 0, u: 'g', v: -3 }], want: [{ i: 3, u: 'gas' }] } }, /θετικός αριθμός/);
  fails(
    {
      m: 'rx',
      q: {
        E,
        given: [
          { i: 0, u: 'g', v: 1 },
          { i: 0, u: 'mol', v: 1 },
        ],
        want: [{ i: 3, u: 'gas' }],
      },
    },
    /δόθηκε δύο φορές/,
  );
  fails(
    {
      m: 'rx',
      q: {
        E,
        given: [
          { i: 3, u: 'mol', v: 1 },
          { i: 0, u: 'mol', v: 1 },
        ],
        want: [{ i: 2, u: 'g' }],
      },
    },
    /προϊόντος και άλλη/,
  );
  fails(
    { m: 'rx', q: { E, given: [{ i: 0, u: 'g', v: 1 }], pur: { i: 0, p: 120 }, want: [{ i: 3, u: 'gas' }] } },
    /100 %/,
  );
  fails(
    { m: 'rx', q: { E: { ...E, k: [1, 1, 1, 1] }, given: [{ i: 0, u: 'g', v: 1 }], want: [{ i: 3, u: 'gas' }] } },
    /δεν ισοσταθμίζουν/,
  );
  fails({ m: 'xx', q: {} }, /Άγνωστο είδος άσκησης/);
  // A record that is no record (from a damaged link) is a failure to show, not a crash.
  fails({ m: 'rx', q: { E, given: [null], want: [{ i: 3, u: 'gas' }] } }, /της μορφής \{i, u, v\}/);
  fails({ m: 'rx', q: { E, given: [{ u: 'g', v: 1 }], want: [{ i: 3, u: 'gas' }] } }, /i = undefined/);
});

test('one substance: n, m, N, V at STP and composition', () => {
  let r = Solve.run({ m: 'sub', q: { f: 'NaOH', given: { n: 0.25 }, want: ['m', 'N'], stp: true } });
  near(val(r, 'm(NaOH)'), 10);
  near(val(r, 'N(NaOH)'), 0.25 * 6.022e23);
  r = Solve.run({ m: 'sub', q: { f: 'CO2', given: { V: 11.2 }, want: ['m', 'n', 'w'], stp: true } });
  near(val(r, 'm(CO₂)'), 22);
  near(val(r, 'n(CO₂)'), 0.5);
  near(val(r, 'w(C)'), (12 / 44) * 100);
  r = Solve.run({ m: 'sub', q: { f: 'H2SO4', given: { m: 49, n: 0.5 }, want: ['N'] } });
  near(val(r, 'N(H₂SO₄)'), 0.5 * 6.022e23);
  fails({ m: 'sub', q: { f: 'H2SO4', given: { m: 49, n: 2 }, want: ['N'] } }, /δεν συμφωνούν/);
  fails({ m: 'sub', q: { f: 'CO2', given: { V: 11.2 }, want: ['m'] } }, /stp true/);
  fails({ m: 'sub', q: { f: 'NaCl', given: { n: 1 }, want: ['V'], stp: true } }, /δεν είναι αέριο/);
  fails({ m: 'sub', q: { given: { n: 1 }, want: ['m'] } }, /χημικός τύπος/);
  fails({ m: 'sub', q: { f: 'NaCl', given: {}, want: ['m'] } }, /Δώσε μία ποσότητα/);
});

test('solutions: molarity, % w/v, % w/w, dilution and mixing', () => {
  let r = Solve.run({ m: 'sol', sb: 'sol', q: { f: 'NaCl', u: 'M', given: { m: 5.85, V: 500 }, want: ['C'] } });
  near(val(r, 'C'), 0.2);
  r = Solve.run({ m: 'sol', sb: 'sol', q: { f: 'NaOH', u: 'M', given: { C: 0.5, V: 250 }, want: ['m', 'wv'] } });
  near(val(r, 'm'), 5);
  near(val(r, '% w/v'), 2);
  r = Solve.run({ m: 'sol', sb: 'sol', q: { f: 'NaCl', u: 'ww', given: { m: 20, mw: 180 }, want: ['C'] } });
  near(val(r, '% w/w'), 10);
  // 200 mL of 20 % w/w with density 1.1: 220 g of solution, 44 g of solute, 176 g water.
  r = Solve.run({ m: 'sol', q: { u: 'ww', given: { C: 20, V: 200, d: 1.1 }, want: ['m', 'mw'] } });
  near(val(r, 'm'), 44);
  near(val(r, 'm<sub>νερού</sub>'), 176);
  // % w/w to molarity: 36.5 % HCl of density 1.2 g/mL: 1000 mL hold 438 g HCl = 12 mol.
  r = Solve.run({ m: 'sol', q: { f: 'HCl', u: 'ww', given: { C: 36.5, V: 1000, d: 1.2 }, want: ['M'] } });
  near(val(r, 'C'), 12);
  r = Solve.run({ m: 'sol', sb: 'dil', q: { u: 'M', given: { C1: 2, V1: 200, C2: 1 }, want: ['Vw', 'V2'] } });
  near(val(r, 'V<sub>νερού</sub>'), 200);
  near(val(r, 'V<sub>2</sub>'), 400);
  r = Solve.run({ m: 'sol', sb: 'dil', q: { u: 'wv', given: { C1: 10, V1: 100, Vw: 400 }, want: ['C2'] } });
  near(val(r, '% w/v<sub>2</sub>'), 2);
  r = Solve.run({ m: 'sol', sb: 'mix', q: { u: 'M', given: { C1: 1, V1: 200, C2: 0.5, V2: 300 }, want: ['C3'] } });
  near(val(r, 'C<sub>3</sub>'), 0.7);
  r = Solve.run({
    m: 'sol',
    sb: 'mix',
    q: { u: 'M', given: { C1: 1, V1: 200, C2: 0.5, V2: 300, Vw: 500 }, want: ['C3', 'V3'] },
  });
  near(val(r, 'C<sub>3</sub>'), 0.35);
  near(val(r, 'V<sub>3</sub>'), 1000);
  // Which volume of 2 M to add to 100 mL of 0.5 M to get 1 M: 0.05 + 2x = 1·(0.1 + x) ⇒ x = 50 mL.
  // Two unknowns in one relation each: the relation solver cannot do it and must say what is missing.
  fails(
    { m: 'sol', sb: 'mix', q: { u: 'M', given: { C1: 0.5, V1: 100, C2: 2, C3: 1 }, want: ['V2'] } },
    /Λείπει δεδομένο/,
  );
  fails({ m: 'sol', sb: 'dil', q: { u: 'M', given: { C1: 1, V1: 100, C2: 2 }, want: ['V2'] } }, /μικραίνει/);
  fails(
    { m: 'sol', sb: 'sol', q: { f: 'NaCl', u: 'M', given: { m: 5.85, V: 500, C: 1 }, want: ['n'] } },
    /δεν συμφωνούν/,
  );
  fails({ m: 'sol', sb: 'sol', q: { f: 'NaCl', u: 'M', given: { V: 500 }, want: ['C'] } }, /Λείπει δεδομένο για το C/);
  fails({ m: 'sol', sb: 'sol', q: { f: 'NaCl', u: 'M', given: { mass: 3 }, want: ['C'] } }, /Άγνωστο δεδομένο «mass»/);
  fails({ m: 'sol', sb: 'xx', q: {} }, /sol, dil ή mix/);
});

test('pH against known values', () => {
  const pH = (q) => val(Solve.run({ m: 'ph', q }), 'pH');
  const rows = [
    // [record, pH to two decimals]
    [{ mode: 'one', s: [{ f: 'CH3COOH', C: 0.1 }] }, 2.88],
    [{ mode: 'one', K: 1.75e-5, s: [{ f: 'CH3COOH', C: 0.1 }] }, 2.88],
    [{ mode: 'one', s: [{ f: 'NH3', C: 0.1 }] }, 11.12],
    [{ mode: 'one', s: [{ f: 'CH3COONa', C: 0.1 }] }, 8.88],
    [{ mode: 'one', K: 1e-5, s: [{ f: 'CH3COONa', C: 0.1 }] }, 9.0],
    [{ mode: 'one', K: 1e-5, s: [{ f: 'NH4Cl', C: 0.1 }] }, 5.0],
    [{ mode: 'one', s: [{ f: 'HCl', C: 0.01 }] }, 2.0],
    // C/Ka = 55: no approximation; x² + Ka·x − Ka·C = 0 gives x = 1.2547·10⁻³.
    [{ mode: 'one', K: 1.8e-4, s: [{ f: 'HCOOH', C: 0.01 }] }, 2.9],
    // Ka of the ammonium ion itself: [H3O+] = √(5.6·10⁻¹⁰ · 0.1) = 7.48·10⁻⁶.
    [{ mode: 'one', Ka: 5.6e-10, s: [{ f: 'NH4Cl', C: 0.1 }] }, 5.13],
    [{ mode: 'one', s: [{ f: 'H2SO4', C: 0.005 }] }, 2.0],
    [{ mode: 'one', s: [{ f: 'Ca(OH)2', C: 0.005 }] }, 12.0],
    [{ mode: 'one', s: [{ f: 'NaCl', C: 0.1 }] }, 7.0],
    [{ mode: 'one', s: [{ f: 'HCl', C: 1e-8 }] }, 6.98],
    [
      {
        mode: 'same',
        s: [
          { f: 'CH3COOH', C: 0.1 },
          { f: 'CH3COONa', C: 0.1 },
        ],
      },
      4.76,
    ],
    [
      {
        mode: 'same',
        K: 1e-5,
        s: [
          { f: 'NH3', C: 0.2 },
          { f: 'NH4Cl', C: 0.1 },
        ],
      },
      9.3,
    ],
    [
      {
        mode: 'same',
        K: 1e-5,
        s: [
          { f: 'HCl', C: 0.01 },
          { f: 'CH3COOH', C: 0.1 },
        ],
      },
      2.0,
    ],
    // 50 mL 0.1 M HCl + 30 mL 0.1 M NaOH: 2 mmol H3O+ left in 80 mL, 0.025 M.
    [
      {
        mode: 'mix',
        s: [
          { f: 'HCl', C: 0.1, V: 50 },
          { f: 'NaOH', C: 0.1, V: 30 },
        ],
      },
      1.6,
    ],
    [
      {
        mode: 'mix',
        s: [
          { f: 'HCl', C: 0.1, V: 30 },
          { f: 'NaOH', C: 0.1, V: 50 },
        ],
      },
      12.4,
    ],
    // Half-neutralised acetic acid is a buffer at pKa; at equivalence 0.05 M acetate (Kb 1e-9).
    [
      {
        mode: 'mix',
        K: 1e-5,
        s: [
          { f: 'CH3COOH', C: 0.1, V: 50 },
          { f: 'NaOH', C: 0.1, V: 25 },
        ],
      },
      5.0,
    ],
    [
      {
        mode: 'mix',
        K: 1e-5,
        s: [
          { f: 'CH3COOH', C: 0.1, V: 50 },
          { f: 'NaOH', C: 0.1, V: 50 },
        ],
      },
      8.85,
    ],
    [
      {
        mode: 'mix',
        K: 1e-5,
        s: [
          { f: 'NH3', C: 0.1, V: 50 },
          { f: 'HCl', C: 0.1, V: 25 },
        ],
      },
      9.0,
    ],
  ];
  for (const [q, want] of rows) assert.equal(Math.round(pH(q) * 100) / 100, want, JSON.stringify(q));
  const r = Solve.run({ m: 'ph', q: rows[0][0] });
  assert.equal(r.chk, 'pH + pOH = 2,88 + 11,12 = 14');
  const quad = Solve.run({ m: 'ph', q: { mode: 'one', K: 1.8e-4, s: [{ f: 'HCOOH', C: 0.01 }] } });
  assert.match(quad.steps.at(-1).m.join(' '), /δεν είναι αμελητέο.*x = 0,001255 M/);
});

test('pH: missing and contradictory data are named', () => {
  fails({ m: 'ph', q: { mode: 'one', s: [] } }, /μία ουσία/);
  fails({ m: 'ph', q: { mode: 'one', s: [{ f: 'C6H6', C: 0.1 }] } }, /Δεν ξέρω αν το C₆H₆/);
  fails({ m: 'ph', q: { mode: 'one', s: [{ f: 'HCl' }] } }, /Λείπει η συγκέντρωση/);
  fails(
    {
      m: 'ph',
      q: {
        mode: 'mix',
        s: [
          { f: 'HCl', C: 0.1 },
          { f: 'NaOH', C: 0.1, V: 10 },
        ],
      },
    },
    /όγκο/,
  );
  fails({ m: 'ph', q: { mode: 'one', K: 2, s: [{ f: 'CH3COOH', C: 0.1 }] } }, /ασθενούς οξέος/);
  fails(
    {
      m: 'ph',
      q: {
        mode: 'same',
        s: [
          { f: 'CH3COOH', C: 0.1 },
          { f: 'NH3', C: 0.1 },
        ],
      },
    },
    /δεν λύνεται σε αυτό το επίπεδο/,
  );
  fails({ m: 'ph', q: { mode: 'xx', s: [] } }, /one, same ή mix/);
});

test('balancing as an exercise shows the atom count of each element', () => {
  const r = Solve.run({ m: 'eq', q: { E: { L: ['Al', 'O2'], R: ['Al2O3'] } } });
  assert.equal(r.ans[0], '4 Al + 3 O₂ → 2 Al₂O₃');
  assert.deepEqual(r.steps[1].m.slice(1), ['Al: αριστερά 4, δεξιά 4', 'O: αριστερά 6, δεξιά 6']);
  const t = Solve.run({ m: 'eq', q: { t: 'Fe + HCl' } });
  assert.equal(t.ans[0], 'Fe + 2 HCl → FeCl₂ + H₂');
});
