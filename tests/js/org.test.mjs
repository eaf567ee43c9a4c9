import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Org } from '../../page/atoms/org.js';

const P = (s) => Org.parse(s);

test('reading the notation', () => {
  assert.deepEqual(P('CCO'), {
    a: ['C', 'C', 'O'],
    b: [
      [0, 1, 1],
      [1, 2, 1],
    ],
  });
  assert.deepEqual(P('C=C(Cl)C#N'), {
    a: ['C', 'C', 'Cl', 'C', 'N'],
    b: [
      [0, 1, 2],
      [1, 2, 1],
      [1, 3, 1],
      [3, 4, 3],
    ],
  });
  // Two-letter symbols win over their first letter; brackets and hydrogens are skipped.
  assert.deepEqual(P('[Na]OC(=O)CBr').a, ['Na', 'O', 'C', 'O', 'C', 'Br']);
  assert.deepEqual(P('CH3CH2OH'), P('CCO'));
  assert.deepEqual(P('CC(C)(C)C').b, [
    [0, 1, 1],
    [1, 2, 1],
    [1, 3, 1],
    [1, 4, 1],
  ]);
  for (const empty of ['', 'hello', '123', '()=#']) assert.deepEqual(P(empty), { a: [], b: [] }, empty);
  // An unmatched ")" does not break the chain that follows.
  assert.deepEqual(P('CC)C'), P('CCC'));
});

test('copy, add, del and bond', () => {
  const m = P('CCO');
  const c = Org.copy(m);
  c.b[0][2] = 2;
  c.a.push('N');
  assert.deepEqual(m, P('CCO'), 'a copy shares nothing');

  assert.equal(Org.add(m, 0, 'Cl'), 3);
  assert.deepEqual(m.a, ['C', 'C', 'O', 'Cl']);
  assert.deepEqual(m.b.at(-1), [0, 3, 1]);
  Org.add(m, 1, 'O', 2);
  assert.deepEqual(m.b.at(-1), [1, 4, 2]);

  const d = P('CC(O)CCl');
  Org.del(d, 2);
  assert.deepEqual(d, {
    a: ['C', 'C', 'C', 'Cl'],
    b: [
      [0, 1, 1],
      [1, 2, 1],
      [2, 3, 1],
    ],
  });

  const e = P('CC=C');
  assert.equal(Org.bond(e, 2, 1), e.b[1]);
  Org.bond(e, 1, 2)[2] = 3;
  assert.equal(Org.name(e), 'προπίνιο');
  assert.equal(Org.bond(e, 0, 2), undefined);
});

test('neighbours, hydrogens, degree and paths', () => {
  const m = P('CC(C)(O)C=C');
  assert.deepEqual(Org.nb(m, 1), [
    [0, 1],
    [2, 1],
    [3, 1],
    [4, 1],
  ]);
  assert.deepEqual(
    [0, 1, 2, 3, 4, 5].map((i) => Org.nH(m, i)),
    [3, 0, 3, 1, 1, 2],
  );
  assert.deepEqual(
    [0, 1, 4, 5].map((i) => Org.deg(m, i)),
    [1, 3, 2, 1],
  );
  assert.equal(Org.nH(P('C(C)(C)(C)(C)C'), 0), -1, 'an over-bonded carbon');
  assert.deepEqual(Org.path(m, 0, 5), [0, 1, 4, 5]);
  assert.deepEqual(Org.path(m, 5, 3), [5, 4, 1, 3]);
  assert.deepEqual(Org.path(m, 2, 2), [2]);
  assert.equal(Org.path(m, 0, 9), null);
});

test('canonical key', () => {
  const sameShape = [
    ['CCO', 'OCC'],
    ['CC(C)C', 'C(C)(C)C'],
    ['CC(=O)OCC', 'CCOC(C)=O'],
    ['ClC(Cl)Cl', 'C(Cl)(Cl)Cl'],
    ['C=CC(C)=C', 'C(=C)C(C)=C'],
  ];
  for (const [a, b] of sameShape) assert.ok(Org.same(P(a), P(b)), `${a} ~ ${b}`);
  const different = [
    ['CCCC', 'CC(C)C'],
    ['C=CC', 'CC=C=C'],
    ['CC=O', 'C=CO'],
    ['CCCl', 'CCBr'],
    ['C=CC=C', 'C=C=CC'],
  ];
  for (const [a, b] of different) assert.ok(!Org.same(P(a), P(b)), `${a} !~ ${b}`);
  assert.equal(Org.key(P('CO')), 'C(1O)');
  assert.equal(Org.key(P('C=C')), 'C(2C)');
  assert.equal(Org.key({ a: [], b: [] }), '');
});

test('counts and molecular formula', () => {
  const cases = [
    ['C', 'CH4'],
    ['CCO', 'C2H6O'],
    ['CC(=O)O[Na]', 'C2H3NaO2'],
    ['ClC(Cl)Cl', 'CHCl3'],
    ['CC(Cl)Br', 'C2H4BrCl'],
    ['C#N', 'CHN'],
    ['ClC(Cl)(Cl)Cl', 'CCl4'],
    ['NCC(=O)O', 'C2H5NO2'],
  ];
  for (const [s, f] of cases) assert.equal(Org.formula(P(s)), f, s);
  assert.deepEqual(Org.count(P('CCO')), { C: 2, O: 1, H: 6 });
  assert.equal(Org.formula({ a: [], b: [] }), '');
});

test('functional groups', () => {
  const cases = [
    ['CC(=O)O', { acid: [[1, 2, 3]] }],
    ['CC(=O)O[Na]', { salt: [[1, 2, 3, 4]] }],
    ['CC(=O)OC', { ester: [[1, 2, 3, 4]] }],
    ['CC=O', { ald: [[1, 2]] }],
    ['CC(=O)C', { ket: [[1, 2]] }],
    ['CCO', { alc: [[1, 2]] }],
    ['CO[Na]', { alkox: [[0, 1, 2]] }],
    ['COC', { ether: [[1, 0, 2]] }],
    ['CCN', { amine: [[1, 2]] }],
    ['CC#N', { nitrile: [[1, 2]] }],
    ['CCCl', { hal: [[1, 2, false]] }],
    ['C=CBr', { hal: [[1, 2, true]], ene: [[0, 1]] }],
    ['CC#C[Na]', { acet: [[2, 3]], yne: [[1, 2]] }],
    [
      'C=CC=C',
      {
        ene: [
          [0, 1],
          [2, 3],
        ],
      },
    ],
    [
      'OCC(O)C(=O)O',
      {
        acid: [[4, 5, 6]],
        alc: [
          [1, 0],
          [2, 3],
        ],
      },
    ],
  ];
  for (const [s, want] of cases) {
    const G = Org.groups(P(s));
    for (const [k, v] of Object.entries(G)) assert.deepEqual(v, want[k] ?? [], `${s} ${k}`);
  }
  // An ether oxygen next to a carbonyl is the ester's, not an ether.
  assert.deepEqual(Org.groups(P('CC(=O)OC')).ether, []);
});

// Each of these is unstable or outside the organic classes the engine knows.
const BAD = [
  ['CC(O)O', 'two OH on one carbon'],
  ['C=CO', 'an enol'],
  ['C=COC', 'an enol ether'],
  ['COOC', 'a peroxide'],
  ['COCl', 'an O-halogen bond'],
  ['CNC', 'a secondary amine'],
  ['CN(C)C', 'a tertiary amine'],
  ['CC(=O)N', 'an amide'],
  ['CC(=O)Cl', 'an acyl halide'],
  ['C=N', 'an imine'],
  ['C=CC(=O)C=C=O', 'a ketene'],
  ['OC(=O)OC', 'a carbonate'],
  ['C(C)(C)(C)(C)C', 'a five-bonded carbon'],
  ['CCO(C)C', 'a three-bonded oxygen'],
];

test('unstable molecules are marked bad, have no name and the generic series', () => {
  for (const [s, why] of BAD) {
    const m = P(s);
    assert.ok(Org.groups(m).bad.length > 0, why);
    assert.equal(Org.stable(m), false, why);
    assert.equal(Org.name(m), null, why);
    assert.deepEqual(Org.series(m), { n: 'Μη σταθερή δομή', g: '', t: '' }, why);
  }
  for (const s of ['CCO', 'CC(=O)OC', 'C#CC', 'NCC(=O)O', 'ClCC=O']) assert.equal(Org.stable(P(s)), true, s);
});

test('homologous series', () => {
  const cases = [
    ['CCC', 'Αλκάνιο', 'C–C', 'CνH2ν+2'],
    ['C=CC', 'Αλκένιο', 'C=C', 'CνH2ν'],
    ['C=CC=C', 'Αλκαδιένιο', 'C=C', 'CνH2ν-2'],
    ['C#CC', 'Αλκίνιο', 'C≡C', 'CνH2ν-2'],
    ['C=CC#C', 'Ακόρεστος υδρογονάνθρακας', '', ''],
    ['C#CC#C', 'Ακόρεστος υδρογονάνθρακας', '', ''],
    ['CC#C[Na]', 'Ακετυλίδιο', 'C≡C⁻', ''],
    ['CO', 'Πρωτοταγής αλκοόλη', '–OH', 'CνH2ν+1OH'],
    ['CCO', 'Πρωτοταγής αλκοόλη', '–OH', 'CνH2ν+1OH'],
    ['CC(O)C', 'Δευτεροταγής αλκοόλη', '–OH', 'CνH2ν+1OH'],
    ['CC(C)(C)O', 'Τριτοταγής αλκοόλη', '–OH', 'CνH2ν+1OH'],
    ['OCCO', 'Διόλη', '–OH', ''],
    ['OCC(O)CO', 'Πολυόλη', '–OH', ''],
    ['C=CCO', 'Ακόρεστη αλκοόλη', '–OH, C=C', ''],
    ['C#CCO', 'Ακόρεστη αλκοόλη', '–OH, C≡C', ''],
    ['CC(=O)O', 'Καρβοξυλικό οξύ', '–COOH', 'CνH2νO2'],
    ['C=CC(=O)O', 'Ακόρεστο καρβοξυλικό οξύ', '–COOH, C=C', ''],
    ['CC(=O)OC', 'Εστέρας', '–COO–', 'CνH2νO2'],
    ['CC(=O)O[Na]', 'Άλας καρβοξυλικού οξέος', '–COO⁻', ''],
    ['CC=O', 'Αλδεΰδη', '–CH=O', 'CνH2ν+1CHO'],
    ['CC(=O)C', 'Κετόνη', '>C=O', 'CνH2νO'],
    ['COC', 'Αιθέρας', '–O–', 'CνH2ν+2O'],
    ['CCCl', 'Αλκυλαλογονίδιο', '–X', 'CνH2ν+1X'],
    ['ClCCBr', 'Πολυαλογονοπαράγωγο', '–X', ''],
    ['C=CCl', 'Ακόρεστο αλογονοπαράγωγο', '–X, C=C', ''],
    ['CCN', 'Αμίνη', '–NH₂', ''],
    ['CC#N', 'Νιτρίλιο', '–C≡N', ''],
    ['NCC(=O)O', 'Ένωση με περισσότερες χαρακτηριστικές ομάδες', '–COOH, –NH₂', ''],
    ['OCC=O', 'Ένωση με περισσότερες χαρακτηριστικές ομάδες', '–CH=O, –OH', ''],
  ];
  for (const [s, n, g, t] of cases) assert.deepEqual(Org.series(P(s)), { n, g, t }, s);
});

/** @param {Record<string, number>} c */
const names = (c, all = true) =>
  Org.isomers(c, all)
    .map((m) => Org.name(m))
    .sort((a, b) => a.localeCompare(b, 'el'));

test('isomers of small formulas', () => {
  assert.deepEqual(names({ C: 4, H: 10 }), ['βουτάνιο', 'μεθυλοπροπάνιο']);
  assert.deepEqual(names({ C: 3, H: 4 }), ['προπαδιένιο', 'προπίνιο']);
  assert.deepEqual(names({ C: 3, H: 6, O: 1 }), ['2-προπεν-1-όλη', 'προπανάλη', 'προπανόνη']);
  assert.deepEqual(names({ C: 3, H: 6, O: 1 }, false), ['προπανάλη', 'προπανόνη']);
  assert.deepEqual(names({ C: 2, H: 4, O: 2 }), ['αιθανικό οξύ', 'μεθανικός μεθυλεστέρας', 'υδροξυαιθανάλη']);
  assert.deepEqual(names({ C: 2, H: 5, Cl: 1 }), ['χλωροαιθάνιο']);
});

test('isomer counts agree with the known numbers of acyclic structural isomers', () => {
  const cases = [
    [{ C: 5, H: 12 }, 3],
    [{ C: 6, H: 14 }, 5],
    [{ C: 7, H: 16 }, 9],
    [{ C: 8, H: 18 }, 18],
    [{ C: 4, H: 10, O: 1 }, 7],
    [{ C: 5, H: 12, O: 1 }, 14],
    [{ C: 6, H: 14, O: 1 }, 32],
    [{ C: 4, H: 9, Cl: 1 }, 4],
    [{ C: 3, H: 6, Cl: 2 }, 4],
    [{ C: 4, H: 8 }, 3],
    [{ C: 5, H: 10 }, 5],
    [{ C: 6, H: 12 }, 13],
    [{ C: 5, H: 8 }, 9],
    // Only primary amines are stable here, so C3H9N has two.
    [{ C: 3, H: 9, N: 1 }, 2],
  ];
  for (const [c, n] of cases) {
    const list = Org.isomers(c);
    assert.equal(list.length, n, JSON.stringify(c));
    const keys = new Set(list.map(Org.key));
    assert.equal(keys.size, n, 'each isomer once');
    for (const m of list) {
      assert.deepEqual(Org.count(m), { ...Object.fromEntries(Object.keys(Org.count(m)).map((k) => [k, 0])), ...c });
      assert.ok(Org.stable(m));
    }
  }
});

test('impossible counts give no isomers', () => {
  const cases = [
    { C: 4, H: 9 },
    { C: 2, H: 8 },
    { O: 1, H: 2 },
    { C: 0, H: 4 },
    { C: 2, F: 1, H: 5 },
    { C: 1.5, H: 4 },
    { C: 2, H: -1 },
  ];
  for (const c of cases) assert.deepEqual(Org.isomers(c), [], JSON.stringify(c));
});

test('isomers without the all flag keep hydrocarbons and simple one-class molecules', () => {
  const kept = names({ C: 3, H: 6, O: 2 }, false);
  const every = Org.isomers({ C: 3, H: 6, O: 2 }, true);
  assert.ok(every.length > kept.length);
  assert.deepEqual(kept, ['αιθανικός μεθυλεστέρας', 'μεθανικός αιθυλεστέρας', 'προπανικό οξύ']);
  assert.deepEqual(names({ C: 2, H: 4, Cl: 2 }, false), ['1,1-διχλωροαιθάνιο', '1,2-διχλωροαιθάνιο']);
  assert.deepEqual(names({ C: 4, H: 6 }, false).length, Org.isomers({ C: 4, H: 6 }).length);
});

test('common names by shape', () => {
  const cases = [
    ['IC(I)I', 'ιωδοφόρμιο'],
    ['C(O)C(O)CO', 'γλυκερίνη'],
    ['OC(C)C', 'ισοπροπυλική αλκοόλη'],
    ['CCOC(=O)C', 'οξικός αιθυλεστέρας'],
    ['CCC', 'συστατικό του υγραερίου'],
    ['C#C', 'ακετυλένιο'],
    ['OCCO', 'γλυκόλη'],
    ['CCCC(=O)O', 'βουτυρικό οξύ'],
    ['CCCCC', ''],
    ['CCCO', ''],
  ];
  for (const [s, t] of cases) assert.equal(Org.trivial(P(s)), t, s);
});
