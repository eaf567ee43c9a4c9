// @ts-check
// Oxidation numbers by the school rules: F −1; metals of groups 1 and 2 +1 and +2; H +1 (−1 with
// metals only); O −2; the last element from the total charge. A salt of a polyatomic ion is also
// split into its two ions, each worked the same way (NH4NO3: N −3 in NH4⁺ and +5 in NO3⁻).
import { Fail } from '../../solver/fail.js';
import { Vintrix } from '../../beaker/vintrix.js';
import { norm, readFormula, chem } from '../../solver/text.js';

/**
 * @typedef {{ f: string, q: number, v: Record<string, number | number[]>, st: string[],
 *   io?: OxiRecord[] }} OxiRecord
 * `v`: element → oxidation number (a mean for atoms that differ, as in Fe3O4); for a salt whose two
 * ions hold one element with different numbers, [number in the cation, number in the anion].
 */

/** Polyatomic ions of school salts: formula → charge. */
/** @type {Record<string, number>} */
const POLY = {
  NH4: 1,
  NO3: -1,
  NO2: -1,
  SO4: -2,
  SO3: -2,
  CO3: -2,
  HCO3: -1,
  PO4: -3,
  HPO4: -2,
  H2PO4: -1,
  MnO4: -1,
  CrO4: -2,
  Cr2O7: -2,
  OH: -1,
  CN: -1,
  SCN: -1,
  ClO: -1,
  ClO2: -1,
  ClO3: -1,
  ClO4: -1,
  BrO3: -1,
  IO3: -1,
  CH3COO: -1,
  HSO4: -1,
  HSO3: -1,
  C2O4: -2,
  S2O3: -2,
  SiO3: -2,
};
const METAL = new Set(['al', 'ae', 'tr', 'me', 'la', 'ac']);

/** @param {number} x */
function sign(x) {
  if (Number.isInteger(x)) return x > 0 ? '+' + x : x < 0 ? '−' + -x : '0';
  for (let d = 2; d <= 12; d++) {
    const n = Math.round(x * d);
    if (Math.abs(n / d - x) < 1e-9) return (n > 0 ? '+' : '−') + Math.abs(n) + '/' + d;
  }
  return (x > 0 ? '+' : '−') + Math.abs(x).toFixed(2).replace('.', ',');
}
/** @param {string} f @param {number} q */
const ion = (f, q) => chem(q ? f + '^' + (Math.abs(q) > 1 ? Math.abs(q) : '') + (q > 0 ? '+' : '-') : f);

/**
 * The rules on one formula (no split into ions).
 * @param {any} A the atom engine
 * @param {string} f engine formula
 * @returns {OxiRecord}
 */
function rules(A, f) {
  const { el, q } = Vintrix.parse(f);
  const els = Object.keys(el);
  /** @type {Record<string, number>} */
  const v = {};
  const st = [];
  const F = ion(f.replace(/\^.*$/, ''), q);
  if (els.length === 1) {
    const e = els[0];
    v[e] = q / el[e];
    st.push(
      q === 0
        ? `Το ${e} είναι ελεύθερο στοιχείο: αριθμός οξείδωσης 0.`
        : el[e] === 1
          ? `Μονοατομικό ιόν: ο αριθμός οξείδωσης είναι το φορτίο του, ${sign(q)}.`
          : `Άθροισμα = φορτίο: ${el[e]}·x = ${sign(q)} ⇒ x = ${sign(v[e])} για το ${e}.`,
    );
    return { f, q, v, st };
  }
  const fam = (/** @type {string} */ e) => A.fam(A.BY[e].z);
  const metals = els.filter((e) => METAL.has(fam(e)));
  const unknown = () => els.filter((e) => v[e] === undefined);
  /** Assigns a rule's number, unless the element is the last unknown (that one comes from the charge). */
  const give = (/** @type {string} */ e, /** @type {number} */ x, /** @type {string} */ why) => {
    if (v[e] !== undefined || !el[e] || unknown().length <= 1) return;
    v[e] = x;
    st.push(`${why}: ${e} = ${sign(x)}.`);
  };
  give('F', -1, 'Το φθόριο έχει πάντα −1');
  for (const e of els) {
    const g = A.grp(A.BY[e].z);
    if (fam(e) === 'al') give(e, 1, 'Τα μέταλλα της 1ης ομάδας έχουν +1');
    else if (fam(e) === 'ae' && g === 2) give(e, 2, 'Τα μέταλλα της 2ης ομάδας έχουν +2');
  }
  if (el.H) {
    const withMetalsOnly = metals.length > 0 && els.every((e) => e === 'H' || metals.includes(e));
    give(
      'H',
      withMetalsOnly ? -1 : 1,
      withMetalsOnly ? 'Το υδρογόνο με μέταλλα (υδρίδια) έχει −1' : 'Το υδρογόνο έχει +1',
    );
  }
  give('O', -2, 'Το οξυγόνο έχει −2');
  // In a binary compound a heavier halogen that is the more electronegative element has −1 (FeCl3).
  if (unknown().length === 2) {
    const [x, y] = unknown();
    const hal = [x, y].find((e) => ['Cl', 'Br', 'I'].includes(e) && A.BY[e].x > A.BY[e === x ? y : x].x);
    if (hal && els.length === 2) give(hal, -1, `Το ${hal}, πιο ηλεκτραρνητικό, έχει −1 στις δυαδικές ενώσεις`);
  }
  const left = unknown();
  if (left.length !== 1) {
    throw new Fail(
      `Με τους κανόνες δεν βρίσκονται οι αριθμοί οξείδωσης του ${F}: μένουν άγνωστοι για ${left.join(', ')}.`,
    );
  }
  const e = left[0];
  let sum = 0;
  const terms = [];
  for (const k of els) {
    if (k === e) terms.push((el[k] > 1 ? el[k] : '') + 'x');
    else {
      sum += el[k] * v[k];
      terms.push((el[k] > 1 ? el[k] + '·' : '') + '(' + sign(v[k]) + ')');
    }
  }
  v[e] = (q - sum) / el[e];
  st.push(
    `Το άθροισμα των αριθμών οξείδωσης είναι το φορτίο (${sign(q)}): ${terms.join(' + ')} = ${sign(q)} ⇒ x = ${sign(v[e])} για το ${e}.`,
  );
  if (!Number.isInteger(v[e]))
    st.push(
      `Μη ακέραιος αριθμός: είναι ο μέσος όρος, γιατί τα άτομα ${e} του ${F} δεν έχουν όλα τον ίδιο αριθμό οξείδωσης.`,
    );
  return { f, q, v, st };
}

/**
 * A salt of a polyatomic ion as its two ions, or null: "KMnO4", "(NH4)2SO4", "Al2(SO4)3", "NH4NO3".
 * @param {any} A
 * @param {string} f
 * @returns {[string, number, number, string, number, number] | null} cation, count, charge, anion, count, charge
 */
function split(A, f) {
  if (f.includes('^') || f.includes('.')) return null;
  const cat = /^(?:\(NH4\)(\d+)|NH4|([A-Z][a-z]?)(\d*))/.exec(f);
  if (!cat) return null;
  const cf = cat[2] || 'NH4';
  if (cat[2] && !METAL.has(A.fam(A.BY[cat[2]]?.z ?? 0) || '')) return null;
  const nc = Number(cat[1] || cat[3] || 1);
  const rest = f.slice(cat[0].length);
  const an = /^(?:\(([A-Za-z0-9]+)\)(\d+)|([A-Za-z0-9]+))$/.exec(rest);
  if (!an) return null;
  const af = an[1] || an[3];
  const na = Number(an[2] || 1);
  if (!(af in POLY) || POLY[af] >= 0) return null;
  const qc = (-POLY[af] * na) / nc;
  if (cf === 'NH4' ? qc !== 1 : !(Number.isInteger(qc) && qc >= 1 && qc <= 4)) return null;
  return [cf, nc, qc, af, na, POLY[af]];
}

/**
 * Oxidation numbers of a formula or an ion, with the steps.
 * @param {any} A the atom engine
 * @param {string} text e.g. "H2SO4", "KMnO4", "Cr2O7^2-", "NH4+"
 * @returns {OxiRecord}
 */
export function oxi(A, text) {
  const f = readFormula(norm(String(text ?? '')));
  // Acetates are written anion first (CH3COONa): turn them around before splitting.
  const turned = /^CH3COO(.+)$/.exec(f);
  const parts = split(A, turned ? turned[1] + 'CH3COO' : f);
  if (!parts) return rules(A, f);
  const [cf, nc, qc, af, na, qa] = parts;
  const io = [rules(A, cf + '^' + (qc > 1 ? qc : '') + '+'), rules(A, af + '^' + (-qa > 1 ? -qa : '') + '-')];
  /** @type {Record<string, number | number[]>} */
  const v = {};
  for (const e of Object.keys(Vintrix.parse(f).el)) {
    const a = io[0].v[e];
    const b = io[1].v[e];
    v[e] =
      a !== undefined && b !== undefined && a !== b
        ? [/** @type {number} */ (a), /** @type {number} */ (b)]
        : /** @type {number} */ (a ?? b);
  }
  const st = [
    `Το ${chem(f)} αποτελείται από ${nc > 1 ? nc + ' ' : ''}${ion(cf, qc)} και ${na > 1 ? na + ' ' : ''}${ion(af, qa)}: κάθε ιόν χωριστά.`,
  ];
  for (const r of io) for (const s of r.st) st.push(`${ion(r.f.replace(/\^.*$/, ''), r.q)}: ${s}`);
  return { f, q: 0, v, st, io };
}
