// Speed of the problem solver against one UI response (50 ms): reading and balancing equations,
// completing products through the virtual beaker, and one worked solution per mode.
// Prints figures only; it never fails on timing.
import { Solve } from '../page/solver/solve.js';
import { timeIt } from './lib/timing.mjs';

const BUDGET_MS = 50;

const CASES = [
  ['equation, products given (KMnO4 + HCl)', () => Solve.equation('KMnO4 + HCl → KCl + MnCl2 + Cl2 + H2O')],
  [
    'equation, nine terms (K4Fe(CN)6 + KMnO4 + H2SO4)',
    () => Solve.equation('K4Fe(CN)6 + KMnO4 + H2SO4 → KHSO4 + Fe2(SO4)3 + MnSO4 + HNO3 + CO2 + H2O'),
  ],
  ['equation, products completed (Fe + HCl)', () => Solve.equation('Fe + HCl')],
  ['equation, products completed (Na2CO3 + HCl)', () => Solve.equation('Na2CO3 + HCl')],
  ['equation, products completed (H3PO4 + NaOH)', () => Solve.equation('H3PO4 + NaOH')],
  [
    'equation, no reaction found (NaCl + KNO3)',
    () => {
      try {
        Solve.equation('NaCl + KNO3');
      } catch {
        /* the refusal is the work */
      }
    },
  ],
  ['run eq', () => Solve.run({ m: 'eq', q: { t: 'Fe + HCl' } })],
  [
    'run rx (limiting reagent, purity, yield)',
    () =>
      Solve.run({
        m: 'rx',
        q: {
          E: { L: ['CaCO3', 'HCl'], R: ['CaCl2', 'H2O', 'CO2'] },
          given: [
            { i: 0, u: 'g', v: 25 },
            { i: 1, u: 'sol', v: 100, v2: 2 },
          ],
          pur: { i: 0, p: 80 },
          yld: 90,
          want: [{ i: 4, u: 'gas' }],
        },
      }),
  ],
  ['run sub', () => Solve.run({ m: 'sub', q: { f: 'CO2', given: { V: 11.2 }, want: ['m', 'N', 'w'], stp: true } })],
  [
    'run sol / sol',
    () =>
      Solve.run({ m: 'sol', sb: 'sol', q: { f: 'HCl', u: 'ww', given: { C: 36.5, V: 1000, d: 1.2 }, want: ['M'] } }),
  ],
  [
    'run sol / dil',
    () => Solve.run({ m: 'sol', sb: 'dil', q: { u: 'M', given: { C1: 2, V1: 200, C2: 0.5 }, want: ['Vw'] } }),
  ],
  [
    'run sol / mix',
    () => Solve.run({ m: 'sol', sb: 'mix', q: { u: 'M', given: { C1: 1, V1: 200, C2: 0.5, V2: 300 }, want: ['C3'] } }),
  ],
  ['run ph / one', () => Solve.run({ m: 'ph', q: { mode: 'one', s: [{ f: 'CH3COONa', C: 0.1 }] } })],
  [
    'run ph / same',
    () =>
      Solve.run({
        m: 'ph',
        q: {
          mode: 'same',
          s: [
            { f: 'NH3', C: 0.2 },
            { f: 'NH4Cl', C: 0.1 },
          ],
        },
      }),
  ],
  [
    'run ph / mix',
    () =>
      Solve.run({
        m: 'ph',
        q: {
          mode: 'mix',
          K: 1e-5,
          s: [
            { f: 'CH3COOH', C: 0.1, V: 50 },
            { f: 'NaOH', C: 0.1, V: 25 },
          ],
        },
      }),
  ],
];

console.log(`problem solver, median of 100 runs, as a share of the ${BUDGET_MS} ms budget of one UI response`);
let worst = { ms: 0, label: '' };
for (const [label, fn] of CASES) {
  const ms = timeIt(fn, 100, 5);
  if (ms > worst.ms) worst = { ms, label };
  console.log(
    `  ${label.padEnd(52)} ${ms.toFixed(3).padStart(8)} ms = ${(ms / BUDGET_MS).toFixed(3)} of ${BUDGET_MS} ms`,
  );
}
console.log(
  `  worst case: ${worst.label}: ${worst.ms.toFixed(3)} ms = ${(worst.ms / BUDGET_MS).toFixed(3)} of ${BUDGET_MS} ms`,
);
