// @ts-check
// The atom engine: element table, electron configurations, families, isotopes and
// the build-an-atom calculation. Pure data in, data out; no DOM.
import { ELEMENT_TEXT } from './atom/elements.js';
import { bond } from './atom/bond.js';
import { oxi } from './atom/oxi.js';

/**
 * @typedef {{z: number, s: string, n: string, w: number, lab: boolean,
 *   x: number|null, ie: number|null, r: number|null}} Element
 */

/** @param {string} f */
const num = (f) => (f === '-' ? null : f === '' ? 0 : Number(f));

/** @type {Element[]} */
const EL = ELEMENT_TEXT.split('|').map((rec, i) => {
  const [s, n, w, x, ie, r] = rec.split(',');
  const lab = w.startsWith('~');
  return { z: i + 1, s, n, w: Number(lab ? w.slice(1) : w), lab, x: num(x), ie: num(ie), r: num(r) };
});

/** @type {Record<string, Element>} */
const BY = Object.fromEntries(EL.map((e) => [e.s, e]));

const NOB = [2, 10, 18, 36, 54, 86, 118];

const ORDER = [
  '1s',
  '2s',
  '2p',
  '3s',
  '3p',
  '4s',
  '3d',
  '4p',
  '5s',
  '4d',
  '5p',
  '6s',
  '4f',
  '5d',
  '6p',
  '7s',
  '5f',
  '6d',
  '7p',
];
/** @type {Record<string, number>} */
const CAP = { s: 2, p: 6, d: 10, f: 14 };

// Ground states that the aufbau order gets wrong (half- and fully-filled d shells,
// the 5d/6d electron of the early lanthanides and actinides, lawrencium's 7p).
/** @type {Record<number, string>} */
const EXC = {
  24: '3d5 4s1',
  29: '3d10 4s1',
  41: '4d4 5s1',
  42: '4d5 5s1',
  44: '4d7 5s1',
  45: '4d8 5s1',
  46: '4d10 5s0',
  47: '4d10 5s1',
  57: '4f0 5d1',
  58: '4f1 5d1',
  64: '4f7 5d1',
  78: '5d9 6s1',
  79: '5d10 6s1',
  89: '5f0 6d1',
  90: '5f0 6d2',
  91: '5f2 6d1',
  92: '5f3 6d1',
  93: '5f4 6d1',
  96: '5f7 6d1',
  103: '6d0 7p1',
};

/** @type {Record<number, string>} */
const OLD = {
  1: 'IA',
  2: 'IIA',
  3: 'IIIB',
  4: 'IVB',
  5: 'VB',
  6: 'VIB',
  7: 'VIIB',
  8: 'VIIIB',
  9: 'VIIIB',
  10: 'VIIIB',
  11: 'IB',
  12: 'IIB',
  13: 'IIIA',
  14: 'IVA',
  15: 'VA',
  16: 'VIA',
  17: 'VIIA',
  18: 'VIIIA',
};

/** @type {Record<string, string>} */
const FAM = {
  al: 'Αλκάλια',
  ae: 'Αλκαλικές γαίες',
  tr: 'Στοιχεία μετάπτωσης',
  me: 'Άλλα μέταλλα',
  mo: 'Ημιμέταλλα',
  nm: 'Αμέταλλα',
  ha: 'Αλογόνα',
  no: 'Ευγενή αέρια',
  la: 'Λανθανίδες',
  ac: 'Ακτινίδες',
};
const NONMETALS = new Set(['H', 'C', 'N', 'O', 'F', 'P', 'S', 'Cl', 'Se', 'Br', 'I']);
const METALLOIDS = new Set(['B', 'Si', 'Ge', 'As', 'Sb', 'Te']);

const KL = ['K', 'L', 'M', 'N', 'O', 'P', 'Q'];

/** @type {Record<number, Record<number, number>>} */
const ISO = {
  1: { 1: 99.985, 2: 0.015 },
  2: { 3: 0.0001, 4: 99.9999 },
  3: { 6: 7.6, 7: 92.4 },
  4: { 9: 100 },
  5: { 10: 19.9, 11: 80.1 },
  6: { 12: 98.9, 13: 1.1 },
  7: { 14: 99.63, 15: 0.37 },
  8: { 16: 99.76, 17: 0.04, 18: 0.2 },
  9: { 19: 100 },
  10: { 20: 90.5, 21: 0.3, 22: 9.2 },
  11: { 23: 100 },
  12: { 24: 79, 25: 10, 26: 11 },
  13: { 27: 100 },
  14: { 28: 92.2, 29: 4.7, 30: 3.1 },
  15: { 31: 100 },
  16: { 32: 95, 33: 0.75, 34: 4.24, 36: 0.01 },
  17: { 35: 75.8, 37: 24.2 },
  18: { 36: 0.33, 38: 0.07, 40: 99.6 },
  19: { 39: 93.26, 40: 0.01, 41: 6.73 },
  20: { 40: 96.94, 42: 0.65, 43: 0.13, 44: 2.09, 46: 0.004, 48: 0.186 },
};

const PET = 'τομογραφία εκπομπής ποζιτρονίων (PET) στην ιατρική';
/** Radioactive isotopes: "Z-A" -> [note, half-life, use]. @type {Record<string, string[]>} */
const RAD = {
  '1-3': ['τρίτιο', '12,3 χρόνια', ''],
  '4-10': ['', '1,4 εκατομμύρια χρόνια', ''],
  '6-11': ['', '20 λεπτά', PET],
  '6-14': ['', '5730 χρόνια', 'χρονολόγηση αρχαιολογικών ευρημάτων με άνθρακα-14'],
  '7-13': ['', '10 λεπτά', ''],
  '8-15': ['', '2 λεπτά', ''],
  '9-18': ['', '110 λεπτά', PET],
  '11-22': ['', '2,6 χρόνια', ''],
  '11-24': ['', '15 ώρες', ''],
  '13-26': ['', '717 χιλιάδες χρόνια', ''],
  '15-32': ['', '14 ημέρες', ''],
  '16-35': ['', '87 ημέρες', ''],
  '17-36': ['', '300 χιλιάδες χρόνια', ''],
  '19-40': ['', '1,25 δισεκατομμύρια χρόνια', 'χρονολόγηση πετρωμάτων (μέθοδος καλίου-αργού)'],
  '20-41': ['', '100 χιλιάδες χρόνια', ''],
  '20-45': ['', '163 ημέρες', ''],
};

/** @type {Record<string, number>} */
const ION = { H: 1, Li: 1, Na: 1, K: 1, Be: 2, Mg: 2, Ca: 2, Al: 3, N: -3, P: -3, O: -2, S: -2, F: -1, Cl: -1 };

/** @type {Record<string, string[]>} */
const PROP = {
  r: [
    'Ατομική ακτίνα',
    'pm',
    'Αυξάνεται από πάνω προς τα κάτω σε μια ομάδα και από δεξιά προς τα αριστερά σε μια περίοδο.',
  ],
  x: [
    'Ηλεκτραρνητικότητα',
    '',
    'Αυξάνεται από κάτω προς τα πάνω σε μια ομάδα και από αριστερά προς τα δεξιά σε μια περίοδο· τη μεγαλύτερη έχει το φθόριο.',
  ],
  ie: [
    'Ενέργεια πρώτου ιοντισμού',
    'kJ/mol',
    'Αυξάνεται από κάτω προς τα πάνω σε μια ομάδα και από αριστερά προς τα δεξιά σε μια περίοδο· τη μεγαλύτερη έχουν τα ευγενή αέρια.',
  ],
};

const SUP = '⁰¹²³⁴⁵⁶⁷⁸⁹';
/** @param {number} n */
const sup = (n) => String(n).replace(/\d/g, (d) => SUP[Number(d)]);

/**
 * Ground-state configuration: aufbau filling, then the exception table.
 * @param {number} z atomic number
 * @returns {Record<string, number>} subshell -> electrons, in filling order
 */
function conf(z) {
  /** @type {Record<string, number>} */
  const c = {};
  let left = z;
  for (const sub of ORDER) {
    if (left <= 0) break;
    const k = Math.min(left, CAP[sub[1]]);
    c[sub] = k;
    left -= k;
  }
  const exc = EXC[z];
  if (exc) {
    for (const tok of exc.split(' ')) {
      const sub = tok.slice(0, 2);
      const k = Number(tok.slice(2));
      if (k === 0) delete c[sub];
      else c[sub] = k;
    }
  }
  return c;
}

/**
 * Subshell keys in writing order: by shell number, then s, p, d, f.
 * @param {Record<string, number>} c
 */
function srt(c) {
  return Object.keys(c).sort((a, b) => Number(a[0]) - Number(b[0]) || 'spdf'.indexOf(a[1]) - 'spdf'.indexOf(b[1]));
}

/** @param {number} z */
function confT(z) {
  const c = conf(z);
  return srt(c)
    .map((k) => k + sup(c[k]))
    .join(' ');
}

/**
 * Electrons per shell, index 0 for K.
 * @param {number} z
 */
function shells(z) {
  /** @type {number[]} */
  const out = [];
  const c = conf(z);
  for (const k of Object.keys(c)) {
    const n = Number(k[0]) - 1;
    while (out.length <= n) out.push(0);
    out[n] += c[k];
  }
  return out;
}

/** @param {number} z */
function per(z) {
  if (z <= 2) return 1;
  if (z <= 10) return 2;
  if (z <= 18) return 3;
  if (z <= 36) return 4;
  if (z <= 54) return 5;
  if (z <= 86) return 6;
  return 7;
}

/** @param {number} z */
const fb = (z) => (z >= 57 && z <= 71) || (z >= 89 && z <= 103);

/** @param {number} z */
function grp(z) {
  if (z === 1) return 1;
  if (z === 2) return 18;
  if (fb(z)) return 3;
  const p = per(z);
  const k = z - [0, 0, 2, 10, 18, 36, 54, 86][p];
  if (p <= 3) return k <= 2 ? k : k + 10;
  if (p <= 5) return k;
  return k <= 2 ? k : k - 14;
}

/** @param {number} z */
function main(z) {
  if (fb(z)) return false;
  const g = grp(z);
  return g <= 2 || g >= 13;
}

/** @param {number} z */
function vale(z) {
  if (!main(z)) return null;
  if (z === 2) return 2;
  const g = grp(z);
  return g <= 2 ? g : g - 10;
}

/** @param {number} z */
function fam(z) {
  if (NOB.includes(z)) return 'no';
  if (z >= 57 && z <= 71) return 'la';
  if (z >= 89 && z <= 103) return 'ac';
  const g = grp(z);
  if (g === 17) return 'ha';
  const s = EL[z - 1].s;
  if (NONMETALS.has(s)) return 'nm';
  if (METALLOIDS.has(s)) return 'mo';
  if (g === 1) return 'al';
  if (g === 2) return 'ae';
  if (g >= 3 && g <= 12) return 'tr';
  return 'me';
}

/** @param {number} z */
function st8(z) {
  if (z >= 104) return '?';
  if (z === 35 || z === 80) return 'υγρό';
  if ([1, 2, 7, 8, 9, 10, 17, 18, 36, 54, 86].includes(z)) return 'αέριο';
  return 'στερεό';
}

/**
 * Shell filling of the school model: K 2, L 8, M 8, N 2; electrons past 20 are not placed.
 * @param {number} e electrons
 */
function fill(e) {
  /** @type {number[]} */
  const out = [];
  let left = e;
  for (const size of [2, 8, 8, 2]) {
    if (left <= 0) break;
    const k = Math.min(left, size);
    out.push(k);
    left -= k;
  }
  return out;
}

/** @param {number} q charge */
function chg(q) {
  if (q === 0) return '';
  const m = Math.abs(q);
  return (m > 1 ? sup(m) : '') + (q > 0 ? '⁺' : '⁻');
}

/**
 * Build a particle from its protons, neutrons and electrons.
 * Returns null for counts that are not whole non-negative numbers or more than 118 protons.
 * @param {number} p protons
 * @param {number} n neutrons
 * @param {number} e electrons
 */
function atom(p, n, e) {
  const whole = (/** @type {number} */ v) => Number.isInteger(v) && v >= 0;
  if (!whole(p) || !whole(n) || !whole(e)) return null;
  if (p === 0) return { none: true, q: 0 - e };
  if (p > 118) return null;
  const E = EL[p - 1];
  const A = p + n;
  const q = p - e;
  const pc = ISO[p]?.[A];
  const rad = RAD[`${p}-${A}`];
  let iso = 'bad';
  if (rad) iso = 'rad';
  else if (pc !== undefined) iso = pc >= 99.99 ? 'all' : 'nat';
  const ion = ION[E.s] ?? 0;
  /** @type {Record<string, any>} */
  const out = {
    E,
    A,
    q,
    sh: fill(e),
    sym: `<sup>${A}</sup><sub>${p}</sub>${E.s}${chg(q)}`,
    iso,
    pc: pc ?? null,
    rad: rad ?? null,
    ok: q === 0 || (q === ion && e >= 0),
    ion,
  };
  if (q !== 0 && NOB.includes(e)) out.twin = EL[e - 1];
  return out;
}

export const Atom = {
  EL,
  BY,
  NOB,
  KL,
  OLD,
  ISO,
  RAD,
  ION,
  PROP,
  FAM,
  EXC,
  conf,
  confT,
  srt,
  shells,
  per,
  grp,
  fb,
  main,
  vale,
  fam,
  st8,
  fill,
  chg,
  atom,
  /** The compound of two elements (symbols or atomic numbers), or null. */
  bond: (/** @type {any} */ a, /** @type {any} */ b) => bond(Atom, a, b),
  /** Oxidation numbers of a formula or ion, with their steps. */
  oxi: (/** @type {string} */ f) => oxi(Atom, f),
};
