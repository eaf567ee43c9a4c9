// @ts-check
// Deep copies of plain data: the engines' states and the benches' records hold only what JSON holds.

/**
 * Deep copy of plain data; undefined stays undefined.
 * @template X
 * @param {X} x
 * @returns {X}
 */
export function clone(x) {
  return x === undefined ? x : JSON.parse(JSON.stringify(x));
}
