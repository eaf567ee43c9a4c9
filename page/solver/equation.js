// @ts-check
// Reading an equation that a user typed, balancing it, and completing missing products by pouring
// the reactants into a virtual beaker of the beaker engine.
import { Vintrix } from '../beaker/vintrix.js';
import { Org } from '../atoms/org.js';
import { Fail } from './fail.js';
import { norm, readFormula, chem, esc } from './text.js';

/** @typedef {{ L: string[], R: string[], k: number[], auto: boolean }} Equation */

const ARROW = /\s*(?:→|⟶|⇌|⇄|->|=>|=)\s*/;

/**
 * Splits one side into its terms: on " + " when the side has blanks around a plus, else on every
 * "+" that is not a charge ("^+", "^2+").
 * @param {string} side
 */
function terms(side) {
  if (/\s\+\s/.test(side)) return side.split(/\s+\+\s+/);
  const out = [];
  let cur = '';
  for (const c of side) {
    if (c === '+' && !/\^\d*$/.test(cur)) {
      out.push(cur);
      cur = '';
    } else cur += c;
  }
  out.push(cur);
  return out;
}

/** A term without its typed coefficient (ignored: the solver computes its own). @param {string} t */
const bare = (t) => t.trim().replace(/^\d+(?:[.,/]\d+)?\s*(?=[A-Z([])/, '');

/**
 * Reads "Fe + HCl → FeCl2 + H2" (or "->", "="), or the reactants alone.
 * @param {string} text
 * @returns {{ L: string[], R: string[] | null }}
 */
export function readSides(text) {
  const s = norm(text).trim();
  if (!s) throw new Fail('Γράψε μια χημική εξίσωση, π.χ. «Fe + HCl → FeCl2 + H2», ή μόνο τα αντιδρώντα.');
  const sides = s.split(ARROW);
  if (sides.length > 2) throw new Fail('Η εξίσωση έχει περισσότερα από ένα βέλη.');
  const side = (/** @type {string} */ t, /** @type {string} */ which) => {
    const ts = terms(t).map(bare);
    if (ts.some((x) => !x)) throw new Fail(`Λείπει ουσία ${which} (ένα «+» χωρίς τύπο).`);
    return ts.map(readFormula);
  };
  if (!sides[0].trim()) throw new Fail('Λείπουν τα αντιδρώντα (αριστερά από το βέλος).');
  const L = side(sides[0], 'στα αντιδρώντα');
  if (sides.length === 1 || !sides[1].trim()) return { L, R: null };
  return { L, R: side(sides[1], 'στα προϊόντα') };
}

/**
 * Balances L → R through the organic engine's balancer, or fails saying why.
 * @param {string[]} L
 * @param {string[]} R
 * @returns {number[]}
 */
export function balanceOrFail(L, R) {
  const b = Org.balance(L, R);
  if (b.k) return b.k;
  if (b.no === 'side') {
    throw new Fail(`Το στοιχείο ${esc(b.el || '')} υπάρχει μόνο στη μία πλευρά: η εξίσωση δεν ισοσταθμίζεται.`);
  }
  if (b.no === 'many') {
    throw new Fail(
      'Η εξίσωση ισοσταθμίζεται με πολλούς τρόπους (δεν έχει μοναδικούς μικρότερους συντελεστές): μοιάζει με δύο αντιδράσεις μαζί.',
    );
  }
  throw new Fail(
    'Η εξίσωση δεν ισοσταθμίζεται: κανένας συνδυασμός θετικών συντελεστών δεν διατηρεί όλα τα άτομα' +
      ([...L, ...R].some((f) => f.includes('^')) ? ' και το φορτίο.' : '.'),
  );
}

// ---- product completion -----------------------------------------------------------------

/** @param {string} f */
function keyOf(f) {
  const { el, q } = Vintrix.parse(f);
  return (
    Object.keys(el)
      .sort()
      .map((e) => e + el[e])
      .join('') + (q ? '^' + q : '')
  );
}

/** @type {Map<string, any> | null} */
let REAGENTS = null;

/** Reagents of the beaker engine by composition: the shelf (solutions first), then made salts. */
function reagents() {
  if (REAGENTS) return REAGENTS;
  const m = new Map();
  const shelf = [...Vintrix.SHELF]
    .filter((r) => r.f && r.kind !== 'i')
    .sort((a, b) => (a.kind === 'l' ? 0 : 1) - (b.kind === 'l' ? 0 : 1));
  for (const r of shelf) {
    const k = keyOf(/** @type {string} */ (r.f));
    if (!m.has(k)) m.set(k, r);
  }
  for (const c in Vintrix.CAT) {
    for (const a in Vintrix.ANI) {
      const r = Vintrix.make(c, a, 0.5);
      if (r && r.f && !m.has(keyOf(r.f))) m.set(keyOf(r.f), r);
    }
  }
  REAGENTS = m;
  return m;
}

/** A portion of n mol of a reagent. @param {any} r @param {number} n */
function portionOf(r, n) {
  if (r.id === 'water') return Vintrix.portion(r, 50);
  if (r.kind === 'l') return Vintrix.portion(r, (n / r.M) * 1000);
  return Vintrix.portion(r, n * Vintrix.molar(r.f));
}

/**
 * The terms of one side of a molecular equation text of the beaker engine.
 * @param {string} side
 * @returns {{ f: string, k: number }[]}
 */
function molTerms(side) {
  return side.split(' + ').map((t) => {
    const m = /^(\d+) (.+)$/.exec(t.trim());
    const text = (m ? m[2] : t.trim()).replace(/[↓↑]/g, '');
    return { f: norm(text).replace(/\s+/g, ''), k: m ? Number(m[1]) : 1 };
  });
}

/** Whether the terms of a side, water aside, are exactly the wanted compositions. */
function sameSet(/** @type {{f: string}[]} */ side, /** @type {Set<string>} */ want, /** @type {string} */ water) {
  const got = new Set(side.map((t) => keyOf(t.f)).filter((k) => k !== water));
  return got.size === want.size && [...want].every((k) => got.has(k));
}

/**
 * Products of reactants that react in water: each reactant in excess in turn (and all equal), and
 * of the reactions that have exactly the reactants on their left, the one that goes furthest (the
 * largest ratio of the excess reagent to the others: Na2CO3 + HCl gives CO2, not NaHCO3).
 * @param {string[]} L
 * @returns {{ L: string[], R: string[] }}
 */
export function complete(L) {
  const water = keyOf('H2O');
  const rs = L.map((f) => (Vintrix.parse(f).q ? null : reagents().get(keyOf(f))));
  const missing = L.filter((f, i) => !rs[i]);
  if (missing.length) {
    throw new Fail(
      `Τα προϊόντα βρίσκονται εδώ μόνο για ουσίες του εργαστηρίου σε νερό· το ${missing.map(chem).join(', ')} δεν είναι. Γράψε και τα προϊόντα (με «→»).`,
    );
  }
  const want = new Set(L.map(keyOf).filter((k) => k !== water));
  const trials = L.length > 1 ? [...L.map((_, i) => i), -1] : [-1];
  /** @type {{ score: number, L: string[], R: string[] } | null} */
  let best = null;
  for (const ex of trials) {
    const portions = rs.map((r, i) => portionOf(r, ex < 0 || ex === i ? (ex < 0 ? 0.01 : 0.02) : 0.005));
    let res;
    try {
      res = Vintrix.pour(Vintrix.empty(), portions);
    } catch {
      continue;
    }
    if (!res.rep || !res.rep.ok) continue;
    /** @type {{ L: { f: string, k: number }[], R: { f: string, k: number }[], n: number }[]} */
    const evs = (res.rep.ev || [])
      .filter((/** @type {any} */ e) => e.mol)
      .map((/** @type {any} */ e) => {
        const [left, right] = e.mol.split(' → ');
        return { L: molTerms(left), R: molTerms(right), n: e.n };
      });
    const first = evs.findIndex((e) => sameSet(e.L, want, water));
    if (first < 0) continue;
    // Steps that go on with what the first one made (H3PO4 → NaH2PO4 → Na2HPO4 → Na3PO4) are
    // one reaction: add them up by their extents, so that the intermediates cancel.
    /** @type {Map<string, { f: string, x: number }>} */
    const net = new Map();
    const add = (/** @type {{L: any[], R: any[], n: number}} */ e) => {
      for (const [side, sg] of /** @type {[any[], number][]} */ ([
        [e.L, -1],
        [e.R, 1],
      ])) {
        for (const t of side) {
          const k = keyOf(t.f);
          const o = net.get(k) || { f: t.f, x: 0 };
          o.x += sg * t.k * e.n;
          net.set(k, o);
        }
      }
    };
    add(evs[first]);
    const tiny = 1e-6 * evs[first].n;
    for (const e of evs.slice(first + 1)) {
      const made = new Set([...net].filter(([, o]) => o.x > tiny).map(([k]) => k));
      const lefts = e.L.map((t) => keyOf(t.f)).filter((k) => k !== water);
      if (lefts.some((k) => made.has(k)) && lefts.every((k) => made.has(k) || want.has(k))) add(e);
    }
    const used = [...net].filter(([k, o]) => o.x < -tiny && k !== water).map(([k]) => k);
    const prods = [...net]
      .filter(([, o]) => o.x > tiny)
      .sort(([a], [b]) => (a === water ? 1 : 0) - (b === water ? 1 : 0))
      .map(([, o]) => o.f);
    const waterIn = (net.get(water)?.x ?? 0) < -tiny;
    const Lc = [...L.filter((f) => keyOf(f) !== water), ...(waterIn ? ['H2O'] : [])];
    let cand = null;
    if (used.length === want.size && used.every((k) => want.has(k))) {
      const b = Org.balance(Lc, prods);
      if (b.k) cand = { L: Lc, R: prods, k: b.k };
    }
    if (!cand) {
      const e = evs[first];
      const wIn = e.L.some((t) => keyOf(t.f) === water);
      const L1 = [...L.filter((f) => keyOf(f) !== water), ...(wIn ? ['H2O'] : [])];
      const R1 = e.R.map((t) => t.f);
      const b = Org.balance(L1, R1);
      if (!b.k) continue;
      cand = { L: L1, R: R1, k: b.k };
    }
    let score = 0;
    if (ex >= 0) {
      const i = cand.L.findIndex((f) => keyOf(f) === keyOf(L[ex]));
      const rest = cand.L.reduce((s, f, j) => (j === i || keyOf(f) === water ? s : s + cand.k[j]), 0);
      score = i >= 0 && rest ? cand.k[i] / rest : 0;
    }
    if (!best || score > best.score) best = { score, L: cand.L, R: cand.R };
  }
  if (!best) {
    throw new Fail(
      `${L.map(chem).join(' και ')}: δεν βρέθηκε αντίδραση στο νερό (στους 25 °C). Αν ξέρεις τα προϊόντα, γράψ' τα μετά το «→».`,
    );
  }
  return { L: best.L, R: best.R };
}

/**
 * Reads and balances an equation; with reactants only the products are completed (auto).
 * @param {string} text
 * @returns {Equation}
 */
export function equation(text) {
  const s = readSides(text);
  if (s.R) return { L: s.L, R: s.R, k: balanceOrFail(s.L, s.R), auto: false };
  const c = complete(s.L);
  return { L: c.L, R: c.R, k: balanceOrFail(c.L, c.R), auto: true };
}

/**
 * HTML of an equation, with its coefficients or without them.
 * @param {{ L: string[], R: string[], k?: number[] | null }} E
 * @param {boolean} [withK]
 */
export function eqHtml(E, withK = true) {
  const k = withK && E.k ? E.k : null;
  const side = (/** @type {string[]} */ fs, /** @type {number} */ off) =>
    fs.map((f, i) => (k && k[off + i] > 1 ? k[off + i] + ' ' : '') + chem(f)).join(' + ');
  return side(E.L, 0) + ' → ' + side(E.R, E.L.length);
}

/** The equation without coefficients, as an exercise shows it. @param {{ L: string[], R: string[] }} E */
export const skel = (E) => eqHtml(E, false);

/**
 * The record of an equation given as data ({L, R, k?}): formulas read strictly, coefficients
 * checked when given, computed when not.
 * @param {any} E
 * @returns {Equation}
 */
export function fromRecord(E) {
  if (!E || !Array.isArray(E.L) || !Array.isArray(E.R) || !E.L.length || !E.R.length) {
    throw new Fail('Λείπει η εξίσωση: E με τα αντιδρώντα L και τα προϊόντα R.');
  }
  const L = E.L.map((/** @type {any} */ f) => readFormula(norm(String(f))));
  const R = E.R.map((/** @type {any} */ f) => readFormula(norm(String(f))));
  const k = balanceOrFail(L, R);
  if (Array.isArray(E.k) && E.k.length) {
    /** @type {number[]} */
    const given = E.k.map(Number);
    if (given.length !== k.length || given.some((x) => !Number.isInteger(x) || x <= 0)) {
      throw new Fail('Οι συντελεστές k πρέπει να είναι θετικοί ακέραιοι, ένας για κάθε ουσία.');
    }
    // Typed coefficients are accepted when they are a multiple of the smallest ones.
    const m = given[0] / k[0];
    if (!given.every((x, i) => Math.abs(x - m * k[i]) < 1e-9)) {
      throw new Fail(
        `Οι συντελεστές ${esc(given.join(', '))} δεν ισοσταθμίζουν την εξίσωση (σωστοί: ${k.join(', ')}).`,
      );
    }
    return { L, R, k: given, auto: !!E.auto };
  }
  return { L, R, k, auto: !!E.auto };
}
