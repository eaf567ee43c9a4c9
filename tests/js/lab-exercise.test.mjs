import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  newTitration,
  markTitration,
  titrationSolution,
  pickIon,
  firstDifference,
  EXS,
} from '../../page/beaker/lab/exercise.js';

const seq = (...xs) => {
  let i = 0;
  return () => xs[i++ % xs.length];
};

test('the hidden concentration spans 0.25 to 0.95 mol/L in steps of 0.005', () => {
  assert.equal(newTitration(seq(0, 0)).C, 0.25);
  assert.equal(newTitration(seq(0, 0.999999)).C, 0.95);
  assert.equal(newTitration(seq(0, 0.5)).C, 0.6);
  // Every draw in [0, 1) on a fine grid: the values met are exactly the 141 steps, ends included.
  const seen = new Set();
  for (let k = 0; k < 2000; k++) seen.add(newTitration(seq(0, k / 2000)).C);
  const steps = Array.from({ length: 141 }, (_, i) => (50 + i) / 200);
  assert.deepEqual(
    [...seen].sort((a, b) => a - b),
    steps,
  );
});

test('a new exercise avoids the previous kind of sample', () => {
  for (let p = 0; p < EXS.length; p++) {
    for (const r of [0, 0.34, 0.67, 0.99]) assert.notEqual(newTitration(seq(r, 0.5), p).i, p);
  }
});

test('answers within 2 % are right, within 10 % near, else far; a non-number uses no try', () => {
  const C = 0.5;
  const cases = [
    ['0,5', 'ok'],
    ['0.51', 'ok'],
    ['0,49', 'ok'],
    ['0,509', 'ok'],
    ['0,511', 'near'],
    ['0,45', 'near'],
    ['0,55', 'near'],
    ['0,449', 'far'],
    ['0,6', 'far'],
    ['5', 'far'],
    ['', 'bad'],
    ['μισό', 'bad'],
    ['0', 'bad'],
    ['-0,5', 'bad'],
  ];
  for (const [t, want] of cases) assert.equal(markTitration(C, t), want, t);
});

test('the worked solution ends on the hidden concentration and uses the end-point volume', () => {
  const lines = titrationSolution({ e: EXS[0], C: 0.455 }, 1);
  assert.match(lines.at(-1), /0,455 mol\/L/);
  assert.ok(
    lines.some((l) => l.includes('9,1 mL')),
    lines.join('\n'),
  );
  const am = titrationSolution({ e: EXS[2], C: 0.3 }, 1);
  assert.ok(am.some((l) => l.includes('6 mL')) && am.at(-1).includes('0,3 mol/L'));
});

test('the unknown ion is never the last answer when another is possible', () => {
  const pool = ['Cu', 'Fe3', 'Zn'];
  for (const r of [0, 0.5, 0.99]) assert.notEqual(pickIon(pool, 'Cu', seq(r)), 'Cu');
  assert.equal(pickIon(['Cl'], 'Cl', seq(0.3)), 'Cl');
});

test('the hint names the first test whose observations differ', () => {
  const ans = [
    { n: 'Λίγο NaOH', o: 'γαλάζιο ίζημα' },
    { n: 'Περίσσεια NH₃', o: 'βαθύ μπλε διάλυμα' },
  ];
  const same = [
    { n: 'Λίγο NaOH', o: 'γαλάζιο ίζημα' },
    { n: 'Περίσσεια NH₃', o: 'το ίζημα μένει' },
  ];
  assert.deepEqual(firstDifference(ans, same), {
    n: 'Περίσσεια NH₃',
    ans: 'βαθύ μπλε διάλυμα',
    pick: 'το ίζημα μένει',
  });
  assert.equal(firstDifference(ans, ans), null);
});
