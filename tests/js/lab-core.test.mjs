import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Vintrix } from '../../page/beaker/vintrix.js';
import { Ident } from '../../page/beaker/ident.js';
import { CFG } from '../../page/frame/grades.js';
import { createCore } from '../../page/beaker/lab/core.js';

const SOLVER = { load() {} };
const bench = (grade = 'l3', V = Vintrix, solver = SOLVER) =>
  createCore({ V, I: Ident, cfg: () => CFG[grade], grade: () => grade, rand: () => 0.5, solver: () => solver });
const R = (id) => Vintrix.SHELF.find((r) => r.id === id);

test('the solver link is offered for one reaction of exactly the poured substances, where the grade solves reactions', () => {
  const c = bench('l1');
  c.pour(R('hcl'), 25);
  c.pour(R('naoh'), 10);
  const lz = c.b.log[0].lz;
  assert.equal(lz.t, 'HCl + NaOH → NaCl + H2O');
  assert.deepEqual(
    lz.P.map((p) => [p.f, p.kind, p.a]),
    [
      ['HCl', 'l', 25],
      ['NaOH', 'l', 10],
    ],
  );

  const cases = [
    // water poured as well is no reactant of its own
    [
      'l1',
      [
        ['water', 10],
        ['agno3', 10],
        ['nacl', 10],
      ],
      true,
    ],
    // a grade whose solver has no reaction mode
    [
      'g',
      [
        ['hcl', 25],
        ['naoh', 10],
      ],
      false,
    ],
    // the same substance poured as a solution and as a solid
    [
      'l1',
      [
        ['nacl', 10],
        ['agno3', 10],
        ['nacls', 1],
      ],
      false,
    ],
    // a third substance that takes no part
    [
      'l1',
      [
        ['kbr', 10],
        ['hcl', 25],
        ['naoh', 10],
      ],
      false,
    ],
  ];
  for (const [g, steps, offered] of cases) {
    const b = bench(g);
    for (const [id, a] of steps) assert.ok(b.pour(R(id), a), id);
    assert.equal(!!b.b.log[0].lz, offered, JSON.stringify(steps));
  }
  const none = bench('l1', Vintrix, null);
  none.pour(R('hcl'), 25);
  none.pour(R('naoh'), 10);
  assert.equal(none.b.log[0].lz, null, 'no link without the solver');
});

test('a refused step changes nothing; the undo stack keeps the 60 newest', () => {
  let fail = false;
  const V = {
    ...Vintrix,
    pour: (st, p) => {
      const r = Vintrix.pour(st, p);
      return fail ? { ...r, rep: { ...r.rep, ok: false } } : r;
    },
  };
  const c = bench('l1', V);
  assert.ok(c.pour(R('nacl'), 10));
  const was = JSON.stringify([c.b.st, c.b.log, c.b.tr, c.b.hist.length]);
  fail = true;
  assert.equal(c.pour(R('agno3'), 10), false);
  assert.equal(c.b.msg.err, true);
  assert.equal(JSON.stringify([c.b.st, c.b.log, c.b.tr, c.b.hist.length]), was);
  fail = false;
  for (let i = 0; i < 70; i++) c.pour(R('water'), 1);
  assert.equal(c.b.hist.length, 60);
  assert.ok(Math.abs(c.b.hist[0][0].V - 0.02) < 1e-9, 'the oldest kept is the beaker after the 11th pour');
});

test('burette drops are recomputed from the run base, and a run is one undo step', () => {
  const c = bench('l3');
  c.pour(R('hcl'), 10);
  c.pour(R('water'), 25);
  const base = c.b.st;
  c.openBurette(R('naoh'));
  for (const v of [0.05, 0.05, 0.05, 0.5, 5]) c.drip(v);
  const t = c.b.tit;
  assert.equal(t.V, 5.65);
  assert.deepEqual(t.pts.map((p) => p[0]).slice(0, 6), [0, 0.05, 0.1, 0.15, 0.4, 0.65]);
  // the beaker equals one pour of the whole volume onto the base
  const once = Vintrix.pour(base, [Vintrix.portion(R('naoh'), 5.65)]).st;
  assert.ok(Math.abs(once.eq.pH - c.b.st.eq.pH) < 1e-9);
  assert.deepEqual(c.get(), {
    s: [
      ['hcl', 10],
      ['water', 25],
      ['naoh', 5.65],
    ],
  });
  assert.equal(c.b.log.length, 3);
  c.undo();
  assert.deepEqual(c.get(), {
    s: [
      ['hcl', 10],
      ['water', 25],
    ],
  });
  assert.equal(c.b.tit.V, 0);
});

test('grade changes choose an allowed tab and end the exercise and burette the grade lacks', () => {
  let g = 'l3';
  const c = createCore({ V: Vintrix, I: Ident, cfg: () => CFG[g], grade: () => g, rand: () => 0.5 });
  c.level();
  assert.equal(c.b.tab, 'ab');
  assert.notEqual(c.b.pick.id, 'water');
  c.chooseTab('ox');
  c.startIon('cat');
  c.openBurette(R('hcl'));
  assert.ok(c.b.ex && c.b.burOpen);
  g = 'l1';
  c.level();
  assert.equal(c.b.tab, 'ab', 'l1 has no oxidant tab');
  assert.ok(c.b.ex, 'l1 has the ion exercise too');
  assert.equal(c.b.burOpen, false, 'l1 has no burette');
  g = 'b';
  c.level();
  assert.equal(c.b.ex, null, 'b has no exercise');
  assert.ok(CFG.b.ids.includes(c.b.pick.id) && c.b.pick.id !== 'water');
});

test('replay takes reagents from the sharing layer when there is one, and made ones keep their text', () => {
  const asked = [];
  const c = createCore({
    V: Vintrix,
    I: Ident,
    cfg: () => CFG.l1,
    grade: () => 'l1',
    reag: (id) => {
      asked.push(id);
      return id === 'Cu/SO4/0.5' ? Vintrix.make('Cu', 'SO4', 0.5) : null;
    },
  });
  c.set({
    s: [['water', 20], ['Cu/SO4/0.5', 10], ['Zn/Cl/0.1', 5], ['Fe3/I/0.1', 5], ['bogus', 5], ['water', -3], 'junk'],
  });
  assert.deepEqual(asked, ['water', 'Cu/SO4/0.5', 'Zn/Cl/0.1', 'Fe3/I/0.1', 'bogus']);
  // the pair that cannot be made, the unknown id and the bad amount are skipped
  assert.deepEqual(c.get(), {
    s: [
      ['water', 20],
      ['Cu/SO4/0.5', 10],
      ['Zn/Cl/0.1', 5],
    ],
  });
  assert.ok(Math.abs(c.b.st.V - 0.035) < 1e-12);
  c.set(null);
  assert.equal(c.get(), null);
});

test('a grade change that ends an exercise takes its hidden sample away; one the grade keeps goes on', () => {
  const cases = [
    // [start grade, exercise, new grade, still running]
    ['l3', 'tit', 'l1', false],
    ['g', 'cat', 'b', false],
    ['l3', 'an', 'l1', true],
  ];
  for (const [from, kind, to, kept] of cases) {
    let grade = from;
    const c = createCore({ V: Vintrix, I: Ident, cfg: () => CFG[grade], grade: () => grade, rand: () => 0.5 });
    if (kind === 'tit') c.startTitration();
    else c.startIon(kind);
    c.pour(R('naoh'), 5);
    const sample = c.b.st;
    grade = to;
    c.level();
    const name = `${kind} ${from}→${to}`;
    assert.equal(!!c.b.ex, kept, name);
    if (kept) {
      assert.equal(c.b.st, sample, name);
      continue;
    }
    // nothing of the exercise is left to share, undo or see
    assert.equal(c.b.st.V, 0, name);
    assert.deepEqual([c.get(), c.b.hist.length, c.b.log.length, c.b.tit], [null, 0, 0, null], name);
  }
});

test('the right ion lists the equations of what its tests show: no dissolving of a precipitate that stays', () => {
  const eqsOf = (ion, tests = ['naoh', 'nh3', 'hcl', 'na2so4']) => {
    const c = bench('l1');
    const x = c.startIon('cat');
    x.ans = ion;
    c.b.st = Ident.sample('cat', ion);
    for (const id of tests) {
      c.pour(R(id), 3);
      c.b.st = Ident.sample('cat', ion);
    }
    const a = c.answerIon(ion);
    assert.ok(a.ok, ion);
    return a.eqs;
  };
  // aluminium hydroxide stays in excess ammonia (the test says so), while excess hydroxide dissolves it
  const al = eqsOf('Al');
  assert.ok(
    al.some((e) => /Al\(OH\)₃\(s\) \+ OH⁻ → Al\(OH\)₄⁻/.test(e)),
    al.join(' | '),
  );
  assert.ok(!al.some((e) => /NH₃.*→.*Al\(OH\)₄⁻/.test(e)), al.join(' | '));
  // zinc hydroxide does dissolve in excess ammonia, and that equation stays listed
  const zn = eqsOf('Zn');
  assert.ok(
    zn.some((e) => /Zn\(OH\)₂\(s\).*NH₃.*→/.test(e)),
    zn.join(' | '),
  );
  // one reaction is listed once, whatever order its terms came in
  const sides = (e) =>
    e
      .split(' → ')
      .map((h) => h.split(' + ').sort().join(' + '))
      .join(' → ');
  for (const ion of ['Zn', 'Cu', 'Ag', 'Pb']) {
    const eqs = eqsOf(ion);
    assert.equal(new Set(eqs.map(sides)).size, eqs.length, eqs.join(' | '));
  }
  // Only the reagents the student poured: no ammonia reaction when no ammonia was poured.
  const noNH3 = eqsOf('Cu', ['naoh']);
  assert.ok(noNH3.length && !noNH3.some((e) => /NH/.test(e)), noNH3.join(' | '));
  assert.ok(eqsOf('Cu', ['nh3']).some((e) => /Cu\(NH₃\)₄²⁺/.test(e)));
  assert.ok(!eqsOf('NH4', ['naoh']).some((e) => /θέρμανση/.test(e)), 'no heating, no heating equation');
  assert.match(eqsOf('Cu', [])[0], /^Δεν έκανες καμία δοκιμή/);
});

test('a solid poured from the shelf is called a solid, not a precipitate, when acid dissolves it', () => {
  const c = bench('l1');
  c.pour(R('water'), 25);
  c.pour(R('caco3'), 1);
  c.pour(R('hcl'), 25);
  const what = c.b.log[0].ev.map((r) => r[1]);
  assert.ok(what.includes('Το στερεό CaCO₃ διαλύεται.'), what.join(' | '));
  // a precipitate made in the beaker keeps its name when it dissolves again
  const p = bench('l1');
  p.pour(R('cuso4'), 10);
  p.pour(R('nh3'), 5);
  p.pour(R('nh3'), 50);
  assert.ok(
    p.b.log[0].ev.some((r) => /^Το ίζημα Cu\(OH\)₂ διαλύεται/.test(r[1])),
    JSON.stringify(p.b.log[0].ev),
  );
});

test('the burette tap advances only by steps: 0.25 mL each while open, and it closes itself when the beaker is full', () => {
  const c = bench('l3');
  c.pour(R('hcl'), 10);
  c.openBurette(R('naoh'));
  assert.equal(c.step(), false, 'a closed tap lets nothing through');
  assert.equal(c.b.tit.V, 0);
  c.startRun();
  for (let i = 0; i < 4; i++) assert.equal(c.step(), true);
  assert.equal(c.b.tit.V, 1);
  c.stopRun();
  assert.equal(c.step(), false);
  assert.equal(c.b.tit.V, 1);

  const full = bench('l3');
  full.pour(R('water'), 50);
  for (let i = 0; i < 3; i++) full.pour(R('water'), 50);
  full.pour(R('water'), 49);
  full.openBurette(R('naoh'));
  full.startRun();
  let steps = 0;
  while (full.step()) steps++;
  assert.equal(steps, 4, 'four steps fill the last millilitre');
  assert.equal(full.b.tit.V, 1);
  assert.equal(full.b.tit.msg, 'Το ποτήρι γέμισε.');
  assert.equal(full.running(), false);
});

test('the titration set-up names its sample in the genitive and its molarities in mol/L', () => {
  // rand 0.5 picks the second exercise: acetic acid with phenolphthalein
  const c = bench('l3');
  c.startTitration();
  const titles = c.b.log.map((l) => l.title);
  assert.ok(
    titles.some((t) => t.startsWith('Δείγμα οξικού οξέος')),
    titles.join(' | '),
  );
  assert.ok(
    titles.every((t) => !/\u00a0M\b/.test(t)),
    titles.join(' | '),
  );
  c.endExercise();
  c.pour(R('hcl'), 25);
  assert.match(c.b.log[0].title, /^Υδροχλωρικό οξύ \(HCl\) 1\u00a0mol\/L, 25 mL$/);
});
