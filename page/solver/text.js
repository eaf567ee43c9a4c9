// @ts-check
// Number text and formula text of the solver: the number text of worked solutions, and the
// reading of formulas that users type (normalised first, then checked strictly).
import { Vintrix } from '../beaker/vintrix.js';
import { ELEMENT_TEXT } from '../atoms/atom/elements.js';
import { Fail } from './fail.js';
import { escapeHtml as esc } from '../lib/html.js';

/** Element symbol → atomic weight, read from the element table's own text (no import cycle with Atom). */
/** @type {Record<string, number>} */
const WEIGHT = Object.fromEntries(
  ELEMENT_TEXT.split('|').map((r) => {
    const [s, , w] = r.split(',');
    return [s, Number(w.replace('~', ''))];
  }),
);

const SUP = '⁰¹²³⁴⁵⁶⁷⁸⁹';
/** @param {string} t digits and a sign */
const sup = (t) => t.replace(/[0-9-]/g, (c) => (c === '-' ? '⁻' : SUP[Number(c)]));

/**
 * Rounds to p significant digits, half up on the decimal digits (0.2125 → 0.213), after the binary
 * noise of the last places is dropped at 15 digits.
 * @param {number} x @param {number} p
 */
function round(x, p) {
  const [m, e] = Math.abs(x).toExponential(14).split('e');
  const d = m.replace('.', '');
  let keep = BigInt(d.slice(0, p));
  if (Number(d[p] || '0') >= 5) keep += 1n;
  return Math.sign(x) * Number(keep + 'e' + (Number(e) - p + 1));
}

/**
 * Number text of the solver: precision p significant digits (trailing zeros dropped), decimal
 * comma, minus sign "−"; magnitudes of 10⁶ and more or below 10⁻³ as m·10ⁿ (10ⁿ when m is 1);
 * "–" for a value that is not finite, "0" below 10⁻¹⁵.
 * @param {number} x
 * @param {number} [p] significant digits, 4 when not given
 * @returns {string}
 */
export function num(x, p = 4) {
  if (typeof x !== 'number' || !Number.isFinite(x)) return '–';
  if (Math.abs(x) < 1e-15) return '0';
  const digits = Math.max(1, Math.min(15, Math.round(p)));
  const r = round(x, digits);
  const a = Math.abs(r);
  let t;
  if (a >= 1e6 || a < 1e-3) {
    const [m, e] = r.toExponential(digits - 1).split('e');
    const mant = m.includes('.') ? m.replace(/0+$/, '').replace(/\.$/, '') : m;
    const pow = '10' + sup(String(Number(e)));
    t = mant === '1' ? pow : mant === '-1' ? '-' + pow : mant + '·' + pow;
  } else {
    t = String(r);
    if (t.includes('e')) t = r.toFixed(20).replace(/0+$/, '').replace(/\.$/, '');
  }
  return t.replace('.', ',').replace(/^-/, '−');
}

// Greek capitals and small letters that look like Latin ones, as a Greek keyboard types them.
/** @type {Record<string, string>} */
const LOOK = {
  Α: 'A',
  Β: 'B',
  Ε: 'E',
  Ζ: 'Z',
  Η: 'H',
  Ι: 'I',
  Κ: 'K',
  Μ: 'M',
  Ν: 'N',
  Ο: 'O',
  Ρ: 'P',
  Τ: 'T',
  Υ: 'Y',
  Χ: 'X',
  α: 'a',
  ε: 'e',
  ι: 'i',
  κ: 'k',
  ν: 'v',
  ο: 'o',
  ρ: 'p',
  τ: 't',
  υ: 'u',
  χ: 'x',
};
const SUBS = '₀₁₂₃₄₅₆₇₈₉';

/**
 * The normalised text of what a user typed: Greek look-alike letters to Latin, subscript digits
 * to digits, superscript charges to "^", middle dots to points, minus signs to "-", state marks
 * ((aq), (s), (l), (g), ↓, ↑) removed.
 * @param {string} text
 * @returns {string}
 */
export function norm(text) {
  let s = String(text ?? '');
  s = s.replace(/[ΑΒΕΖΗΙΚΜΝΟΡΤΥΧαειικνορτυχ]/g, (c) => LOOK[c] || c);
  s = s.replace(/[₀-₉]/g, (c) => String(SUBS.indexOf(c)));
  s = s.replace(
    /[⁰¹²³⁴⁵⁶⁷⁸⁹]*[⁺⁻]/g,
    (m) => '^' + [...m.slice(0, -1)].map((c) => SUP.indexOf(c)).join('') + (m.endsWith('⁺') ? '+' : '-'),
  );
  s = s.replace(/[·•∙⋅*]/g, '.');
  s = s.replace(/[−‒]/g, '-');
  s = s.replace(/\((aq|s|l|g)\)/gi, '').replace(/[↓↑]/g, '');
  return s;
}

const TOKEN = /([A-Z][a-z]?)(\d*)|([([])|([)\]])(\d*)/y;

/**
 * Reads one formula of a user (already normalised, no coefficient) into the engine's text,
 * strictly: every character must belong to the formula and every element must exist.
 * Charges: "^2-", a final "+" or "-", "Fe3+" for a single element, "SO4 2-" with a blank.
 * @param {string} text
 * @returns {string} engine text, e.g. "Cr2O7^2-", "CuSO4.5H2O"
 */
export function readFormula(text) {
  let s = text.trim();
  const shown = s;
  let charge = '';
  let m;
  if ((m = /\^(\d*)([+-])$/.exec(s))) {
    charge = m[1] + m[2];
    s = s.slice(0, m.index);
  } else if ((m = /\s+(\d*)([+-])$/.exec(s))) {
    charge = m[1] + m[2];
    s = s.slice(0, m.index);
  } else if ((m = /^([A-Z][a-z]?)(\d+)([+-])$/.exec(s))) {
    charge = m[2] + m[3];
    s = m[1];
  } else if ((m = /([+-])$/.exec(s))) {
    charge = m[1];
    s = s.slice(0, -1);
  }
  s = s.replace(/\s+/g, '');
  if (!s) throw new Fail(`Κενός χημικός τύπος${shown ? ' «' + esc(shown) + '»' : ''}.`);
  const parts = s.split('.');
  for (let i = 0; i < parts.length; i++) {
    let part = parts[i];
    if (i > 0) part = part.replace(/^\d+/, '');
    if (!part) throw new Fail(`Δεν διαβάζεται ο τύπος «${esc(shown)}».`);
    let depth = 0;
    TOKEN.lastIndex = 0;
    let at = 0;
    while (at < part.length) {
      TOKEN.lastIndex = at;
      const t = TOKEN.exec(part);
      if (!t) throw new Fail(`Δεν διαβάζεται ο τύπος «${esc(shown)}» (στο «${esc(part.slice(at))}»).`);
      if (t[1]) {
        if (!(t[1] in WEIGHT)) throw new Fail(`Άγνωστο στοιχείο «${esc(t[1])}» στον τύπο «${esc(shown)}».`);
      } else if (t[3]) depth++;
      else if (--depth < 0) throw new Fail(`Παρένθεση που δεν άνοιξε στον τύπο «${esc(shown)}».`);
      at = TOKEN.lastIndex;
    }
    if (depth) throw new Fail(`Παρένθεση που δεν κλείνει στον τύπο «${esc(shown)}».`);
  }
  return charge ? s + '^' + charge : s;
}

/** HTML escape for the texts the solver shows. */
export { esc };

/** Display text of an engine formula (sub- and superscripts), HTML-safe. @param {string} f */
export const chem = (f) => esc(Vintrix.fmt(f));

/** A fraction as the engines write it. @param {string} a @param {string} b */
export const fr = (a, b) => `<span class="fr"><span>${a}</span><span>${b}</span></span>`;

/** Atomic weights as school books give them; other elements take the table's weight to 0.1. */
const AR = {
  H: 1,
  He: 4,
  Li: 7,
  Be: 9,
  B: 11,
  C: 12,
  N: 14,
  O: 16,
  F: 19,
  Ne: 20,
  Na: 23,
  Mg: 24,
  Al: 27,
  Si: 28,
  P: 31,
  S: 32,
  Cl: 35.5,
  Ar: 40,
  K: 39,
  Ca: 40,
  Cr: 52,
  Mn: 55,
  Fe: 56,
  Co: 59,
  Ni: 59,
  Cu: 63.5,
  Zn: 65,
  Br: 80,
  Sr: 88,
  Ag: 108,
  Sn: 119,
  I: 127,
  Ba: 137,
  Au: 197,
  Hg: 201,
  Pb: 207,
};

/** @param {string} e element symbol */
export function ar(e) {
  const v = /** @type {Record<string, number>} */ (AR)[e];
  if (v !== undefined) return v;
  return Math.round(WEIGHT[e] * 10) / 10;
}

/**
 * Relative molecular mass from school atomic weights, with its sum written out.
 * @param {string} f engine formula
 * @returns {{ v: number, t: string }} value and the text "2·1 + 16 = 18"
 */
export function mr(f) {
  const { el } = Vintrix.parse(f);
  let v = 0;
  const terms = [];
  for (const e in el) {
    v += el[e] * ar(e);
    terms.push((el[e] > 1 ? el[e] + '·' : '') + num(ar(e)));
  }
  v = Math.round(v * 1000) / 1000;
  const sum = num(v, 6);
  return { v, t: terms.length === 1 && terms[0] === sum ? sum : terms.join(' + ') + ' = ' + sum };
}

/** Gases at STP that school exercises meet, beside the small hydrocarbons. */
const GASES = new Set([
  'H2',
  'O2',
  'N2',
  'Cl2',
  'F2',
  'CO2',
  'CO',
  'SO2',
  'NH3',
  'NO',
  'NO2',
  'N2O',
  'H2S',
  'HCl',
  'HBr',
  'HI',
  'HF',
  'O3',
  'He',
  'Ne',
  'Ar',
  'Kr',
  'Xe',
  'CH3Cl',
]);

/** Whether a formula is a gas at STP (0 °C, 1 atm). @param {string} f engine formula */
export function isGas(f) {
  if (GASES.has(f)) return true;
  const { el, q } = Vintrix.parse(f);
  const ks = Object.keys(el);
  // Hydrocarbons up to four carbons (methane to butane, ethene, ethyne...).
  return !q && ks.length === 2 && el.C <= 4 && el.H > 0 && !f.includes('.');
}

/** Molar volume at STP, L/mol. */
export const VM = 22.4;
/** Avogadro's number, 1/mol. */
export const NA = 6.022e23;

/** Checks that a datum is a positive finite number. @param {any} v @param {string} what */
export function pos(v, what) {
  if (v === undefined || v === null || v === '') throw new Fail(`Λείπει ${what}.`);
  const x = typeof v === 'number' ? v : Number(String(v).replace(',', '.'));
  if (!Number.isFinite(x) || x <= 0)
    throw new Fail(`Το δεδομένο ${what} πρέπει να είναι θετικός αριθμός (δόθηκε «${esc(String(v))}»).`);
  return x;
}

/** @typedef {{ t: string, m: string[] }} SolveStep */
/** @typedef {{ n: string, v: number, s: number, u: string }} Answer */

/** An answer record. @param {string} n @param {number} v @param {string} u @param {number} [s] @returns {Answer} */
export const ans = (n, v, u, s = 3) => ({ n, v, s, u });

/** A result number with its unit. @param {number} v @param {string} u */
export const q = (v, u) => num(v) + (u ? ' ' + u : '');
