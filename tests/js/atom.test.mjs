import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Atom } from '../../page/atoms/atom.js';

test('the element table holds 118 records in order of Z, each symbol once', () => {
  assert.equal(Atom.EL.length, 118);
  Atom.EL.forEach((e, i) => assert.equal(e.z, i + 1));
  assert.equal(new Set(Atom.EL.map((e) => e.s)).size, 118);
  for (const e of Atom.EL) {
    assert.equal(Atom.BY[e.s], e);
    assert.ok(e.n.length > 1 && /^[Α-ΩΆ-Ώ]/.test(e.n), `Greek name of ${e.s}`);
    assert.ok(e.w > 0, `weight of ${e.s}`);
  }
  // Weights increase with Z apart from the well-known inversions.
  const inversions = Atom.EL.slice(1)
    .filter((e, i) => e.w < Atom.EL[i].w)
    .map((e) => e.s);
  assert.deepEqual(inversions, ['K', 'Ni', 'I', 'Pa', 'Np', 'Am', 'Hs']);
});

test('well-known element values', () => {
  // [symbol, Greek name, weight, conventional/bracketed, electronegativity, ionisation kJ/mol, radius pm]
  const rows = [
    ['H', 'Υδρογόνο', 1.008, true, 2.2, 1312, 31],
    ['He', 'Ήλιο', 4.0026, false, null, 2372.3, 28],
    ['C', 'Άνθρακας', 12.011, true, 2.55, 1086.5, 76],
    ['N', 'Άζωτο', 14.007, true, 3.04, 1402.3, 71],
    ['O', 'Οξυγόνο', 15.999, true, 3.44, 1313.9, 66],
    ['F', 'Φθόριο', 18.998, false, 3.98, 1681, 57],
    ['Na', 'Νάτριο', 22.99, false, 0.93, 495.8, 166],
    ['Mg', 'Μαγνήσιο', 24.305, true, 1.31, 737.7, 141],
    ['Al', 'Αργίλιο', 26.982, false, 1.61, 577.5, 121],
    ['Si', 'Πυρίτιο', 28.085, true, 1.9, 786.5, 111],
    ['Cl', 'Χλώριο', 35.45, true, 3.16, 1251.2, 102],
    ['K', 'Κάλιο', 39.098, false, 0.82, 418.8, 203],
    ['Ca', 'Ασβέστιο', 40.078, false, 1, 589.8, 176],
    ['Fe', 'Σίδηρος', 55.845, false, 1.83, 762.5, 132],
    ['Cu', 'Χαλκός', 63.546, false, 1.9, 745.5, 132],
    ['Zn', 'Ψευδάργυρος', 65.38, false, 1.65, 906.4, 122],
    ['Ag', 'Άργυρος', 107.87, false, 1.93, 731, 145],
    ['Sn', 'Κασσίτερος', 118.71, false, 1.96, 708.6, 139],
    ['I', 'Ιώδιο', 126.9, false, 2.66, 1008.4, 139],
    ['Ce', 'Δημήτριο', 140.12, false, 1.12, 534.4, 204],
    ['Pt', 'Λευκόχρυσος', 195.08, false, 2.28, 864.4, 136],
    ['Au', 'Χρυσός', 196.97, false, 2.54, 890.1, 136],
    ['Hg', 'Υδράργυρος', 200.59, false, 2, 1007.1, 132],
    ['Pb', 'Μόλυβδος', 207.2, true, 2.33, 715.6, 146],
    ['U', 'Ουράνιο', 238.03, false, 1.38, 597.6, 196],
    ['Tc', 'Τεχνήτιο', 97, true, 1.9, 686.9, 147],
    ['Og', 'Ογκανέσιο', 294, true, null, null, null],
  ];
  for (const [s, n, w, lab, x, ie, r] of rows) {
    const e = Atom.BY[s];
    assert.deepEqual([e.n, e.w, e.lab, e.x, e.ie, e.r], [n, w, lab, x, ie, r], s);
  }
});

test('a spread of further rows across the blocks', () => {
  // [symbol, Greek name, weight, conventional/bracketed, electronegativity, ionisation kJ/mol, radius pm]
  const rows = [
    ['Li', 'Λίθιο', 6.94, true, 0.98, 520.2, 128],
    ['B', 'Βόριο', 10.81, true, 2.04, 800.6, 84],
    ['Ne', 'Νέο', 20.18, false, null, 2080.7, 58],
    ['P', 'Φωσφόρος', 30.974, false, 2.19, 1011.8, 107],
    ['S', 'Θείο', 32.06, true, 2.58, 999.6, 105],
    ['Ar', 'Αργό', 39.95, true, null, 1520.6, 106],
    ['Cr', 'Χρώμιο', 51.996, false, 1.66, 652.9, 139],
    ['Mn', 'Μαγγάνιο', 54.938, false, 1.55, 717.3, 139],
    ['Ni', 'Νικέλιο', 58.693, false, 1.91, 737.1, 124],
    ['Br', 'Βρώμιο', 79.904, true, 2.96, 1139.9, 120],
    ['Kr', 'Κρυπτό', 83.798, false, 3, 1350.8, 116],
    ['Sr', 'Στρόντιο', 87.62, false, 0.95, 549.5, 195],
    ['Mo', 'Μολυβδαίνιο', 95.95, false, 2.16, 684.3, 154],
    ['Pd', 'Παλλάδιο', 106.42, false, 2.2, 804.4, 139],
    ['Sb', 'Αντιμόνιο', 121.76, false, 2.05, 830.6, 139],
    ['Xe', 'Ξένο', 131.29, false, 2.6, 1170.4, 140],
    ['Cs', 'Καίσιο', 132.91, false, 0.79, 375.7, 244],
    ['Ba', 'Βάριο', 137.33, false, 0.89, 502.9, 215],
    ['Gd', 'Γαδολίνιο', 157.25, false, 1.2, 593.4, 196],
    ['W', 'Βολφράμιο', 183.84, false, 2.36, 758.8, 162],
    ['Tl', 'Θάλλιο', 204.38, true, 1.62, 589.4, 145],
    ['Bi', 'Βισμούθιο', 208.98, false, 2.02, 703, 148],
    ['Rn', 'Ραδόνιο', 222, true, 2.2, 1037.1, 150],
    ['Ra', 'Ράδιο', 226, true, 0.9, 509.3, 221],
    ['Th', 'Θόριο', 232.04, false, 1.3, 608.5, 206],
    ['Np', 'Ποσειδώνιο', 237, true, 1.36, 604.5, 190],
    ['Pu', 'Πλουτώνιο', 244, true, 1.28, 581.4, 187],
    ['Es', 'Αϊνσταΐνιο', 252, true, 1.3, 614.4, null],
    ['Lr', 'Λωρένσιο', 266, true, 1.3, 478.6, null],
    ['Rf', 'Ραδερφόρντιο', 267, true, null, null, null],
    ['Cn', 'Κοπερνίκιο', 285, true, null, null, null],
  ];
  for (const [s, n, w, lab, x, ie, r] of rows) {
    const e = Atom.BY[s];
    assert.deepEqual([e.n, e.w, e.lab, e.x, e.ie, e.r], [n, w, lab, x, ie, r], s);
  }
  // Every element without a stable isotope has a bracketed weight, and so a whole mass number.
  for (const z of [43, 61, ...Array.from({ length: 35 }, (_, i) => 84 + i).filter((z) => ![90, 91, 92].includes(z))]) {
    const e = Atom.EL[z - 1];
    assert.ok(e.lab && Number.isInteger(e.w), `${e.s} ${e.w}`);
  }
});

test('periodic trends hold across the table data', () => {
  const x = (s) => Atom.BY[s].x;
  const ie = (s) => Atom.BY[s].ie;
  const r = (s) => Atom.BY[s].r;
  const measured = Atom.EL.filter((e) => e.x !== null);
  assert.equal(measured.reduce((a, b) => (b.x > a.x ? b : a)).s, 'F');
  const withIe = Atom.EL.filter((e) => e.ie !== null);
  assert.equal(withIe.reduce((a, b) => (b.ie > a.ie ? b : a)).s, 'He');
  assert.equal(withIe.reduce((a, b) => (b.ie < a.ie ? b : a)).s, 'Cs');
  for (const row of [
    ['Li', 'Be', 'B', 'C', 'N', 'O', 'F'],
    ['Na', 'Mg', 'Al', 'Si', 'P', 'S', 'Cl'],
  ]) {
    for (let i = 1; i < row.length; i++) assert.ok(x(row[i]) > x(row[i - 1]), `${row[i]} after ${row[i - 1]}`);
    for (let i = 1; i < row.length; i++) assert.ok(r(row[i]) < r(row[i - 1]), `radius ${row[i]}`);
  }
  for (const col of [
    ['Li', 'Na', 'K', 'Rb', 'Cs'],
    ['F', 'Cl', 'Br', 'I'],
    ['He', 'Ne', 'Ar', 'Kr', 'Xe', 'Rn'],
  ]) {
    for (let i = 1; i < col.length; i++) {
      assert.ok(ie(col[i]) < ie(col[i - 1]), `ionisation ${col[i]}`);
      assert.ok(r(col[i]) > r(col[i - 1]), `radius ${col[i]}`);
    }
  }
  // The noble gas closes each period with the highest ionisation energy of it.
  for (const [from, to] of [
    [3, 10],
    [11, 18],
    [19, 36],
    [37, 54],
    [55, 86],
  ]) {
    const period = Atom.EL.slice(from - 1, to);
    assert.equal(period.reduce((a, b) => (b.ie > a.ie ? b : a)).z, to);
  }
});

test('configurations follow the filling order and the exception table', () => {
  const cases = [
    [1, '1s¹'],
    [8, '1s² 2s² 2p⁴'],
    [26, '1s² 2s² 2p⁶ 3s² 3p⁶ 3d⁶ 4s²'],
    [24, '1s² 2s² 2p⁶ 3s² 3p⁶ 3d⁵ 4s¹'],
    [29, '1s² 2s² 2p⁶ 3s² 3p⁶ 3d¹⁰ 4s¹'],
    [44, '1s² 2s² 2p⁶ 3s² 3p⁶ 3d¹⁰ 4s² 4p⁶ 4d⁷ 5s¹'],
    [46, '1s² 2s² 2p⁶ 3s² 3p⁶ 3d¹⁰ 4s² 4p⁶ 4d¹⁰'],
    [57, '1s² 2s² 2p⁶ 3s² 3p⁶ 3d¹⁰ 4s² 4p⁶ 4d¹⁰ 5s² 5p⁶ 5d¹ 6s²'],
    [64, '1s² 2s² 2p⁶ 3s² 3p⁶ 3d¹⁰ 4s² 4p⁶ 4d¹⁰ 4f⁷ 5s² 5p⁶ 5d¹ 6s²'],
    [79, '1s² 2s² 2p⁶ 3s² 3p⁶ 3d¹⁰ 4s² 4p⁶ 4d¹⁰ 4f¹⁴ 5s² 5p⁶ 5d¹⁰ 6s¹'],
    [90, '1s² 2s² 2p⁶ 3s² 3p⁶ 3d¹⁰ 4s² 4p⁶ 4d¹⁰ 4f¹⁴ 5s² 5p⁶ 5d¹⁰ 6s² 6p⁶ 6d² 7s²'],
    [92, '1s² 2s² 2p⁶ 3s² 3p⁶ 3d¹⁰ 4s² 4p⁶ 4d¹⁰ 4f¹⁴ 5s² 5p⁶ 5d¹⁰ 5f³ 6s² 6p⁶ 6d¹ 7s²'],
    [103, '1s² 2s² 2p⁶ 3s² 3p⁶ 3d¹⁰ 4s² 4p⁶ 4d¹⁰ 4f¹⁴ 5s² 5p⁶ 5d¹⁰ 5f¹⁴ 6s² 6p⁶ 7s² 7p¹'],
  ];
  for (const [z, text] of cases) assert.equal(Atom.confT(z), text, `Z ${z}`);
  // A zero count removes its subshell instead of leaving an empty entry.
  assert.equal('5s' in Atom.conf(46), false);
  assert.equal('4f' in Atom.conf(57), false);
  assert.equal('6d' in Atom.conf(103), false);
  assert.deepEqual(
    Object.keys(Atom.EXC).map(Number),
    [24, 29, 41, 42, 44, 45, 46, 47, 57, 58, 64, 78, 79, 89, 90, 91, 92, 93, 96, 103],
  );
  for (const e of Atom.EL) {
    const c = Atom.conf(e.z);
    assert.equal(
      Object.values(c).reduce((a, b) => a + b, 0),
      e.z,
      `electrons of ${e.s}`,
    );
    for (const [k, n] of Object.entries(c))
      assert.ok(n > 0 && n <= { s: 2, p: 6, d: 10, f: 14 }[k[1]], `${e.s} ${k}${n}`);
  }
  assert.deepEqual(Atom.srt({ '4s': 2, '3d': 6, '3p': 6, '1s': 2 }), ['1s', '3p', '3d', '4s']);
});

test('all twenty exceptions give the accepted ground-state configurations', () => {
  // Outer subshells as usually written after the noble-gas core.
  const outer = {
    24: '3d⁵ 4s¹',
    29: '3d¹⁰ 4s¹',
    41: '4d⁴ 5s¹',
    42: '4d⁵ 5s¹',
    44: '4d⁷ 5s¹',
    45: '4d⁸ 5s¹',
    46: '4d¹⁰',
    47: '4d¹⁰ 5s¹',
    57: '5d¹ 6s²',
    58: '4f¹ 5s² 5p⁶ 5d¹ 6s²',
    64: '4f⁷ 5s² 5p⁶ 5d¹ 6s²',
    78: '4f¹⁴ 5s² 5p⁶ 5d⁹ 6s¹',
    79: '4f¹⁴ 5s² 5p⁶ 5d¹⁰ 6s¹',
    89: '6d¹ 7s²',
    90: '6d² 7s²',
    91: '5f² 6s² 6p⁶ 6d¹ 7s²',
    92: '5f³ 6s² 6p⁶ 6d¹ 7s²',
    93: '5f⁴ 6s² 6p⁶ 6d¹ 7s²',
    96: '5f⁷ 6s² 6p⁶ 6d¹ 7s²',
    103: '5f¹⁴ 6s² 6p⁶ 7s² 7p¹',
  };
  for (const [z, tail] of Object.entries(outer))
    assert.ok(Atom.confT(Number(z)).endsWith(' ' + tail), `Z ${z}: ${Atom.confT(Number(z))}`);
  // Their neighbours follow the filling order.
  const plain = {
    23: '3d³ 4s²',
    25: '3d⁵ 4s²',
    28: '3d⁸ 4s²',
    30: '3d¹⁰ 4s²',
    43: '4d⁵ 5s²',
    59: '4f³ 5s² 5p⁶ 6s²',
    65: '4f⁹ 5s² 5p⁶ 6s²',
    77: '4f¹⁴ 5s² 5p⁶ 5d⁷ 6s²',
    94: '5f⁶ 6s² 6p⁶ 7s²',
    102: '5f¹⁴ 6s² 6p⁶ 7s²',
  };
  for (const [z, tail] of Object.entries(plain))
    assert.ok(Atom.confT(Number(z)).endsWith(' ' + tail), `Z ${z}: ${Atom.confT(Number(z))}`);
});

test('each family holds exactly its elements', () => {
  const members = (code) =>
    Atom.EL.filter((e) => Atom.fam(e.z) === code)
      .map((e) => e.s)
      .join(' ');
  assert.equal(members('al'), 'Li Na K Rb Cs Fr');
  assert.equal(members('ae'), 'Be Mg Ca Sr Ba Ra');
  assert.equal(members('nm'), 'H C N O P S Se');
  assert.equal(members('ha'), 'F Cl Br I At Ts');
  assert.equal(members('no'), 'He Ne Ar Kr Xe Rn Og');
  assert.equal(members('mo'), 'B Si Ge As Sb Te');
  assert.equal(members('me'), 'Al Ga In Sn Tl Pb Bi Po Nh Fl Mc Lv');
  assert.equal(members('la').split(' ').length, 15);
  assert.equal(members('ac').split(' ').length, 15);
  // Groups 3 to 12 of periods 4 to 7, lanthanum and actinium counted with their rows.
  assert.equal(members('tr').split(' ').length, 38);
  assert.deepEqual(
    [12, 13, 16, 18].map((g) => Atom.OLD[g]),
    ['IIB', 'IIIA', 'VIA', 'VIIIA'],
  );
});

test('shells, period and group', () => {
  assert.deepEqual(Atom.shells(11), [2, 8, 1]);
  assert.deepEqual(Atom.shells(26), [2, 8, 14, 2]);
  assert.deepEqual(Atom.shells(29), [2, 8, 18, 1]);
  assert.deepEqual(Atom.shells(86), [2, 8, 18, 32, 18, 8]);
  const groups = {
    H: 1,
    He: 18,
    Li: 1,
    B: 13,
    Ne: 18,
    K: 1,
    Sc: 3,
    Fe: 8,
    Zn: 12,
    Ga: 13,
    Kr: 18,
    Ag: 11,
    Cs: 1,
    Ba: 2,
    La: 3,
    Hf: 4,
    Pt: 10,
    Tl: 13,
    Pb: 14,
    Rn: 18,
    Ra: 2,
    Ac: 3,
    Rf: 4,
    Og: 18,
  };
  for (const [s, g] of Object.entries(groups)) assert.equal(Atom.grp(Atom.BY[s].z), g, s);
  for (let z = 57; z <= 71; z++) assert.equal(Atom.grp(z), 3);
  for (let z = 89; z <= 103; z++) assert.equal(Atom.grp(z), 3);
  const periods = [
    [1, 1],
    [2, 1],
    [3, 2],
    [10, 2],
    [11, 3],
    [18, 3],
    [19, 4],
    [36, 4],
    [37, 5],
    [54, 5],
    [55, 6],
    [86, 6],
    [87, 7],
    [118, 7],
  ];
  for (const [z, p] of periods) assert.equal(Atom.per(z), p, `Z ${z}`);
  assert.equal(Atom.OLD[1], 'IA');
  assert.equal(Atom.OLD[17], 'VIIA');
});

test('main groups, valence electrons and the f block', () => {
  const cases = [
    [1, true, 1],
    [2, true, 2],
    [6, true, 4],
    [10, true, 8],
    [13, true, 3],
    [26, false, null],
    [57, false, null],
    [92, false, null],
    [82, true, 4],
    [118, true, 8],
  ];
  for (const [z, isMain, v] of cases) {
    assert.equal(Atom.main(z), isMain, `main ${z}`);
    assert.equal(Atom.vale(z), v, `vale ${z}`);
  }
  assert.equal(Atom.fb(57), true);
  assert.equal(Atom.fb(103), true);
  assert.equal(Atom.fb(72), false);
});

test('families, with hydrogen a non-metal', () => {
  const fam = {
    H: 'nm',
    He: 'no',
    Li: 'al',
    Na: 'al',
    Be: 'ae',
    Ra: 'ae',
    B: 'mo',
    Si: 'mo',
    C: 'nm',
    Se: 'nm',
    F: 'ha',
    At: 'ha',
    Ts: 'ha',
    Fe: 'tr',
    Hg: 'tr',
    Al: 'me',
    Pb: 'me',
    La: 'la',
    Lu: 'la',
    Ac: 'ac',
    Lr: 'ac',
    Og: 'no',
  };
  for (const [s, f] of Object.entries(fam)) assert.equal(Atom.fam(Atom.BY[s].z), f, s);
  for (const e of Atom.EL) assert.ok(Atom.FAM[Atom.fam(e.z)], `caption for ${e.s}`);
  assert.equal(Atom.FAM.tr, 'Στοιχεία μετάπτωσης');
  assert.equal(Atom.FAM.ac, 'Ακτινίδες');
});

test('state at room temperature', () => {
  const cases = [
    [35, 'υγρό'],
    [80, 'υγρό'],
    [1, 'αέριο'],
    [17, 'αέριο'],
    [86, 'αέριο'],
    [6, 'στερεό'],
    [53, 'στερεό'],
    [103, 'στερεό'],
    [104, '?'],
    [118, '?'],
  ];
  for (const [z, t] of cases) assert.equal(Atom.st8(z), t, `Z ${z}`);
});

test('simple shell model and charge text', () => {
  const fills = [
    [0, []],
    [1, [1]],
    [2, [2]],
    [11, [2, 8, 1]],
    [18, [2, 8, 8]],
    [20, [2, 8, 8, 2]],
    [26, [2, 8, 8, 2]],
  ];
  for (const [e, sh] of fills) assert.deepEqual(Atom.fill(e), sh, `${e} electrons`);
  const charges = [
    [0, ''],
    [1, '⁺'],
    [-1, '⁻'],
    [2, '²⁺'],
    [-3, '³⁻'],
    [12, '¹²⁺'],
  ];
  for (const [q, t] of charges) assert.equal(Atom.chg(q), t, `q ${q}`);
});

test('natural isotope abundances of each element add up to 100 %', () => {
  for (let z = 1; z <= 20; z++) {
    const sum = Object.values(Atom.ISO[z]).reduce((a, b) => a + b, 0);
    assert.ok(Math.abs(sum - 100) < 0.5, `Z ${z}: ${sum}`);
  }
});

test('radioactive isotopes carry their texts', () => {
  for (const [k, [note, half, use]] of Object.entries(Atom.RAD)) {
    assert.equal(note !== '', k === '1-3', `note of ${k}`);
    assert.ok(half.length > 0, `half-life of ${k}`);
    assert.equal(use !== '', ['6-11', '6-14', '9-18', '19-40'].includes(k), `use of ${k}`);
  }
  assert.equal(Atom.RAD['9-18'][2], Atom.RAD['6-11'][2]);
  assert.equal(Atom.RAD['8-15'][1], '2 λεπτά');
  assert.equal(Atom.RAD['17-36'][1], '300 χιλιάδες χρόνια');
});

test('building atoms and ions', () => {
  const mg = Atom.atom(12, 12, 10);
  assert.equal(mg.E.s, 'Mg');
  assert.equal(mg.A, 24);
  assert.equal(mg.q, 2);
  assert.equal(mg.iso, 'nat');
  assert.equal(mg.pc, 79);
  assert.equal(mg.ok, true);
  assert.equal(mg.ion, 2);
  assert.equal(mg.twin.s, 'Ne');
  assert.deepEqual(mg.sh, [2, 8]);
  assert.equal(mg.sym, '<sup>24</sup><sub>12</sub>Mg²⁺');

  const rows = [
    // protons, neutrons, electrons, iso, ok, twin
    [6, 6, 6, 'nat', true, undefined],
    [6, 8, 6, 'rad', true, undefined],
    [6, 10, 6, 'bad', true, undefined],
    [9, 10, 9, 'all', true, undefined],
    [9, 9, 9, 'rad', true, undefined],
    [19, 21, 19, 'rad', true, undefined],
    [17, 18, 18, 'nat', true, 'Ar'],
    [8, 8, 10, 'nat', true, 'Ne'],
    [11, 12, 10, 'all', true, 'Ne'],
    [12, 12, 11, 'nat', false, undefined],
    [11, 12, 12, 'all', false, undefined],
    [1, 0, 0, 'nat', true, undefined],
    [2, 2, 2, 'all', true, undefined],
  ];
  for (const [p, n, e, iso, ok, twin] of rows) {
    const b = Atom.atom(p, n, e);
    assert.equal(b.iso, iso, `${p}/${n}/${e} iso`);
    assert.equal(b.ok, ok, `${p}/${n}/${e} ok`);
    assert.equal(b.twin?.s, twin, `${p}/${n}/${e} twin`);
  }
  assert.equal(Atom.atom(6, 8, 6).rad[1], '5730 χρόνια');
  assert.equal(Atom.atom(6, 10, 6).pc, null);
  assert.equal(Atom.atom(16, 16, 18).sym, '<sup>32</sup><sub>16</sub>S²⁻');
});

test('no protons, and counts that are no particle', () => {
  assert.deepEqual(Atom.atom(0, 0, 3), { none: true, q: -3 });
  assert.deepEqual(Atom.atom(0, 2, 0), { none: true, q: 0 });
  for (const args of [
    [-1, 0, 0],
    [1.5, 0, 1],
    [6, -1, 6],
    [6, 6, Number.NaN],
    [119, 180, 119],
  ]) {
    assert.equal(Atom.atom(...args), null, JSON.stringify(args));
  }
});
