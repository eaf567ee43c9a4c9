// @ts-check
// Settling a beaker: its equilibrium, and the soluble gases that formed leaving it.
// Amounts mol, volumes L, °C.

import { SP } from './data.js';
import { equilibrate } from './solver.js';

/**
 * Re-equilibrates a beaker in place and lets the soluble gases that formed leave it.
 * The equilibrium is not recomputed after the gas is gone.
 * @param {any} st
 * @param {Record<string, number>} gasOut gas id → mol, added to
 * @param {any} [from] a nearby equilibrium to start from: by default the beaker's own before the change
 */
export function settle(st, gasOut, from = st.eq) {
  st.eq = equilibrate(st.T, st.V, st.t, st.flags || {}, st.seed || {}, from);
  for (const g in st.eq.g) {
    const n = st.eq.g[g];
    gasOut[g] = (gasOut[g] || 0) + n;
    const c = SP[g].c || {};
    for (const id in c) st.T[id] = (st.T[id] || 0) - c[id] * n;
  }
  st.eq.g = {};
  return st;
}
