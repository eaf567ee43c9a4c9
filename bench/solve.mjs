// Speed of the problem solver against one UI response (50 ms): reading and balancing equations,
// completing products through the virtual beaker, and one worked solution per mode.
// Prints figures only; it never fails on timing.
import { Solve } from '../page/solver/solve.js';
import { timeIt } from './lib/timing.mjs';
import { PROBLEMS as P } from './lib/problems.mjs';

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
  ['run rx (limiting reagent, purity, yield)', () => Solve.run(P.rx)],
  ['run sub', () => Solve.run(P.sub)],
  ['run sol / sol', () => Solve.run(P.solSol)],
  ['run sol / dil', () => Solve.run(P.solDil)],
  ['run sol / mix', () => Solve.run(P.solMix)],
  ['run ph / one', () => Solve.run(P.phOne)],
  ['run ph / same', () => Solve.run(P.phSame)],
  ['run ph / mix', () => Solve.run(P.phMix)],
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
