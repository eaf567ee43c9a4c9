// @ts-check
// Make-your-own reagent: a salt of any cation and anion of the bench's lists.
import { SP, CAT, ANI, NOMAKE, SOLID_BY_COMP, compKey } from './data.js';

/** Fixed name of a made solid. */
export const MADE_SOLID_NAME = 'Στερεό δικής σου παρασκευής';
/** Fixed name of a made solution. */
export const MADE_SOLUTION_NAME = 'Διάλυμα δικής σου παρασκευής';

/** @param {number} a @param {number} b */
function gcd(a, b) {
  while (b) [a, b] = [b, a % b];
  return a;
}

/**
 * One ion in a salt formula: its charge-free text, bracketed when it repeats and is a
 * group (two capitals or a digit, as in (NO3)2, (OH)2, (NH4)2).
 * @param {string} ion species id
 * @param {number} n count in the formula
 */
function ionText(ion, n) {
  const f = SP[ion].f;
  const hat = f.indexOf('^');
  const text = hat < 0 ? f : f.slice(0, hat);
  if (n === 1) return text;
  const group = /[A-Z].*[A-Z]/.test(text) || /\d/.test(text);
  return (group ? '(' + text + ')' : text) + n;
}

/**
 * Makes a reagent from a cation and an anion: nc = qa/g cations and na = qc/g anions
 * with g = gcd(qc, qa). A composition that matches a solid of the table gives that solid.
 * @param {string} cation key of CAT
 * @param {string} anion key of ANI
 * @param {number} M molarity of the solution, mol/L (ignored for a solid)
 * @returns {import('./data.js').Reagent | null} null for a pair that cannot be made
 */
export function make(cation, anion, M) {
  const qc = /** @type {Record<string, number>} */ (CAT)[cation];
  const qa = /** @type {Record<string, number>} */ (ANI)[anion];
  if (qc === undefined || qa === undefined) return null;
  if ((NOMAKE[cation] || []).includes(anion)) return null;
  const g = gcd(qc, qa);
  const nc = qa / g;
  const na = qc / g;
  /** @type {Record<string, number>} */
  const c = {};
  for (const [ion, n] of /** @type {[string, number][]} */ ([
    [cation, nc],
    [anion, na],
  ])) {
    const ic = /** @type {Record<string, number>} */ (SP[ion].c);
    for (const k in ic) c[k] = (c[k] || 0) + n * ic[k];
  }
  for (const k of Object.keys(c)) if (c[k] === 0) delete c[k];
  const f = anion === 'Ac' ? ionText(anion, na) + ionText(cation, nc) : ionText(cation, nc) + ionText(anion, na);
  let solid = SOLID_BY_COMP[compKey(c)];
  if (!solid && cation === 'Cu' && anion === 'CO3') solid = 'Cu2OH2CO3';
  if (cation === 'Ag' && anion === 'OH') solid = 'Ag2O';
  const id = 'x' + cation + anion;
  if (solid) {
    const sp = SP[solid];
    return { id, kind: 's', f: sp.f, name: MADE_SOLID_NAME, c: { ...sp.c }, hf: sp.hf, ph: solid, g: 'x' };
  }
  return { id, kind: 'l', f, name: MADE_SOLUTION_NAME, c, M, g: 'x' };
}
