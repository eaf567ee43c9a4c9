// Shared helpers for the beaker engine tests: replay a list of steps, look up shelf reagents, and an
// element/charge count that does not use the engine's own balance check.
import { Vintrix } from '../../page/beaker/vintrix.js';

/** Shelf reagent by id (throws on a typo so that a test cannot pass on nothing). */
export function R(id) {
  const r = Vintrix.SHELF.find((x) => x.id === id);
  if (!r) throw new Error('no reagent ' + id);
  return r;
}

/**
 * Replays steps on an empty beaker: [reagent id, amount] pours, ['t', °C] heats.
 * @returns {{ st: any, results: any[] }} the last state and every step's result
 */
export function run(steps, st = Vintrix.empty()) {
  const results = [];
  for (const [id, a] of steps) {
    const res = id === 't' ? Vintrix.heatTo(st, a) : Vintrix.pour(st, [Vintrix.portion(R(id), a)]);
    results.push(res);
    st = res.st;
  }
  return { st, results };
}

/** The events of the last step. */
export function lastEvents(steps) {
  const { results } = run(steps);
  const rep = results[results.length - 1].rep;
  if (!rep) throw new Error('the last step gave no report');
  return rep.ev;
}

/**
 * Charge and element differences of an equation, counted from the species' formulas.
 * @returns {Record<string, number>} element (and "charge") → left minus right, nonzero only
 */
export function imbalance(eq) {
  const d = {};
  for (const [side, sgn] of [
    [eq.L, 1],
    [eq.R, -1],
  ]) {
    for (const id in side) {
      const sp = Vintrix.SP[id];
      if (!sp) throw new Error('unknown species ' + id);
      const { el, q } = Vintrix.parse(sp.f);
      d.charge = (d.charge || 0) + sgn * side[id] * q;
      for (const e in el) d[e] = (d[e] || 0) + sgn * side[id] * el[e];
    }
  }
  for (const k in d) if (Math.abs(d[k]) < 1e-9) delete d[k];
  return d;
}
