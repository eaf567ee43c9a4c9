import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Solve } from '../../page/solver/solve.js';
import { Org } from '../../page/atoms/org.js';

/** Coefficients as text, for readable failures. */
const eqs = (E) => `${E.L.join(' + ')} → ${E.R.join(' + ')} : ${E.k.join(',')}`;

test('school-book equations balance to their known coefficients', () => {
  const rows = [
    ['KMnO4 + HCl → KCl + MnCl2 + Cl2 + H2O', [2, 16, 2, 2, 5, 8]],
    ['Cu + HNO3 → Cu(NO3)2 + NO + H2O', [3, 8, 3, 2, 4]],
    ['Cu + HNO3 → Cu(NO3)2 + NO2 + H2O', [1, 4, 1, 2, 2]],
    ['Fe2O3 + CO → Fe + CO2', [1, 3, 2, 3]],
    ['Al + H2SO4 → Al2(SO4)3 + H2', [2, 3, 1, 3]],
    ['Cr2O7^2- + Fe^2+ + H^+ → Cr^3+ + Fe^3+ + H2O', [1, 6, 14, 2, 6, 7]],
    ['MnO4- + Fe2+ + H+ → Mn2+ + Fe3+ + H2O', [1, 5, 8, 1, 5, 4]],
    ['Ag⁺ + Cl⁻ → AgCl↓', [1, 1, 1]],
    ['Zn + Cu^2+ → Zn^2+ + Cu', [1, 1, 1, 1]],
    ['CaCO3(s) + HCl(aq) -> CaCl2(aq) + H2O(l) + CO2(g)↑', [1, 2, 1, 1, 1]],
    ['2 H2 + 7 O2 = 2 H2O', [2, 1, 2]],
    ['C₃H₈ + O₂ → CO₂ + H₂O', [1, 5, 3, 4]],
    ['CuSO4·5H2O → CuSO4 + H2O', [1, 1, 5]],
    ['NaΟΗ + HCl → NaCl + H2Ο', [1, 1, 1, 1]], // Greek capital omicron and eta from a Greek keyboard
    ['FeS2 + O2 → Fe2O3 + SO2', [4, 11, 2, 8]],
    ['H3PO4 + Ca(OH)2 → Ca3(PO4)2 + H2O', [2, 3, 1, 6]],
  ];
  for (const [text, k] of rows) {
    const E = Solve.equation(text);
    assert.deepEqual(E.k, k, text + ' gave ' + eqs(E));
    assert.equal(E.auto, false);
  }
});

test('combustions of the C1–C8 alkanes and alcohols balance as the general equations say', () => {
  // CnH2n+2 + (3n+1)/2 O2 → n CO2 + (n+1) H2O and CnH2n+1OH + 3n/2 O2 → n CO2 + (n+1) H2O, doubled
  // where a half remains.
  for (let n = 1; n <= 8; n++) {
    const alk = [2, 3 * n + 1, 2 * n, 2 * n + 2];
    const alc = [2, 3 * n, 2 * n, 2 * n + 2];
    const smallest = (k) => (k.every((x) => x % 2 === 0) ? k.map((x) => x / 2) : k);
    const h = 2 * n + 2;
    assert.deepEqual(
      Solve.equation(`C${n}H${h} + O2 → CO2 + H2O`.replace('C1H', 'CH')).k,
      smallest(alk),
      `alkane C${n}`,
    );
    assert.deepEqual(
      Solve.equation(`C${n}H${2 * n + 1}OH + O2 → CO2 + H2O`.replace('C1H', 'CH')).k,
      smallest(alc),
      `alcohol C${n}`,
    );
  }
});

test('reactants alone: the products come from the virtual beaker', () => {
  const rows = [
    ['Fe + HCl', ['Fe', 'HCl'], ['FeCl2', 'H2'], [1, 2, 1, 1]],
    ['Zn + CuSO4', ['Zn', 'CuSO4'], ['ZnSO4', 'Cu'], [1, 1, 1, 1]],
    ['AgNO3 + NaCl', ['AgNO3', 'NaCl'], ['AgCl', 'NaNO3'], [1, 1, 1, 1]],
    ['Na2CO3 + HCl', ['Na2CO3', 'HCl'], ['NaCl', 'CO2', 'H2O'], [1, 2, 2, 1, 1]],
    ['NaOH + H2SO4', ['NaOH', 'H2SO4'], ['Na2SO4', 'H2O'], [2, 1, 1, 2]],
    // Three proton transfers in a row are one neutralisation.
    ['H3PO4 + NaOH', ['H3PO4', 'NaOH'], ['Na3PO4', 'H2O'], [1, 3, 1, 3]],
    ['Na + H2O', ['Na', 'H2O'], ['NaOH', 'H2'], [2, 2, 2, 1]],
  ];
  for (const [text, L, R, k] of rows) {
    const E = Solve.equation(text);
    assert.equal(E.auto, true, text);
    assert.deepEqual(E.L, L, text);
    assert.deepEqual([...E.R].sort(), [...R].sort(), text);
    // The products may come in any order: compare the coefficient of each formula.
    const got = Object.fromEntries([...E.L, ...E.R].map((f, i) => [f, E.k[i]]));
    assert.deepEqual(got, Object.fromEntries([...L, ...R].map((f, i) => [f, k[i]])), text);
  }
});

test('refusals say what is wrong, in Greek', () => {
  const rows = [
    ['Xy + O2 → XyO', /Άγνωστο στοιχείο «Xy»/],
    ['H2 → O2', /Το στοιχείο H υπάρχει μόνο στη μία πλευρά/],
    ['H2 + O2 → H2O + H2O2', /πολλούς τρόπους/],
    ['Fe^3+ → Fe^2+', /δεν ισοσταθμίζεται: .*φορτίο/],
    ['Cu + HCl', /δεν βρέθηκε αντίδραση/],
    ['NaCl + KNO3', /δεν βρέθηκε αντίδραση/],
    ['C3H8 + O2', /Γράψε και τα προϊόντα/],
    ['Fe + (HCl', /Παρένθεση που δεν κλείνει/],
    ['Fe + → FeCl2', /Λείπει ουσία/],
    ['', /Γράψε μια χημική εξίσωση/],
    ['A → B → C', /περισσότερα από ένα βέλη/],
    ['fe + hcl', /Δεν διαβάζεται/],
  ];
  for (const [text, re] of rows) {
    assert.throws(
      () => Solve.equation(text),
      (e) => e instanceof Solve.Fail && re.test(e.message),
      text,
    );
  }
});

test('Org.balance returns a refusal record, never throws', () => {
  assert.deepEqual(Org.balance(['H2'], ['O2']), { k: null, no: 'side', el: 'H' });
  assert.deepEqual(Org.balance(['H2', 'O2'], ['H2O', 'H2O2']), { k: null, no: 'many' });
  assert.deepEqual(Org.balance(['Fe^3+'], ['Fe^2+']), { k: null, no: 'none' });
  // Only the zero solution: NaCl alone cannot make NaCl2.
  assert.deepEqual(Org.balance(['NaCl'], ['NaCl2']), { k: null, no: 'none' });
  assert.equal(Org.balance(['NaCl', 'Cl2'], ['NaCl2']).k.join(), '2,1,2');
  assert.deepEqual(Org.balance([], ['H2O']), { k: null, no: 'none' });
  assert.deepEqual(Org.balance(['C', 'O2'], ['CO', 'CO2']), { k: null, no: 'many' });
});

test('coefficients of large equations stay exact', () => {
  // 4 coefficients in the hundreds; a floating-point elimination would drift.
  const E = Solve.equation('K4Fe(CN)6 + KMnO4 + H2SO4 → KHSO4 + Fe2(SO4)3 + MnSO4 + HNO3 + CO2 + H2O');
  assert.deepEqual(E.k, [10, 122, 299, 162, 5, 122, 60, 60, 188]);
});

test('the skeleton and the balanced text of an equation', () => {
  const E = Solve.equation('Al + H2SO4 → Al2(SO4)3 + H2');
  assert.equal(Solve.skel(E), 'Al + H₂SO₄ → Al₂(SO₄)₃ + H₂');
  assert.equal(Solve.html(E), '2 Al + 3 H₂SO₄ → Al₂(SO₄)₃ + 3 H₂');
  assert.equal(
    Solve.skel(Solve.equation('Cr2O7^2- + Fe^2+ + H^+ → Cr^3+ + Fe^3+ + H2O')),
    'Cr₂O₇²⁻ + Fe²⁺ + H⁺ → Cr³⁺ + Fe³⁺ + H₂O',
  );
});

test('formula normalisation of typed text', () => {
  const rows = [
    ['H₂SO₄', 'H2SO4'],
    ['CuSO4·5H2O', 'CuSO4.5H2O'],
    ['CuSO4•5H2O', 'CuSO4.5H2O'],
    ['Fe³⁺', 'Fe^3+'],
    ['SO₄²⁻', 'SO4^2-'],
    ['NH4+', 'NH4^+'],
    ['Cl−', 'Cl^-'],
    ['SO4 2-', 'SO4^2-'],
    ['Cu2+', 'Cu^2+'],
    ['AgCl↓', 'AgCl'],
    ['CO2(g)', 'CO2'],
    ['NaCl(aq)', 'NaCl'],
    ['ΝaΟΗ', 'NaOH'],
    ['Cr2O7^2-', 'Cr2O7^2-'],
  ];
  for (const [t, f] of rows) assert.equal(Solve.formula(t), f, t);
});
