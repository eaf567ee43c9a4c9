// Speed of the speciation solver: one equilibrate for typical mixtures, and a burette run
// (50 mL at 0.25 mL steps, 200 re-equilibrations) against the bench's 90 ms drop interval.
// Prints figures only; it never fails on timing.
import { equilibrate } from '../page/beaker/engine/solver.js';
import { COMP } from '../page/beaker/engine/data.js';
import { timeIt } from './lib/timing.mjs';

const DROP_MS = 90;
const STEPS = 200;

const ALL = Object.fromEntries(Object.keys(COMP).map((k) => [k, 0.001]));

/** [name, totals mol, volume L] */
const MIXTURES = [
  ['strong acid + base (HCl, NaOH half)', { H: 0.0125, Cl: 0.025, Na: 0.0125 }, 0.05],
  ['weak acid + base (CH3COOH, NaOH half)', { H: 0.0125, Ac: 0.025, Na: 0.0125 }, 0.05],
  ['phosphoric acid + NaOH', { H: 0.01, PO4: 0.01, Na: 0.02 }, 0.05],
  ['precipitation (AgNO3 + NaCl)', { Ag: 0.0025, NO3: 0.0025, Na: 0.002, Cl: 0.002 }, 0.045],
  ['precipitation (Pb(NO3)2 + KI)', { Pb: 0.002, NO3: 0.004, K: 0.005, I: 0.005 }, 0.045],
  ['ammine complexes (CuSO4 + excess NH3)', { Cu: 0.005, SO4: 0.005, NH3: 0.08 }, 0.05],
  ['amphoteric (AlCl3 + excess NaOH)', { Al: 0.002, Cl: 0.006, Na: 0.0085, H: -0.0085 }, 0.0285],
  ['carbonate + acid (CO2 forms)', { Na: 0.02, CO3: 0.01, H: 0.03, Cl: 0.03 }, 0.05],
  ['every component active', ALL, 0.1],
  // What a redox trial leaves when a metal has nearly used up iron(II): Fe(OH)2 is a candidate
  // phase that can hold at most 1e-9 mol.
  ['traces of iron(II) with aluminium sulfate', { H: 3.3e-6, Al: 0.0019988, Fe2: 1e-9, SO4: 0.003 }, 0.011],
];

console.log('one equilibrate (median of 200 runs; 20 for the mixture with every component):');
for (const [name, T, V] of MIXTURES) {
  const r = equilibrate(T, V, 25, {}, {});
  const ms = timeIt(() => equilibrate(T, V, 25, {}, {}), T === ALL ? 20 : 200);
  const phases = [...Object.keys(r.s), ...Object.keys(r.g)].join(' ') || '-';
  console.log(
    `  ${name.padEnd(42)} ${ms.toFixed(3).padStart(8)} ms  it ${String(r.it).padStart(3)}  ok ${r.ok}  pH ${r.pH.toFixed(2)}  phases ${phases}`,
  );
}

/**
 * A burette run: the titrant is added 0.25 mL at a time and the beaker re-equilibrated,
 * with the solids of the previous point as the seed and its equilibrium as the start, as the
 * bench does it.
 * @returns {{ ms: number, failed: number, its: number }}
 */
function buretteRun(beaker, V0, titrant, M) {
  const t0 = performance.now();
  let seed = {};
  let last = null;
  let failed = 0;
  let its = 0;
  for (let k = 1; k <= STEPS; k++) {
    const added = (0.25 * k) / 1000;
    const T = { ...beaker };
    for (const [c, nu] of Object.entries(titrant)) T[c] = (T[c] || 0) + nu * M * added;
    const r = equilibrate(T, V0 + added, 25, {}, seed, last);
    if (!r.ok) failed++;
    its += r.it;
    seed = Object.fromEntries(Object.keys(r.s).map((s) => [s, 1]));
    last = r;
  }
  return { ms: performance.now() - t0, failed, its };
}

const RUNS = [
  ['1 M NaOH into 25 mL 1 M CH3COOH', { H: 0.025, Ac: 0.025 }, 0.025, { Na: 1, H: -1 }, 1],
  ['1 M NaOH into 25 mL 1 M HCl', { H: 0.025, Cl: 0.025 }, 0.025, { Na: 1, H: -1 }, 1],
  ['0.1 M AgNO3 into 25 mL 0.1 M NaCl', { Na: 0.0025, Cl: 0.0025 }, 0.025, { Ag: 1, NO3: 1 }, 0.1],
  ['2 M NH3 into 25 mL 0.5 M CuSO4', { Cu: 0.0125, SO4: 0.0125 }, 0.025, { NH3: 1 }, 2],
];
console.log(`\nburette run: 50 mL at 0.25 mL steps (${STEPS} re-equilibrations), budget ${STEPS} × ${DROP_MS} ms:`);
for (const [name, beaker, V0, titrant, M] of RUNS) {
  buretteRun(beaker, V0, titrant, M);
  const runs = [0, 1, 2].map(() => buretteRun(beaker, V0, titrant, M));
  const best = runs.reduce((a, b) => (b.ms < a.ms ? b : a));
  const ratio = best.ms / (STEPS * DROP_MS);
  console.log(
    `  ${name.padEnd(36)} ${best.ms.toFixed(1).padStart(7)} ms = ${(100 * ratio).toFixed(2)} % of budget  (mean it ${(best.its / STEPS).toFixed(1)}, not converged ${best.failed})`,
  );
}
