// @ts-check
// What the explaining modules ask of a species: its composition, charge and kind, and the small
// arithmetic of equation terms. Amounts mol, concentrations mol/L.

import { SP } from './data.js';

/**
 * @typedef {Record<string, number>} Terms species id → coefficient
 * @typedef {{ L: Terms, R: Terms, k: number, bal: boolean }} IonicEquation
 * @typedef {{ aq: Record<string, number>, s: Record<string, number>, g: Record<string, number> }} Amounts
 */

/** Minor complexes: counted with their metal, never counter-ions. */
export const MINOR = [
  'CuOH',
  'ZnOH',
  'Fe2OH',
  'FeOH',
  'FeOH2',
  'AlOH',
  'CrOH',
  'PbOH',
  'FeS',
  'AlSO4',
  'CuN1',
  'CuN2',
  'CuN3',
  'AgN1',
  'ZnN2',
  'HCrO4',
  'I3',
];
export const MINOR_SET = new Set(MINOR);

/** @param {string} id */
export const compOf = (id) => (SP[id] && SP[id].c) || {};
/** @param {string} id */
export const chargeOf = (id) => (SP[id] ? SP[id].q : 0);
/** @param {string} id */
export const isGas = (id) => !!SP[id] && SP[id].kind === 'g';
/** @param {string} id */
export const isPpt = (id) => !!SP[id] && SP[id].kind === 's';
/** @param {string} id an inert solid that is not a metal (MnO2, CuI) */
export const isInertNonMetal = (id) => id[0] === '@' && !(SP[id] && SP[id].metal);
/** @param {string} id */
export const isSolidLike = (id) => isPpt(id) || id[0] === '@';
/** @param {string} id one element, no charge: metals, H2, O2, I2, Br2, Cl2 */
export function isElement(id) {
  const sp = SP[id];
  return !!sp && sp.q === 0 && id !== 'H2O' && Object.keys(sp.el).length === 1;
}

/** @param {Record<string, number>} m @param {string} id @param {number} d */
export function bump(m, id, d) {
  m[id] = (m[id] || 0) + d;
}

/** @param {number} a @param {number} b */
export function gcd(a, b) {
  a = Math.abs(a);
  b = Math.abs(b);
  while (b) [a, b] = [b, a % b];
  return a;
}
/** @param {number} a @param {number} b */
export const lcm = (a, b) => (a / gcd(a, b)) * b;

/**
 * Amounts of an equilibrium, mol: the dissolved species from their concentrations, the solids
 * as they are, and the gases given apart.
 * @param {any} eq equilibrium (concentrations mol/L), or null
 * @param {number} V volume, L
 * @param {Record<string, number>} [gases] gas id → mol
 * @returns {Amounts}
 */
export function amountsOf(eq, V, gases) {
  /** @type {Record<string, number>} */
  const aq = {};
  if (eq) for (const id in eq.aq) aq[id] = eq.aq[id] * V;
  return { aq, s: { ...((eq && eq.s) || {}) }, g: { ...(gases || {}) } };
}
