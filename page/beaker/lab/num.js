// Number texts of the beaker bench: decimal comma, the true minus sign, no trailing zeros.

const SUP = { 0: '⁰', 1: '¹', 2: '²', 3: '³', 4: '⁴', 5: '⁵', 6: '⁶', 7: '⁷', 8: '⁸', 9: '⁹', '-': '⁻' };

/** Superscript form of an integer exponent ("−5" → "⁻⁵"). */
export function sup(n) {
  return String(n).replace(/[0-9-]/g, (c) => SUP[c]);
}

/**
 * Fixed decimals with trailing zeros removed: num(1.50) → "1,5", num(-0.004) → "0".
 * @param {number} x
 * @param {number} [d] decimals (2 when not given)
 */
export function num(x, d = 2) {
  if (!Number.isFinite(x)) return '–';
  if (Math.abs(x) < 0.5 * 10 ** -d) return '0';
  let t = x.toFixed(d);
  if (t.includes('.')) t = t.replace(/0+$/, '').replace(/\.$/, '');
  // toFixed can still round a tiny negative to "-0" when d is large; the guard above keeps that out.
  return t.replace('.', ',').replace('-', '−');
}

/**
 * Fixed decimals, keeping the trailing zeros that a meter shows: fixed(7, 1) → "7,0".
 * @param {number} x @param {number} d
 */
export function fixed(x, d) {
  if (!Number.isFinite(x)) return '–';
  const t = x.toFixed(d);
  // A tiny negative would print as "-0,0".
  return (/^-0[.,]?0*$/.test(t) ? t.slice(1) : t).replace('.', ',').replace('-', '−');
}

/**
 * Scientific form for concentrations and amounts: 0,0123 above 0.001, else m·10ⁿ.
 * @param {number} x a non-negative quantity (mol, mol/L)
 */
export function sci(x) {
  if (!Number.isFinite(x)) return '–';
  if (x <= 0) return '0';
  if (x >= 0.001) return num(x, x < 0.01 ? 4 : 3);
  let n = Math.floor(Math.log10(x));
  let m = x / 10 ** n;
  // 9.96·10⁻⁵ would round its mantissa to "10": carry into the exponent instead.
  if (Math.round(m * 10) >= 100) {
    n += 1;
    m = x / 10 ** n;
  }
  return num(m, 1) + '·10' + sup(n);
}

/**
 * Mass text: "ίχνη" below 0.01 g, two decimals below 1 g, one above, then a no-break space and "g".
 * @param {number} g grams
 */
export function grams(g) {
  if (!(g >= 0.01)) return 'ίχνη';
  return num(g, g < 1 ? 2 : 1) + '\u00a0g';
}

/**
 * Reads a number typed by a student: decimal comma or point, optional spaces, the true minus sign.
 * Returns NaN for anything else.
 * @param {string} text
 */
export function readNum(text) {
  const t = String(text ?? '')
    .trim()
    .replace(/\s+/g, '')
    .replace(',', '.')
    .replace('−', '-');
  if (!/^-?(\d+\.?\d*|\.\d+)$/.test(t)) return NaN;
  return Number(t);
}
