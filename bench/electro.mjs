// Speed of the electrochemistry benches' runs, each done in one click: a discharge of 400 steps and
// a 1-hour electrolysis of copper sulfate and of sodium chloride, as ratios to a 50 ms budget.
// Prints figures only; it never fails on timing.
import { Electro } from '../page/physchem/electro.js';
import { timeIt } from './lib/timing.mjs';

const BUDGET_MS = 50;
const bathOf = (id) => Electro.bath(Electro.BATHS.findIndex((b) => b[0] === id)).st;

const cases = [
  [
    'discharge Zn 1 M | Cu 1 M, 100 h (400 steps)',
    () => Electro.discharge(Electro.half('Zn', 1), Electro.half('Cu', 1), 360000),
    30,
  ],
  [
    'electrolyse CuSO4 0.5 M, graphite, 9 V, 1 h',
    (
      (st) => () =>
        Electro.electrolyse(st, 'C', 9, 3600)
    )(bathOf('cuso4')),
    9,
  ],
  [
    'electrolyse NaCl 0.5 M, graphite, 9 V, 1 h',
    (
      (st) => () =>
        Electro.electrolyse(st, 'C', 9, 3600)
    )(bathOf('nacl')),
    9,
  ],
];

console.log('One run (median), against a ' + BUDGET_MS + ' ms budget per click');
let worst = { ms: 0, name: '' };
for (const [name, fn, n] of cases) {
  const ms = timeIt(fn, n, 3);
  if (ms > worst.ms) worst = { ms, name };
  console.log(ms.toFixed(2).padStart(8) + ' ms  ' + (ms / BUDGET_MS).toFixed(3) + ' of the budget  ' + name);
}
console.log(
  'worst case: ' +
    worst.name +
    ': ' +
    worst.ms.toFixed(2) +
    ' ms = ' +
    (worst.ms / BUDGET_MS).toFixed(3) +
    ' of the ' +
    BUDGET_MS +
    ' ms budget',
);
