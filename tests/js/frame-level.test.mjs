import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Level } from '../../page/frame/level.js';
import { Bench } from '../../page/frame/bench.js';
import { BENCH_IDS } from '../../page/frame/grades.js';

test('parseHash accepts only the five grades and lower-case bench names', () => {
  const cases = [
    ['#/l3/thermo', ['l3', 'thermo']],
    ['#/l2/atomo', ['l2', 'organiki']], // l2 has no atom bench: its first bench
    ['#/b', ['b', 'potiri']],
    ['#/g/fylla', ['g', 'fylla']],
    ['#/l1/nosuch', ['l1', 'potiri']],
    ['#/l3/Thermo', null],
    ['#/l4/potiri', null],
    ['#/G/potiri', null],
    ['#/l3/', null],
    ['#/l3/thermo/x', null],
    ['/l3/thermo', null],
    ['#thermo', null],
    ['#/l3/therm0', null],
    ['', null],
    [undefined, null],
    [null, null],
  ];
  for (const [text, want] of cases) assert.deepEqual(Level.parseHash(text), want, String(text));
});

test('Level.set runs every listener in order, also for the current grade, and ignores unknown ids', () => {
  const calls = [];
  const a = () => calls.push('a:' + Level.id);
  const b = () => calls.push('b:' + Level.c.n);
  Level.fn.push(a, b);
  try {
    Level.set('l1');
    Level.set('l1');
    Level.set('x');
    Level.set('toString'); // not an own key of the table
    assert.deepEqual(calls, ['a:l1', 'b:Α΄ Λυκείου', 'a:l1', 'b:Α΄ Λυκείου']);
    assert.equal(Level.id, 'l1');
  } finally {
    Level.fn.splice(Level.fn.indexOf(a), 2);
  }
});

test('the grade table holds what the benches and the shelf rely on', () => {
  assert.deepEqual(Object.keys(Level.CFG), ['b', 'g', 'l1', 'l2', 'l3']);
  const { b, g } = Level.CFG;
  assert.equal(new Set(b.ids).size, b.ids.length, 'no reagent twice in b');
  assert.equal(new Set(g.ids).size, g.ids.length, 'no reagent twice in g');
  for (const id of ['hcl', 'naoh', 'pbno3', 'ki', 'znso4', 'mMg', 'mFe', 'mCu', 'caco3', 'ph', 'li', 'bt', 'mo']) {
    assert.ok(g.ids.includes(id), id);
  }
  // One reagent heads both lists and is the third bath of b.
  assert.equal(b.ids[0], g.ids[0]);
  assert.equal(b.baths[2], b.ids[0]);
  assert.equal(b.baths[0], 'h2so4');
  for (const [id, c] of Object.entries(Level.CFG)) {
    for (const bench of c.bench) assert.ok(BENCH_IDS.includes(bench), `${id}: ${bench}`);
    assert.ok(c.bench.length >= 5, id);
    assert.equal(c.bench.at(-1), 'fylla', id);
  }
  // Titles that recur are the same text wherever they stand.
  assert.equal(b.ideas[1], g.ideas[1]);
  assert.equal(g.ideas[0], Level.CFG.l1.ideas[1]);
  assert.equal(g.ideas[3], Level.CFG.l2.ideas[3]);
  assert.equal(Level.CFG.l3.ideas, null);
});

test('Bench reads null and ignores a set until a bench interface exists, then goes through it', () => {
  const saved = globalThis.window;
  globalThis.window = {};
  try {
    for (const id of BENCH_IDS.filter((b) => b !== 'fylla')) {
      assert.equal(Bench.get(id), null, id);
      Bench.set(id, { x: 1 });
    }
    const seen = [];
    globalThis.window.Lab = { get: () => ({ s: [1] }), set: (r) => seen.push(['Lab', r]) };
    globalThis.window.ElUI = {
      getG: () => 'G',
      setG: (r) => seen.push(['G', r]),
      getY: () => 'Y',
      setY: (r) => seen.push(['Y', r]),
    };
    assert.deepEqual(Bench.get('potiri'), { s: [1] });
    assert.equal(Bench.get('mpataria'), 'G');
    assert.equal(Bench.get('ilektrolysi'), 'Y');
    Bench.set('potiri', 1);
    Bench.set('mpataria', 2);
    Bench.set('ilektrolysi', 3);
    assert.deepEqual(seen, [
      ['Lab', 1],
      ['G', 2],
      ['Y', 3],
    ]);

    let kafsi = { id: 'ch4', air: 1 };
    Bench.reg(
      'kafsi',
      () => kafsi,
      (r) => {
        kafsi = r;
      },
    );
    Bench.set('kafsi', { id: 'c3h8', air: 0.5 });
    assert.deepEqual(Bench.get('kafsi'), { id: 'c3h8', air: 0.5 });
  } finally {
    globalThis.window = saved;
  }
  for (const bad of ['fylla', 'nosuch', 'toString']) {
    assert.throws(() => Bench.get(bad), /no bench/, bad);
    assert.throws(() => Bench.set(bad, {}), /no bench/, bad);
  }
});
