// The two exercises of the beaker bench, as pure logic: the hidden values, the marking and the hints.
import { num, readNum } from './num.js';

/**
 * Titration exercises: sample reagent, titrant, indicator (all shelf ids; every pair reacts 1:1), and the
 * genitives of the sample's and the indicator's names, as Greek writes them after an amount.
 */
export const EXS = [
  { a: 'hcl', t: 'naoh', ind: 'ph', an: 'HCl', tn: 'NaOH', ag: 'υδροχλωρικού οξέος', ig: 'φαινολοφθαλεΐνης' },
  { a: 'hac', t: 'naoh', ind: 'ph', an: 'CH₃COOH', tn: 'NaOH', ag: 'οξικού οξέος', ig: 'φαινολοφθαλεΐνης' },
  { a: 'nh3', t: 'hcl', ind: 'mo', an: 'NH₃', tn: 'HCl', ag: 'αμμωνίας', ig: 'ηλιανθίνης' },
];
/** mL of sample in the beaker. */
export const EXV = 20;
/** mL of water added to the sample, and indicator drops. */
export const EXW = 30,
  EXD = 3;

/**
 * A new titration exercise.
 * @param {() => number} rand a random source in [0, 1)
 * @param {number} [prev] index in EXS of the previous exercise, avoided when possible
 */
export function newTitration(rand, prev) {
  let i = Math.floor(rand() * EXS.length) % EXS.length;
  if (i === prev) i = (i + 1) % EXS.length;
  // 0.25 to 0.95 mol/L in steps of 0.005
  const C = (50 + Math.round(rand() * 140)) / 200;
  return { i, e: EXS[i], C, tries: 0, done: false };
}

/**
 * Marks an answer in mol/L (decimal comma accepted).
 * @returns {'ok'|'near'|'far'|'bad'} bad when the text is no positive number (no try is used up)
 */
export function markTitration(C, text) {
  const a = readNum(text);
  if (!Number.isFinite(a) || a <= 0) return 'bad';
  const r = Math.abs(a - C) / C;
  // a small slack so that exactly 2 % (or 10 %) off, typed as a decimal, counts as within
  if (r <= 0.02 + 1e-9) return 'ok';
  return r <= 0.1 + 1e-9 ? 'near' : 'far';
}

/**
 * The worked solution (small HTML lines) for a titration exercise.
 * @param {{e: typeof EXS[0], C: number}} ex
 * @param {number} Mt titrant molarity, mol/L
 */
export function titrationSolution(ex, Mt) {
  const Veq = (ex.C * EXV) / Mt;
  const n = (Mt * Veq) / 1000;
  return [
    `Η αντίδραση γίνεται με αναλογία 1 : 1, άρα στο ισοδύναμο σημείο n(${ex.e.tn}) = n(${ex.e.an}).`,
    `Από την καμπύλη: το ισοδύναμο σημείο είναι στα ${num(Veq, 2)} mL ${ex.e.tn} ${num(Mt, 2)} mol/L.`,
    `n(${ex.e.tn}) = ${num(Mt, 2)} mol/L × ${num(Veq / 1000, 5)} L = ${num(n, 5)} mol.`,
    `c(${ex.e.an}) = n / V = ${num(n, 5)} mol / ${num(EXV / 1000, 3)} L = <b>${num(ex.C, 3)} mol/L</b>.`,
  ];
}

/**
 * Picks the unknown ion: any of the pool but the last answer.
 * @param {string[]} pool ion ids
 * @param {string|undefined} last
 * @param {() => number} rand
 */
export function pickIon(pool, last, rand) {
  const c = pool.filter((x) => x !== last);
  const from = c.length ? c : pool;
  return from[Math.floor(rand() * from.length) % from.length];
}

/**
 * The first test whose observation tells the chosen ion apart from the true one.
 * @param {Array<{n: string, o: string}>} ans the tests of the true ion
 * @param {Array<{n: string, o: string}>} pick the same tests for the chosen ion
 * @returns {{n: string, ans: string, pick: string} | null}
 */
export function firstDifference(ans, pick) {
  for (let i = 0; i < Math.min(ans.length, pick.length); i++) {
    if (ans[i].o !== pick[i].o) return { n: ans[i].n, ans: ans[i].o, pick: pick[i].o };
  }
  return null;
}
