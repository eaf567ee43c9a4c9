// Speed of one pour: the median time of the last pour of each suggested experiment, of the
// slowest redox case among a set of redox mixtures, and a burette run through pour (each
// 0.25 mL point is one pour of the whole added volume onto the beaker before the run) against
// the bench's 90 ms drop interval. Prints figures only; it never fails on timing.
import { Vintrix } from '../page/beaker/vintrix.js';
import { median, timeIt } from './lib/timing.mjs';
import { REDOX, prepare, reag } from './lib/worst-cases.mjs';

const DROP_MS = 90;
const TYPICAL_TARGET_MS = 5;
const SLOWEST_TARGET_MS = 50;

const fmt = (ms) => ms.toFixed(2).padStart(7) + ' ms';

const IDEAS = [
  [
    'Χρυσή βροχή: Pb(NO3)2 25 mL + KI 25 mL',
    [
      ['pbno3', 25],
      ['ki', 25],
    ],
  ],
  [
    'CH3COOH 50 mL + NaHCO3 2 g',
    [
      ['hac', 50],
      ['nahco3', 2],
    ],
  ],
  [
    'CuSO4 50 mL + Fe 1 g',
    [
      ['cuso4', 50],
      ['mFe', 1],
    ],
  ],
  [
    'AgNO3 50 mL + Cu 1 g',
    [
      ['agno3', 50],
      ['mCu', 1],
    ],
  ],
  [
    'Βαθύ μπλε: CuSO4 10 mL, NH3 5 mL, NH3 50 mL',
    [
      ['cuso4', 10],
      ['nh3', 5],
      ['nh3', 50],
    ],
  ],
  [
    'Το μοβ που χάνεται: FeSO4, H2SO4, KMnO4 5 mL',
    [
      ['feso4', 25],
      ['h2so4', 25],
      ['kmno4', 5],
    ],
  ],
];

console.log('One pour (median of the last step), target: typical under ' + TYPICAL_TARGET_MS + ' ms');
let worstIdea = 0;
for (const [name, steps] of IDEAS) {
  const { st, p } = prepare(Vintrix, steps);
  const ms = timeIt(() => Vintrix.pour(st, [p]), 60, 10);
  worstIdea = Math.max(worstIdea, ms);
  console.log(fmt(ms) + '  ' + name);
}

console.log('\nRedox pours, target: slowest under ' + SLOWEST_TARGET_MS + ' ms');
let slowest = { ms: 0, name: '' };
for (const [name, steps] of REDOX) {
  const { st, p } = prepare(Vintrix, steps);
  const ms = timeIt(() => Vintrix.pour(st, [p]), 9, 10);
  const steps_ = Vintrix.pour(st, [p]).rep.log.length;
  if (ms > slowest.ms) slowest = { ms, name };
  console.log(fmt(ms) + '  ' + name + ' (' + steps_ + ' redox step' + (steps_ === 1 ? '' : 's') + ')');
}
console.log(
  'slowest redox case: ' +
    slowest.name +
    ': ' +
    slowest.ms.toFixed(2) +
    ' ms (' +
    (slowest.ms / SLOWEST_TARGET_MS).toFixed(2) +
    ' of the target)',
);

// Burette: 20 mL of 0.5 M HCl with 30 mL water and phenolphthalein, titrated with 1 M NaOH.
let base = Vintrix.empty();
for (const [id, a] of [
  ['hcl', 20],
  ['water', 30],
  ['ph', 3],
])
  base = Vintrix.pour(base, [Vintrix.portion(reag(Vintrix, id), a)]).st;
const naoh = reag(Vintrix, 'naoh');
const times = [];
let converged = 0;
for (let i = 1; i <= 200; i++) {
  const v = Math.round(i * 0.25 * 1000) / 1000;
  const t0 = performance.now();
  const res = Vintrix.pour(base, [Vintrix.portion(naoh, v)]);
  times.push(performance.now() - t0);
  if (res.rep && res.rep.ok) converged++;
}
const med = median(times);
const max = Math.max(...times);
console.log('\nBurette through pour: 200 points of 0.25 mL (HCl 0.5 M 20 mL + water 30 mL, NaOH 1 M)');
console.log(
  'median ' + med.toFixed(2) + ' ms, slowest ' + max.toFixed(2) + ' ms per point; ' + converged + '/200 converged',
);
console.log(
  'ratio to the ' +
    DROP_MS +
    ' ms drop interval: median ' +
    (med / DROP_MS).toFixed(4) +
    ', slowest ' +
    (max / DROP_MS).toFixed(4),
);
console.log(
  'slowest suggested experiment: ' +
    worstIdea.toFixed(2) +
    ' ms (' +
    (worstIdea / TYPICAL_TARGET_MS).toFixed(2) +
    ' of the typical target)',
);
