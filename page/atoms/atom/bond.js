// @ts-check
// The compound of two elements, as the school explains it: ionic between a metal and a non-metal
// (covalent when their electronegativities differ by less than 1.7 and the metal is not a
// transition metal: AlCl3, BeCl2), covalent between non-metals; the formula from the ions'
// charges or the valences; bond and molecule polarity; a note where the octet rule does not suffice.
import { Fail } from '../../solver/fail.js';

/**
 * @typedef {{ a: string, b: string, f: string, t: 'ion' | 'cov', d: number, pol: 'pol' | 'np',
 *   mp: 'pol' | 'np' | null, q: Record<string, number> | null, v: Record<string, number> | null,
 *   o: number | null, n: string }} Bond
 */

const METAL = new Set(['al', 'ae', 'tr', 'me', 'la', 'ac']);
/** Usual ion charge of metals outside groups 1, 2 and 13, with the other common one for the note. */
/** @type {Record<string, [number, number | null]>} */
const USUAL = {
  Fe: [3, 2],
  Cu: [2, 1],
  Zn: [2, null],
  Ag: [1, null],
  Pb: [2, 4],
  Sn: [2, 4],
  Mn: [2, null],
  Cr: [3, null],
  Ni: [2, null],
  Co: [2, null],
  Hg: [2, 1],
  Au: [3, 1],
  Cd: [2, null],
  Ti: [4, null],
  Bi: [3, null],
  Pt: [2, 4],
};
const DIATOMIC = { H: 1, N: 3, O: 2, F: 1, Cl: 1, Br: 1, I: 1 };
/** Pairs whose school formula is not the one of the simplest valences. */
/** @type {Record<string, [Record<string, number>, string]>} */
const SPECIAL = {
  'O,S': [
    { S: 4 },
    'Το θείο σχηματίζει και SO₃· στο SO₂ και στο SO₃ ο κανόνας της οκτάδας τηρείται μόνο με ημιπολικό (δοτικό) δεσμό.',
  ],
  'C,O': [{}, 'Ο άνθρακας σχηματίζει και CO (με ημιπολικό δεσμό).'],
  'N,O': [
    {},
    'Το άζωτο σχηματίζει πολλά οξείδια (N₂O, NO, NO₂, N₂O₅)· το NO και το NO₂ έχουν μονήρες ηλεκτρόνιο και δεν τηρούν τον κανόνα της οκτάδας.',
  ],
  'O,P': [{}, 'Ο φωσφόρος σχηματίζει και P₂O₅ (P₄O₁₀), με περισσότερα από 8 ηλεκτρόνια γύρω από τον P.'],
  'Cl,P': [{}, 'Ο φωσφόρος σχηματίζει και PCl₅, με 10 ηλεκτρόνια γύρω του: εκεί ο κανόνας της οκτάδας δεν ισχύει.'],
};
const SUB = '₀₁₂₃₄₅₆₇₈₉';
/** @param {string} t */
const subs = (t) => t.replace(/\d/g, (d) => SUB[Number(d)]);
/** @param {number} a @param {number} b */
function gcd(a, b) {
  while (b) [a, b] = [b, a % b];
  return a;
}
/** @param {number} x */
const n2 = (x) => x.toFixed(2).replace('.', ',');

/**
 * @param {any} A the atom engine (element table and its functions)
 * @param {any} x symbol (any letter case) or atomic number
 */
function element(A, x) {
  const t = String(x ?? '').trim();
  const e = A.EL.find((/** @type {any} */ r) => String(r.z) === t || r.s.toLowerCase() === t.toLowerCase());
  if (!e) throw new Fail('Άγνωστο στοιχείο: ' + t.replace(/[<>&"]/g, ''));
  return e;
}

/** Valence electrons of a main-group element. @param {any} A @param {number} z */
const ve = (A, z) => {
  const g = A.grp(z);
  return g <= 2 ? g : g - 10;
};

/**
 * @param {any} A
 * @param {any} a
 * @param {any} b
 * @returns {Bond | null} null when the two make no compound (two metals, a noble gas, one non-metal
 *   that is not a diatomic gas)
 */
export function bond(A, a, b) {
  const ea = element(A, a);
  const eb = element(A, b);
  const fa = A.fam(ea.z);
  const fb = A.fam(eb.z);
  if (fa === 'no' || fb === 'no') return null;
  const ma = METAL.has(fa);
  const mb = METAL.has(fb);
  if (ma && mb) return null;
  if (ea.x === null || eb.x === null) return null;
  const d = Math.round(Math.abs(ea.x - eb.x) * 100) / 100;

  if (ea.s === eb.s) {
    const o = /** @type {Record<string, number>} */ (DIATOMIC)[ea.s];
    if (!o) return null;
    const kind = ['', 'απλός', 'διπλός', 'τριπλός'][o];
    return {
      a: ea.s,
      b: eb.s,
      f: ea.s + '2',
      t: 'cov',
      d: 0,
      pol: 'np',
      mp: 'np',
      q: null,
      v: { [ea.s]: o },
      o,
      n: `Μη πολικός ομοιοπολικός δεσμός (${kind}) ανάμεσα σε ίδια άτομα.`,
    };
  }

  if (ma || mb) {
    const [M, X] = ma ? [ea, eb] : [eb, ea];
    const gM = A.grp(M.z);
    const gX = A.grp(X.z);
    let qM = gM <= 2 ? gM : gM === 13 ? 3 : USUAL[M.s]?.[0];
    if (!qM) return null;
    const qX = X.s === 'H' ? -1 : gX >= 15 && gX <= 17 ? gX - 18 : null;
    if (qX === null) return null;
    const g = gcd(qM, -qX);
    const nM = -qX / g;
    const nX = qM / g;
    const f = M.s + (nM > 1 ? nM : '') + X.s + (nX > 1 ? nX : '');
    const notes = [];
    const transition = fa === 'tr' || fb === 'tr';
    const covalent = d < 1.7 && !transition && !(gM <= 2 && M.s !== 'Be');
    const other = USUAL[M.s]?.[1];
    if (other) notes.push(`Το ${M.s} σχηματίζει και ιόν με φορτίο ${other}+.`);
    if (covalent) {
      notes.push(
        `Μέταλλο με αμέταλλο, αλλά η διαφορά ηλεκτραρνητικότητας (${n2(d)}) είναι μικρότερη από 1,7: ο δεσμός είναι πολωμένος ομοιοπολικός.`,
      );
      const around = 2 * qM;
      if (around < 8)
        notes.push(
          `Το ${M.s} έχει μόνο ${around} ηλεκτρόνια στη στιβάδα σθένους του: ο κανόνας της οκτάδας δεν φτάνει` +
            (M.s === 'Al' ? ` (το ${subs(f)} σχηματίζει διμερή μόρια ${subs('Al2' + X.s + '6')}).` : '.'),
        );
      return {
        a: ea.s,
        b: eb.s,
        f,
        t: 'cov',
        d,
        pol: 'pol',
        mp: null,
        q: null,
        v: { [M.s]: qM, [X.s]: -qX },
        o: null,
        n: notes.join(' '),
      };
    }
    if (d < 1.7)
      notes.push(
        `Η διαφορά ηλεκτραρνητικότητας (${n2(d)}) είναι μικρότερη από 1,7: ο δεσμός έχει και ομοιοπολικό χαρακτήρα.`,
      );
    return {
      a: ea.s,
      b: eb.s,
      f,
      t: 'ion',
      d,
      pol: 'pol',
      mp: null,
      q: { [M.s]: qM, [X.s]: qX },
      v: null,
      o: null,
      n: notes.join(' '),
    };
  }

  // Two non-metals: shared pairs, as many as each atom needs for its octet (two for hydrogen).
  const vOf = (/** @type {any} */ e) => (e.s === 'H' ? 1 : ve(A, e.z) <= 4 ? ve(A, e.z) : 8 - ve(A, e.z));
  const key = [ea.s, eb.s].sort().join(',');
  const sp = SPECIAL[key];
  const va = sp?.[0][ea.s] ?? vOf(ea);
  const vb = sp?.[0][eb.s] ?? vOf(eb);
  const g = gcd(va, vb);
  const na = vb / g;
  const nb = va / g;
  // Hydrogen first before groups 16 and 17 (H2O, HCl), last otherwise (CH4, NH3); else the less
  // electronegative element first (CO2, CCl4, OF2).
  let first = ea.x <= eb.x ? 0 : 1;
  if (ea.s === 'H' || eb.s === 'H') {
    const other = ea.s === 'H' ? eb : ea;
    const hFirst = A.grp(other.z) >= 16;
    first = (ea.s === 'H') === hFirst ? 0 : 1;
  }
  /** @type {[string, number][]} */
  const parts = [
    [ea.s, na],
    [eb.s, nb],
  ];
  if (first === 1) parts.reverse();
  const f = parts.map(([s, k]) => s + (k > 1 ? k : '')).join('');
  const notes = [];
  if (sp) notes.push(sp[1]);
  // Molecular polarity of AXn: symmetric, without lone pairs on the central atom, means non-polar.
  let mp = null;
  if (na + nb === 2) mp = d > 0 ? 'pol' : 'np';
  else if (na === 1 || nb === 1) {
    const [C, vC] = na === 1 ? [ea, va] : [eb, vb];
    const lone = (ve(A, C.z) - vC) / 2;
    mp = lone > 0 ? 'pol' : 'np';
    const around = ve(A, C.z) + vC;
    if (C.s !== 'H' && around < 8 && !sp)
      notes.push(
        `Το ${C.s} έχει μόνο ${around} ηλεκτρόνια γύρω του: ο κανόνας της οκτάδας δεν φτάνει (ελλειμματικό σε ηλεκτρόνια).`,
      );
    if (mp === 'np' && d > 0)
      notes.push('Οι δεσμοί είναι πολωμένοι, αλλά το μόριο είναι συμμετρικό και δεν είναι πολικό.');
  }
  if (d > 0 && d < 0.5)
    notes.push(`Η διαφορά ηλεκτραρνητικότητας (${n2(d)}) είναι μικρή: ο δεσμός είναι ελάχιστα πολωμένος.`);
  return {
    a: ea.s,
    b: eb.s,
    f,
    t: 'cov',
    d,
    pol: d > 0 ? 'pol' : 'np',
    mp: /** @type {'pol'|'np'|null} */ (mp),
    q: null,
    v: { [ea.s]: va, [eb.s]: vb },
    o: null,
    n: notes.join(' '),
  };
}
