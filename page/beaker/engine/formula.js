// @ts-check
// Formula text of the whole laboratory: plain ASCII inside the engines ("Cr2O7^2-",
// "CuSO4.5H2O", "Fe(OH)2^+"), Unicode sub- and superscripts only for display.

/** Atomic weights, g/mol, of the elements the beaker engine knows. */
export const AW = {
  H: 1.008,
  C: 12.011,
  N: 14.007,
  O: 15.999,
  Na: 22.99,
  Mg: 24.305,
  Al: 26.982,
  P: 30.974,
  S: 32.06,
  Cl: 35.45,
  K: 39.098,
  Ca: 40.078,
  Cr: 51.996,
  Mn: 54.938,
  Fe: 55.845,
  Cu: 63.546,
  Zn: 65.38,
  Br: 79.904,
  Ag: 107.868,
  I: 126.904,
  Ba: 137.327,
  Pb: 207.2,
};

/**
 * @typedef {{ el: Record<string, number>, q: number }} Parsed
 */

/**
 * Reads a formula text into element counts and charge.
 * Only formulas of the tables, or texts a bench has already accepted, are passed here;
 * text outside the syntax yields whatever the scan finds.
 * @param {string} formula e.g. "CuSO4.5H2O", "PO4^3-"
 * @returns {Parsed} el: element symbol → count; q: charge in elementary charges
 */
export function parse(formula) {
  const hat = formula.indexOf('^');
  const body = hat < 0 ? formula : formula.slice(0, hat);
  let q = 0;
  if (hat >= 0) {
    const m = /^(\d*)([+-])$/.exec(formula.slice(hat + 1));
    if (m) q = (m[1] ? Number(m[1]) : 1) * (m[2] === '-' ? -1 : 1);
  }
  /** @type {Record<string, number>} */
  const el = {};
  for (const whole of body.split('.')) {
    const pm = /^(\d*)(.*)$/.exec(whole);
    const mult = pm && pm[1] ? Number(pm[1]) : 1;
    const text = pm ? pm[2] : whole;
    /** @type {Record<string, number>[]} */
    const stack = [{}];
    const scan = /([A-Z][a-z]?)(\d*)|(\()|\)(\d*)/g;
    let m;
    while ((m = scan.exec(text))) {
      if (m[1]) {
        const top = stack[stack.length - 1];
        top[m[1]] = (top[m[1]] || 0) + (m[2] ? Number(m[2]) : 1);
      } else if (m[3]) {
        stack.push({});
      } else if (stack.length > 1) {
        const inner = /** @type {Record<string, number>} */ (stack.pop());
        const k = m[4] ? Number(m[4]) : 1;
        const top = stack[stack.length - 1];
        for (const s in inner) top[s] = (top[s] || 0) + inner[s] * k;
      }
    }
    // An unclosed bracket still counts its atoms once.
    while (stack.length > 1) {
      const inner = /** @type {Record<string, number>} */ (stack.pop());
      const top = stack[stack.length - 1];
      for (const s in inner) top[s] = (top[s] || 0) + inner[s];
    }
    for (const s in stack[0]) el[s] = (el[s] || 0) + stack[0][s] * mult;
  }
  return { el, q };
}

/**
 * Molar mass: M = Σ AW(element) · count.
 * @param {string} formula
 * @returns {number} g/mol; NaN when the formula holds an element the engine does not know
 */
export function molar(formula) {
  const { el } = parse(formula);
  let m = 0;
  for (const s in el) {
    const w = /** @type {Record<string, number>} */ (AW)[s];
    if (w === undefined) return NaN;
    m += w * el[s];
  }
  return m;
}

const SUB = '₀₁₂₃₄₅₆₇₈₉';
const SUP = '⁰¹²³⁴⁵⁶⁷⁸⁹';

/**
 * Display text of a formula: "Cr2O7^2-" → "Cr₂O₇²⁻", "CuSO4.5H2O" → "CuSO₄·5H₂O".
 * @param {string} formula
 * @returns {string}
 */
export function fmt(formula) {
  const hat = formula.indexOf('^');
  const body = hat < 0 ? formula : formula.slice(0, hat);
  const charge = hat < 0 ? '' : formula.slice(hat + 1);
  // The hydrate multiplier stays full size, so the point is replaced before subscripting
  // (a digit after "·" is not after a letter or bracket).
  const text = body
    .replace(/\.(\d*)/g, '·$1')
    .replace(
      /([A-Za-z)\]])(\d+)/g,
      (_, lead, digits) => lead + digits.replace(/\d/g, (/** @type {string} */ d) => SUB[Number(d)]),
    );
  const sup = charge.replace(/[0-9+-]/g, (ch) => (ch === '+' ? '⁺' : ch === '-' ? '⁻' : SUP[Number(ch)]));
  return text + sup;
}
