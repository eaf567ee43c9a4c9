import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Ident } from '../../page/beaker/ident.js';
import { Vintrix } from '../../page/beaker/vintrix.js';

const byName = (list) => Object.fromEntries(list.map((t) => [t.n, t]));

test('the pools of unknown ions', () => {
  assert.deepEqual(Ident.POOL.cat.g, ['Cu', 'Ca', 'Fe3', 'Zn', 'Mg']);
  assert.deepEqual(Ident.POOL.an.l, ['Cl', 'Br', 'I', 'SO4', 'CO3', 'PO4', 'CrO4', 'NO3']);
  assert.equal(Ident.VS, 20);
  for (const kind of ['cat', 'an']) {
    for (const ion of [...Ident.POOL[kind].g, ...Ident.POOL[kind].l]) {
      const st = Ident.sample(kind, ion);
      assert.ok(st.eq && st.eq.ok, kind + ' ' + ion);
    }
  }
});

test('samples: nitrates of cations, sodium salts of anions, 20 mL', () => {
  const cases = [
    ['cat', 'Cu', { Cu: 0.001, NO3: 0.002 }],
    ['cat', 'Fe3', { Fe3: 0.001, NO3: 0.003 }],
    ['cat', 'NH4', { NH3: 0.008, H: 0.008, NO3: 0.008 }],
    ['an', 'SO4', { Na: 0.004, SO4: 0.002 }],
    ['an', 'Cl', { Na: 0.002, Cl: 0.002 }],
    ['an', 'PO4', { Na: 0.004, PO4: 0.002, H: 0.002 }],
  ];
  for (const [kind, ion, T] of cases) {
    const st = Ident.sample(kind, ion);
    assert.equal(st.V, 0.02);
    assert.deepEqual(Object.keys(st.T).sort(), Object.keys(T).sort(), ion);
    for (const k in T) assert.ok(Math.abs(st.T[k] - T[k]) < 1e-12, ion + ' ' + k);
  }
});

test('colour names', () => {
  const cases = [
    [Ident.sample('an', 'NO3'), 'άχρωμο'],
    [Ident.sample('cat', 'Cu'), 'γαλάζιο'],
    [Ident.sample('cat', 'Fe3'), 'κίτρινο'],
    [Ident.sample('an', 'CrO4'), 'κίτρινο'],
    [
      Vintrix.pour(Ident.sample('cat', 'Cu'), [
        Vintrix.portion(
          Vintrix.SHELF.find((r) => r.id === 'nh3'),
          20,
        ),
      ]).st,
      'βαθύ μπλε',
    ],
    [{ ...Vintrix.empty(), V: 0.05, eq: { aq: { MnO4: 0.002 }, s: {}, pH: 7 } }, 'μοβ'],
    [{ ...Vintrix.empty(), V: 0.05, eq: { aq: { FeSCN: 0.05 }, s: {}, pH: 2 } }, 'σκούρο κόκκινο'],
    [{ ...Vintrix.empty(), V: 0.05, eq: { aq: { FeSCN: 0.01 }, s: {}, pH: 2 } }, 'κόκκινο'],
    [{ ...Vintrix.empty(), V: 0.05, eq: { aq: { Cu: 0.5 }, s: {}, pH: 4 } }, 'γαλάζιο'],
    [{ ...Vintrix.empty(), V: 0.05, eq: { aq: { CuN4: 0.05 }, s: {}, pH: 11 } }, 'βαθύ μπλε'],
    [{ ...Vintrix.empty(), V: 0.05, eq: { aq: { FeSCN: 0.0002 }, s: {}, pH: 2 } }, 'κόκκινο'],
    [{ ...Vintrix.empty(), V: 0.05, eq: { aq: { Cr3: 0.05 }, s: {}, pH: 2 } }, 'ανοιχτό πράσινο'],
  ];
  for (const [st, want] of cases) assert.equal(Ident.hue(st), want);
});

test('indicator colours at pH 2, 7 and 12 are the ones a student sees in a real beaker', () => {
  const want = {
    ph: ['άχρωμο', 'άχρωμο', 'φούξια'],
    mo: ['κόκκινο', 'κίτρινο', 'κίτρινο'],
    li: ['κόκκινο', 'μοβ', 'βαθύ μπλε'],
    bt: ['κίτρινο', 'πράσινο', 'βαθύ μπλε'],
  };
  for (const [ind, words] of Object.entries(want)) {
    const got = [2, 7, 12].map((pH) =>
      Ident.hue({ ...Vintrix.empty(), V: 0.05, ind: { [ind]: 3 }, eq: { aq: {}, s: {}, pH } }),
    );
    assert.deepEqual(got, words, ind);
  }
});

test('the blood-red experiment is drawn red, and copper(II) sky blue beside its deep-blue ammine complex', () => {
  const pour = (steps) =>
    steps.reduce(
      (st, [id, v]) =>
        Vintrix.pour(st, [
          Vintrix.portion(
            Vintrix.SHELF.find((r) => r.id === id),
            v,
          ),
        ]).st,
      Vintrix.empty(),
    );
  const blood = pour([
    ['fecl3', 25],
    ['kscn', 5],
  ]);
  const [r, g, b] = Vintrix.color(blood);
  assert.ok(r > 120 && g < 30 && b < 30, `${r}, ${g}, ${b}`);
  assert.equal(Ident.hue(blood), 'κόκκινο');
  assert.equal(Ident.hue(pour([['cuso4', 20]])), 'γαλάζιο');
  assert.equal(
    Ident.hue(
      pour([
        ['cuso4', 10],
        ['nh3', 5],
        ['nh3', 50],
      ]),
    ),
    'βαθύ μπλε',
  );
});

test('names of what precipitates', () => {
  assert.equal(Ident.nameOf('@Cu'), 'μεταλλικό στερεό');
  assert.equal(Ident.nameOf('CuOH2'), 'γαλάζιο ίζημα');
  assert.equal(Ident.nameOf('AgI'), 'κίτρινο ίζημα');
  assert.equal(Ident.nameOf('AgCl'), 'λευκό ίζημα');
  assert.match(Ident.nameOf('@MnO2'), / ίζημα$/);
});

test('cation tests: what a student sees', () => {
  const upper = (ion) => byName(Ident.tests('cat', 'l2', ion));
  const cu = upper('Cu');
  assert.equal(cu['Λίγο NaOH'].o, 'σχηματίζεται γαλάζιο ίζημα');
  assert.equal(cu['Λίγο NaOH'].id, 'naoh');
  assert.equal(cu['Περίσσεια NaOH'].o, 'γαλάζιο ίζημα που δεν διαλύεται στην περίσσεια');
  assert.match(cu['Περίσσεια NH3'].o, /βαθύ μπλε/);
  assert.match(cu['Περίσσεια NH3'].o, /το ίζημα διαλύεται/);
  assert.equal(cu.HCl.o, 'καμία ορατή αλλαγή');
  const al = upper('Al');
  assert.match(al['Περίσσεια NaOH'].o, /^σχηματίζεται λευκό .*ίζημα, το ίζημα διαλύεται$/);
  assert.match(al['Περίσσεια NH3'].o, /που δεν διαλύεται στην περίσσεια$/);
  assert.equal(upper('Ba').Na2SO4.o, 'σχηματίζεται λευκό ίζημα');
  assert.equal(upper('Pb').HCl.o, 'σχηματίζεται λευκό ίζημα');
  const nh4 = upper('NH4');
  assert.equal(nh4['NaOH και θέρμανση'].o, 'βγαίνει αέριο με έντονη μυρωδιά αμμωνίας');
  assert.equal(nh4['Λίγο NaOH'].o, 'καμία ορατή αλλαγή');
  assert.equal(upper('Mg')['NaOH και θέρμανση'].o.includes('αμμωνίας'), false);
});

test('lower secondary has the three hydroxide tests; upper secondary three more', () => {
  assert.deepEqual(
    Ident.tests('cat', 'g', 'Zn').map((t) => t.n),
    ['Λίγο NaOH', 'Περίσσεια NaOH', 'Περίσσεια NH3'],
  );
  assert.deepEqual(
    Ident.tests('cat', 'l1', 'Zn').map((t) => [t.n, t.id]),
    [
      ['Λίγο NaOH', 'naoh'],
      ['Περίσσεια NaOH', 'naoh'],
      ['Περίσσεια NH3', 'nh3'],
      ['HCl', 'hcl'],
      ['Na2SO4', 'na2so4'],
      ['NaOH και θέρμανση', 'naoh'],
    ],
  );
});

test('anion tests tell the anions apart', () => {
  const seen = {};
  for (const ion of Ident.POOL.an.l)
    seen[ion] = Ident.tests('an', 'l', ion)
      .map((t) => t.o)
      .join(' | ');
  assert.equal(new Set(Object.values(seen)).size, Ident.POOL.an.l.length, JSON.stringify(seen));
  const t = (ion) => byName(Ident.tests('an', 'l', ion));
  assert.equal(t('CO3').HCl.o, 'βγαίνουν φυσαλίδες άοσμου αερίου');
  assert.equal(t('I').AgNO3.o, 'σχηματίζεται κίτρινο ίζημα');
  assert.equal(t('SO4').BaCl2.o, 'σχηματίζεται λευκό ίζημα');
  assert.equal(t('Cl').BaCl2.o, 'καμία ορατή αλλαγή');
  assert.match(t('CrO4').HCl.o, /^το διάλυμα γίνεται /);
  for (const x of Ident.tests('an', 'l', 'NO3')) assert.equal(x.o, 'καμία ορατή αλλαγή', x.n);
});

test('observe: new solids, gases and colour changes after one step', () => {
  const reag = (id) => Vintrix.SHELF.find((r) => r.id === id);
  const cu = Ident.sample('cat', 'Cu');
  // Copper precipitated by hydroxide leaves a colourless solution: that is not said without redox.
  const naoh = Vintrix.pour(cu, [Vintrix.portion(reag('naoh'), 5)]);
  assert.deepEqual(Ident.observe(cu, naoh), ['σχηματίζεται γαλάζιο ίζημα']);
  const zn = Vintrix.pour(cu, [Vintrix.portion(reag('mZn'), 0.5)]);
  // Copper plates out on the zinc and the blue goes: a redox step, so the colourless word is said.
  assert.deepEqual(Ident.observe(cu, zn), ['σχηματίζεται μεταλλικό στερεό', 'το διάλυμα γίνεται άχρωμο']);
  const acid = Vintrix.pour(Vintrix.pour(Vintrix.empty(), [Vintrix.portion(reag('hcl'), 20)]).st, [
    Vintrix.portion(reag('mZn'), 0.3),
  ]);
  assert.deepEqual(Ident.observe(Vintrix.pour(Vintrix.empty(), [Vintrix.portion(reag('hcl'), 20)]).st, acid), [
    'βγαίνουν φυσαλίδες άοσμου αερίου',
  ]);
  // Permanganate losing its colour through redox is said.
  const fe = Vintrix.pour(Vintrix.pour(Vintrix.empty(), [Vintrix.portion(reag('kmno4'), 5)]).st, [
    Vintrix.portion(reag('h2so4'), 10),
  ]).st;
  const gone = Vintrix.pour(fe, [Vintrix.portion(reag('feso4'), 10)]);
  assert.deepEqual(Ident.observe(fe, gone), ['το διάλυμα γίνεται ' + Ident.hue(gone.st)]);
});
