// Speed of one pour: the median time of the last pour of each suggested experiment, of the
// slowest redox case among a set of redox mixtures, and a burette run through pour (each
// 0.25 mL point is one pour of the whole added volume onto the beaker before the run) against
// the bench's 90 ms drop interval. Prints figures only; it never fails on timing.
import { Vintrix } from '../page/beaker/vintrix.js';
import { median, timeIt } from './lib/timing.mjs';

const DROP_MS = 90;
const TYPICAL_TARGET_MS = 5;
const SLOWEST_TARGET_MS = 50;

const reag = (id) => {
  const r = Vintrix.SHELF.find((x) => x.id === id);
  if (!r) throw new Error('no reagent ' + id);
  return r;
};

/** The beaker after all steps but the last, and the last portion. */
function prepare(steps) {
  let st = Vintrix.empty();
  for (const [id, a] of steps.slice(0, -1)) st = Vintrix.pour(st, [Vintrix.portion(reag(id), a)]).st;
  const [id, a] = steps[steps.length - 1];
  return { st, p: Vintrix.portion(reag(id), a) };
}


const fmt = (ms) => ms.toFixed(2).padStart(7) + ' ms';

const IDEAS = [
  ['Χρυσή βροχή: Pb(NO3)2 25 mL + KI 25 mL', [['pbno3', 25], ['ki', 25]]],
  ['CH3COOH 50 mL + NaHCO3 2 g', [['hac', 50], ['nahco3', 2]]],
  ['CuSO4 50 mL + Fe 1 g', [['cuso4', 50], ['mFe', 1]]],
  ['AgNO3 50 mL + Cu 1 g', [['agno3', 50], ['mCu', 1]]],
  ['Βαθύ μπλε: CuSO4 10 mL, NH3 5 mL, NH3 50 mL', [['cuso4', 10], ['nh3', 5], ['nh3', 50]]],
  ['Το μοβ που χάνεται: FeSO4, H2SO4, KMnO4 5 mL', [['feso4', 25], ['h2so4', 25], ['kmno4', 5]]],
];

const REDOX = [
  ['Zn 1 g in HCl 50 mL', [['hcl', 50], ['mZn', 1]]],
  ['Na 0.5 g in HCl 10 mL (acid, then water)', [['hcl', 10], ['mNa', 0.5]]],
  ['Al 0.5 g in NaOH 50 mL', [['naoh', 50], ['mAl', 0.5]]],
  ['Cu 0.5 g in HNO3 50 mL', [['hno3', 50], ['mCu', 0.5]]],
  ['Fe3+ 20 mL + KI 20 mL (bisection)', [['fecl3', 20], ['ki', 20]]],
  ['Cu2+ 10 mL + KI 30 mL (CuI and iodine)', [['cuso4', 10], ['ki', 30]]],
  ['KMnO4 + NaOH + H2O2 (MnO2, then decomposition)', [['kmno4', 10], ['naoh', 5], ['h2o2', 2]]],
  ['K2Cr2O7 + H2SO4 + Na2SO3', [['k2cr2o7', 10], ['h2so4', 10], ['na2so3', 10]]],
  ['FeSO4 + NaOH + H2O2 (iron(II) hydroxide oxidised)', [['feso4', 20], ['naoh', 5], ['h2o2', 1]]],
  ['Na 0.5 g into CuSO4 50 mL', [['cuso4', 50], ['mNa', 0.5]]],
  ['Fe 1 g into FeCl3 10 mL', [['fecl3', 10], ['mFe', 1]]],
  ['Mg 0.5 g into CH3COOH 50 mL', [['hac', 50], ['mMg', 0.5]]],
  ['Cu 1 g into FeCl3 20 mL', [['fecl3', 20], ['mCu', 1]]],
  ['KMnO4 10 mL + KI 10 mL + H2SO4 10 mL', [['ki', 10], ['h2so4', 10], ['kmno4', 10]]],
  ['Br2 water 20 mL + FeSO4 20 mL', [['feso4', 20], ['br2', 20]]],
  ['K2Cr2O7 10 mL + HCl 10 mL + KI 20 mL', [['k2cr2o7', 10], ['hcl', 10], ['ki', 20]]],
  ['iodine solution 20 mL + Fe 1 g', [['i2', 20], ['mFe', 1]]],
  ['H2O2 5 mL + FeSO4 20 mL + H2SO4 10 mL', [['feso4', 20], ['h2so4', 10], ['h2o2', 5]]],
  // Found by random pours: acid, iron and aluminium hand electrons back and forth at the pH 4.5
  // edge of iron's window for all 14 steps, each bisected, in each of the 3 thermal passes.
  ['FeSO4 10 mL + Al 0.5 g, then H2SO4 1 mL', [['feso4', 10], ['mAl', 0.5], ['h2so4', 1]]],
  ['FeSO4 5 mL + Na2SO3 5 mL, then HNO3 25 mL', [['feso4', 5], ['na2so3', 5], ['hno3', 25]]],
];

console.log('One pour (median of the last step), target: typical under ' + TYPICAL_TARGET_MS + ' ms');
let worstIdea = 0;
for (const [name, steps] of IDEAS) {
  const { st, p } = prepare(steps);
  const ms = timeIt(() => Vintrix.pour(st, [p]), 60, 10);
  worstIdea = Math.max(worstIdea, ms);
  console.log(fmt(ms) + '  ' + name);
}

console.log('\nRedox pours, target: slowest under ' + SLOWEST_TARGET_MS + ' ms');
let slowest = { ms: 0, name: '' };
for (const [name, steps] of REDOX) {
  const { st, p } = prepare(steps);
  const ms = timeIt(() => Vintrix.pour(st, [p]), 9, 10);
  const steps_ = Vintrix.pour(st, [p]).rep.log.length;
  if (ms > slowest.ms) slowest = { ms, name };
  console.log(fmt(ms) + '  ' + name + ' (' + steps_ + ' redox step' + (steps_ === 1 ? '' : 's') + ')');
}
console.log('slowest redox case: ' + slowest.name + ': ' + slowest.ms.toFixed(2) + ' ms ('
  + (slowest.ms / SLOWEST_TARGET_MS).toFixed(2) + ' of the target)');

// Burette: 20 mL of 0.5 M HCl with 30 mL water and phenolphthalein, titrated with 1 M NaOH.
let base = Vintrix.empty();
for (const [id, a] of [['hcl', 20], ['water', 30], ['ph', 3]]) base = Vintrix.pour(base, [Vintrix.portion(reag(id), a)]).st;
const naoh = reag('naoh');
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
console.log('median ' + med.toFixed(2) + ' ms, slowest ' + max.toFixed(2) + ' ms per point; '
  + converged + '/200 converged');
console.log('ratio to the ' + DROP_MS + ' ms drop interval: median ' + (med / DROP_MS).toFixed(4)
  + ', slowest ' + (max / DROP_MS).toFixed(4));
console.log('slowest suggested experiment: ' + worstIdea.toFixed(2) + ' ms ('
  + (worstIdea / TYPICAL_TARGET_MS).toFixed(2) + ' of the typical target)');
