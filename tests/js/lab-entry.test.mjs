import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Vintrix as V } from '../../page/beaker/vintrix.js';
import { CFG } from '../../page/frame/grades.js';
import { buildEntry, logKsp, pKw, TXT } from '../../page/beaker/lab/entry.js';

const R = (id) => V.SHELF.find((r) => r.id === id);
// Pours in order; returns the last PourResult and the state before it.
function run(steps) {
  let st = V.empty(),
    before = st,
    res = null,
    r = null;
  for (const [id, a] of steps) {
    before = st;
    if (id === 't') {
      res = V.heatTo(st, a);
      r = null;
    } else {
      r = R(id);
      res = V.pour(st, [V.portion(r, a)]);
    }
    st = res.st;
  }
  return { res, before, r, heat: steps.at(-1)[0] === 't' };
}
const entry = (steps, grade) => {
  const { res, before, r, heat } = run(steps);
  return buildEntry(V, { title: 't', res, r, before, cfg: CFG[grade], grade, heat, sodium: r && r.id === 'mNa' });
};

test('log Ksp adds 14 per hydroxide to the table constant written against H⁺', () => {
  assert.equal(logKsp(V.SP.MgOH2), 16.8 - 28);
  assert.equal(logKsp(V.SP.AgCl), -9.75);
  assert.equal(logKsp(V.SP.CaHPO4), -18.95);
  assert.ok(Math.abs(logKsp(V.SP.FeOH3) - (4.9 - 42)) < 1e-9);
});

test('neutral water is pH 7 only at 25 °C: pKw/2 falls as water warms', () => {
  assert.ok(Math.abs(pKw(V, 25) - 14) < 1e-9);
  const half60 = pKw(V, 60) / 2;
  assert.ok(half60 > 6.4 && half60 < 6.6, String(half60));
  assert.ok(pKw(V, 10) > 14);
});

test('a precipitate is explained with mass and Ksp at depth 2, and shortly below', () => {
  const steps = [
    ['pbno3', 25],
    ['ki', 25],
  ];
  const deep = entry(steps, 'l3');
  const [eq, what, why, ionic] = deep.ev[0];
  assert.match(eq, /PbI₂↓/);
  assert.match(what, /^Σχηματίζεται κίτρινο ίζημα PbI₂ \(\d,\d+\u00a0g\)\.$/);
  assert.match(why, /Ksp = 7,9·10⁻⁹/);
  assert.match(ionic, /Pb²⁺ \+ 2 I⁻ → PbI₂↓/);
  const mid = entry(steps, 'g');
  assert.doesNotMatch(mid.ev[0][1], /g\)/);
  assert.doesNotMatch(mid.ev[0][2], /Ksp/);
  // grade b shows no ionic equation beside the molecular one
  assert.equal(entry(steps, 'b').ev[0][3], '');
  assert.ok(deep.bad.includes(TXT.pb));
});

test('heat notes: exothermic neutralisation, endothermic dissolving, the neutral pH when hot, boiling', () => {
  const exo = entry(
    [
      ['hcl', 25],
      ['naoh', 25],
    ],
    'l1',
  );
  assert.ok(
    exo.notes.some((n) => /^Εξώθερμη μεταβολή: η θερμοκρασία ανέβηκε κατά [67],\d °C\.$/.test(n)),
    exo.notes.join(' / '),
  );
  const endo = entry(
    [
      ['water', 50],
      ['nh4no3', 5],
    ],
    'l1',
  );
  assert.ok(
    endo.notes.some((n) => n.startsWith('Ενδόθερμη μεταβολή: η θερμοκρασία έπεσε κατά ')),
    endo.notes.join(' / '),
  );
  const hot = entry(
    [
      ['water', 50],
      ['t', 60],
    ],
    'l1',
  );
  assert.ok(
    hot.notes.some((n) => /^Στους 60 °C το ουδέτερο διάλυμα έχει pH 6,\d+/.test(n)),
    hot.notes.join(' / '),
  );
  const warm = entry(
    [
      ['water', 50],
      ['t', 31.73],
    ],
    'l1',
  );
  assert.ok(
    warm.notes.some((n) => n.startsWith('Στους 31,7 °C το ουδέτερο')),
    'the temperature as the meter shows it: ' + warm.notes.join(' / '),
  );
  assert.ok(
    !entry(
      [
        ['water', 50],
        ['t', 60],
      ],
      'b',
    ).notes.some((n) => /ουδέτερο/.test(n)),
    'no pH note where pH is not shown',
  );
  const boil = entry(
    [
      ['water', 50],
      ['t', 100],
      ['naohs', 2],
    ],
    'l1',
  );
  assert.ok(boil.notes.includes(TXT.boil), boil.notes.join(' / '));
  assert.ok(!hot.notes.includes(TXT.boil));
});

test("the heat note gives the rise the thermometer shows, or says that mixing hid the reaction's heat", () => {
  const shown = (t) => Math.round(t * 10) / 10;
  for (const [steps, hidden] of [
    [
      [
        ['hcl', 25],
        ['naoh', 25],
      ],
      false,
    ],
    [
      [
        ['hcl', 25],
        ['t', 28.8],
        ['naoh', 10],
      ],
      false,
    ],
    [
      [
        ['hcl', 40],
        ['t', 45],
        ['naoh', 10],
      ],
      true,
    ],
    [
      [
        ['water', 50],
        ['nh4no3', 5],
      ],
      false,
    ],
  ]) {
    const { res, before } = run(steps);
    const e = entry(steps, 'l1');
    const note = e.notes.find((n) => /θερμ/.test(n) && /μεταβολή/.test(n));
    const seen = Math.abs(shown(res.st.t) - shown(before.t));
    if (hidden) {
      assert.ok(Math.sign(res.st.t - before.t) !== Math.sign(res.rep.dT), 'the mixing hides the heat in this case');
      assert.match(
        note,
        /^Εξώθερμη μεταβολή: η αντίδραση ελευθέρωσε θερμότητα που μόνη της θα ανέβαζε τη θερμοκρασία κατά \d+,\d °C, αλλά η ανάμειξη/,
      );
    } else {
      const x = note.match(/κατά (\d+,\d|\d+) °C\.$/)[1];
      assert.equal(
        Number(x.replace(',', '.')),
        Math.round(seen * 10) / 10,
        note + ` (meter ${shown(before.t)} → ${shown(res.st.t)})`,
      );
    }
  }
});

test('model limits carry their prefix; gases carry their safety notes', () => {
  const hal = entry(
    [
      ['cl2', 50],
      ['naoh', 10],
    ],
    'l3',
  );
  assert.ok(
    hal.notes.some((n) => n.startsWith(TXT.limit + 'Τα αλογόνα αντιδρούν με τις βάσεις')),
    hal.notes.join(' / '),
  );
  const so2 = entry(
    [
      ['na2so3', 25],
      ['hcl', 50],
    ],
    'l3',
  );
  assert.ok(so2.bad.includes(TXT.so2), JSON.stringify(so2.bad));
  const h2 = entry(
    [
      ['hcl', 50],
      ['mZn', 1],
    ],
    'l3',
  );
  assert.ok(h2.bad.includes(TXT.h2), JSON.stringify(h2.bad));
  assert.match(h2.ev[0][1], /ψευδάργυρος διαλύεται στο οξύ και ελευθερώνεται υδρογόνο/);
  const na = entry(
    [
      ['water', 50],
      ['mNa', 0.1],
    ],
    'l3',
  );
  assert.ok(na.bad.includes(TXT.na));
  assert.match(na.ev[0][2], /^Το νερό τραβά ηλεκτρόνια πιο δυνατά: E° = −0,83 V σε βασικό διάλυμα, έναντι −2,71 V/);
});

test('when nothing reacts the entry says why', () => {
  const cases = [
    [
      [
        ['hcl', 50],
        ['mCu', 1],
      ],
      /^Ο χαλκός δεν αντιδρά/,
    ],
    [
      [
        ['water', 50],
        ['mMg', 1],
      ],
      /αντιδρά με το νερό τόσο αργά/,
    ],
    [
      [
        ['nacl', 25],
        ['water', 25],
      ],
      /^Αραίωση: οι συγκεντρώσεις μικραίνουν\.$/,
    ],
    [
      [
        ['water', 25],
        ['water', 25],
      ],
      /^Μόνο νερό στο ποτήρι/,
    ],
    [[['nacls', 1]], /^Στεγνό στερεό στο ποτήρι\. Ρίξε κάποιο υγρό για να αντιδράσει\.$/],
  ];
  for (const [steps, re] of cases) {
    const e = entry(steps, 'l1');
    assert.equal(e.ev.length, 0, JSON.stringify(steps));
    assert.match(e.txt, re, JSON.stringify(steps));
  }
});

test('complexes and gases are named at the top depth', () => {
  const blue = entry(
    [
      ['cuso4', 10],
      ['nh3', 50],
    ],
    'l3',
  );
  assert.ok(
    blue.ev.some(([, what, why]) => /σύμπλοκο/.test(what + why)),
    JSON.stringify(blue.ev),
  );
  const fizz = entry(
    [
      ['hac', 50],
      ['nahco3', 2],
    ],
    'l3',
  );
  assert.ok(
    fizz.ev.some(([, what]) => /διοξείδιο του άνθρακα/.test(what)),
    JSON.stringify(fizz.ev),
  );
});

test('the activity caveat of very concentrated solutions is left out at depth 1 only', () => {
  // 4 M nitric acid with sodium hydroxide pellets: ionic strength above 1.5
  const steps = [
    ['hno3', 50],
    ['naohs', 5],
  ];
  const dense = (g) => entry(steps, g).notes.filter((n) => n.startsWith(TXT.limit) && /ενεργότητ/.test(n));
  assert.equal(dense('l3').length, 1);
  assert.equal(dense('l1').length, 0);
  assert.equal(dense('b').length, 1);
});

test('a solid turning into another is no dissolving, and peroxide is its own oxidant and reductant', () => {
  const black = entry(
    [
      ['cuso4', 25],
      ['naoh', 25],
      ['t', 75],
    ],
    'l3',
  );
  assert.equal(black.ev[0][1], 'Το ίζημα Cu(OH)₂ μετατρέπεται σε μαύρο CuO.');
  assert.match(black.ev[0][2], /θέρμανση/);
  const fizz = entry(
    [
      ['h2o2', 20],
      ['mno2', 0.5],
    ],
    'l3',
  );
  assert.match(fizz.ev[0][1], /διασπάται/);
  assert.match(
    fizz.ev[0][2],
    /ταυτόχρονα οξειδωτικό \(E° = 1,78 V\) και αναγωγικό \(E° = 0,7 V\).*Καταλύτης είναι το MnO₂\.$/,
  );
});

test('a poured solid that stays undissolved is said to stay at the bottom, not to dissolve', () => {
  for (const [steps, grade] of [
    [
      [
        ['water', 50],
        ['caco3', 1],
      ],
      'l1',
    ],
    [
      [
        ['nacl', 50],
        ['caco3', 1],
      ],
      'g',
    ],
  ]) {
    const e = entry(steps, grade);
    assert.equal(e.ev.length, 0);
    assert.equal(e.txt, TXT.insoluble);
    assert.doesNotMatch(e.txt, /διαλυμένα/);
  }
  // a made solid that is insoluble gets the same sentence
  const made = V.make('Ag', 'Cl', 0.1);
  let st = V.pour(V.empty(), [V.portion(R('water'), 50)]).st;
  const res = V.pour(st, [V.portion(made, 1)]);
  const e = buildEntry(V, { title: 't', res, r: made, before: st, cfg: CFG.l1, grade: 'l1' });
  assert.equal(e.txt, TXT.insoluble);
  // a soluble salt in water still dissolves with its own explanation, and mixing two solutions keeps the old sentence
  assert.notEqual(
    entry(
      [
        ['water', 50],
        ['nacls', 1],
      ],
      'l1',
    ).txt,
    TXT.insoluble,
  );
  assert.equal(
    entry(
      [
        ['nacl', 25],
        ['kbr', 25],
      ],
      'l1',
    ).txt,
    TXT.none,
  );
});

test('one reaction is written once in an entry, even when two events of the engine give it', () => {
  // lead iodide and sodium, then a little lye: the lead hydroxide both dissolves in part and forms the complex
  const e = entry(
    [
      ['pbno3', 25],
      ['ki', 25],
      ['mNa', 0.1],
      ['naoh', 5],
    ],
    'l1',
  );
  const eqs = e.ev.map((r) => r[0]).filter(Boolean);
  assert.ok(eqs.length >= 2, JSON.stringify(e.ev));
  assert.equal(new Set(eqs).size, eqs.length, eqs.join(' | '));
});

test("an indicator that changes colour is said to, in its colour words and at the grade's depth", () => {
  const cases = [
    [
      [
        ['hcl', 25],
        ['ph', 3],
        ['naoh', 25],
        ['naoh', 1],
      ],
      'b',
      'Ο δείκτης (φαινολοφθαλεΐνη) άλλαξε χρώμα: το διάλυμα από άχρωμο έγινε φούξια.',
    ],
    [
      [
        ['hcl', 25],
        ['ph', 3],
        ['naoh', 25],
        ['naoh', 1],
      ],
      'l1',
      'Ο δείκτης (φαινολοφθαλεΐνη) άλλαξε χρώμα: το διάλυμα από άχρωμο έγινε φούξια. Τώρα το διάλυμα είναι βασικό (pH 12,1).',
    ],
    [
      [
        ['water', 25],
        ['li', 3],
        ['hcl', 1],
      ],
      'g',
      'Ο δείκτης (ηλιοτρόπιο) άλλαξε χρώμα: το διάλυμα από μοβ έγινε κόκκινο. Τώρα το διάλυμα είναι όξινο (pH 1,4).',
    ],
  ];
  for (const [steps, grade, want] of cases) {
    const e = entry(steps, grade);
    assert.equal(e.txt, want, grade);
    assert.deepEqual(e.ev, []);
  }
  // Beside a reaction it is a note; an indicator that keeps its colour says nothing.
  const both = entry(
    [
      ['hcl', 25],
      ['ph', 3],
      ['naoh', 30],
    ],
    'l1',
  );
  assert.ok(
    both.ev.length && both.notes.some((n) => n.startsWith('Ο δείκτης (φαινολοφθαλεΐνη) άλλαξε χρώμα')),
    both.notes.join(' / '),
  );
  const same = entry(
    [
      ['hcl', 25],
      ['ph', 3],
      ['water', 10],
    ],
    'l1',
  );
  assert.ok(!/δείκτης/.test(same.txt + same.notes.join(' ')), same.txt);
});

test('copper that does not react is compared with the metal ions of the solution only when there are some', () => {
  assert.equal(
    entry(
      [
        ['hcl', 25],
        ['mCu', 1],
      ],
      'l1',
    ).txt,
    'Ο χαλκός δεν αντιδρά: είναι λιγότερο δραστικός από το υδρογόνο.',
  );
  assert.equal(
    entry(
      [
        ['znso4', 25],
        ['mCu', 1],
      ],
      'l1',
    ).txt,
    'Ο χαλκός δεν αντιδρά: είναι λιγότερο δραστικός από το υδρογόνο και από τα μεταλλικά ιόντα του διαλύματος.',
  );
});

test('explanations name the species as the equation beside them writes them', () => {
  const row = (steps, grade, pick = (ev) => ev[0]) => pick(entry(steps, grade).ev);
  const cases = [
    // [steps, grade, part of the what, part of the why]
    [
      [
        ['hcl', 25],
        ['mZn', 1],
      ],
      'l3',
      'Ο ψευδάργυρος διαλύεται στο οξύ',
      'Το ζεύγος H⁺/H₂ (E° = 0 V) έχει μεγαλύτερο δυναμικό από το Zn²⁺/Zn',
    ],
    [
      [
        ['water', 50],
        ['mNa', 0.2],
      ],
      'l3',
      'Το νάτριο αντιδρά με το νερό και ελευθερώνεται υδρογόνο.',
      'για το Na⁺/Na.',
    ],
    [
      [
        ['k2cr2o7', 20],
        ['h2so4', 10],
        ['na2so3', 10],
      ],
      'l3',
      'το Cr₂O₇²⁻ ανάγεται σε Cr³⁺ και το SO₂ οξειδώνεται σε SO₄²⁻',
      'Το ζεύγος Cr₂O₇²⁻/Cr³⁺',
    ],
    [
      [
        ['hcl', 25],
        ['naoh', 25],
      ],
      'l3',
      'Εξουδετέρωση.',
      'Το H₃O⁺ δίνει πρωτόνιο στο OH⁻.',
    ],
  ];
  for (const [steps, grade, what, why] of cases) {
    const [eq, w, y, ionic] = row(steps, grade);
    assert.ok(w.includes(what), `${w} ← ${what}`);
    assert.ok(y.includes(why), `${y} ← ${why}`);
    // Every species the why names as an ion stands in the ionic equation too.
    for (const ion of y.match(/[A-Z][A-Za-z₀-₉]*[⁺⁻]+/g) || []) {
      assert.ok((ionic || eq).includes(ion.replace(/^(.*?)([²³]?[⁺⁻])$/, '$1')), `${ion} in ${ionic || eq}`);
    }
  }
});

test('a gas that only leaves the solution is told in words, without an equation "NH₃ → NH₃↑"', () => {
  const e = entry(
    [
      ['water', 20],
      ['nh4no3', 5],
      ['naoh', 20],
      ['t', 100],
    ],
    'l3',
  );
  const gas = e.ev.find((r) => /αμμωνία/.test(r[1]));
  assert.ok(gas, JSON.stringify(e.ev));
  assert.deepEqual([gas[0], gas[3]], ['', '']);
});
