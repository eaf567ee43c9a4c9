// @ts-check
// The short-name test: how many isomers of a formula share a chain name without locants. Naming
// every isomer of the formula would answer it, but most of them cannot carry the name: a name
// without locants still fixes the chain's length, its ending, how many double and triple bonds it
// has and the multiset of its prefixes. So only those pieces are put together, in every
// arrangement on the chain, and each molecule built is named as any isomer would be.
import { VAL, adjacency, count, formula, numberer, parse } from './graph.js';
import { badAt, groups } from './groups.js';
import { ALKOXY, ALKYL, PREFIX, SUFFIX } from './texts.js';
import { assemble, chain } from './chain.js';

/** @typedef {import('./graph.js').Molecule} Molecule */
/** @typedef {import('./chain.js').Chain} Chain */

/**
 * A group hung on a chain carbon: its atoms (the first bonded to the carbon with order `o`), its
 * own bonds, and the unsaturation (rings plus pi bonds) it brings.
 * @typedef {{t: string, a: string[], b: number[][], o: number, u: number}} Piece
 */

/** @param {string} t @param {string[]} a @param {number[][]} b @param {number} o @returns {Piece} */
const piece = (t, a, b, o) => ({ t, a, b, o, u: o - 1 + b.reduce((s, x) => s + x[2] - 1, 0) });

/** Every prefix that a chain can carry, one piece each (the prefixes of `prefixOf`). */
const PIECES = [
  ...['Cl', 'Br', 'I'].map((el) => piece(PREFIX[/** @type {'Cl'|'Br'|'I'} */ (el)], [el], [], 1)),
  piece(PREFIX.amino, ['N'], [], 1),
  piece(PREFIX.oxo, ['O'], [], 2),
  piece(PREFIX.hydroxy, ['O'], [], 1),
  ...ALKYL.filter(([, n]) => ALKOXY.includes(n)).map(([shape, n]) => {
    const r = parse(shape);
    return piece(n.replace(/υλ$/, 'οξυ'), ['O', ...r.a], [[0, 1, 1], ...r.b.map(([i, j, o]) => [i + 1, j + 1, o])], 1);
  }),
  ...ALKYL.filter(([, n]) => !n.includes(' ')).map(([shape, n]) => {
    const r = parse(shape);
    return piece(n + 'ο', r.a, r.b, 1);
  }),
];

/**
 * What each principal group hangs on its chain carbon. Salts and alkoxides are left out: their
 * O–Na bond is never grown as an isomer, so no isomer has their names.
 * @type {Record<string, Piece[]>}
 */
const PRINCIPAL_PIECES = {
  acid: [piece('', ['O'], [], 2), piece('', ['O'], [], 1)],
  nitrile: [piece('', ['N'], [], 3)],
  ald: [piece('', ['O'], [], 2)],
  ket: [piece('', ['O'], [], 2)],
  alc: [piece('', ['O'], [], 1)],
  amine: [piece('', ['N'], [], 1)],
};

/** Double and triple bonds that a named chain can have. */
const MULTIPLE = [
  [0, 0],
  [1, 0],
  [2, 0],
  [0, 1],
];

/** @type {Map<string, number>} */
const cache = new Map();

/**
 * What is left of `left` (element counts and unsaturation) once the pieces are taken, or null
 * when they do not fit.
 * @param {Record<string, number>} left @param {Piece[]} ps @param {number} times
 */
function take(left, ps, times) {
  const out = { ...left };
  for (const p of ps) {
    for (const el of p.a) out[el] = (out[el] ?? 0) - times;
    out.u -= p.u * times;
  }
  return Object.values(out).some((v) => v < 0) ? null : out;
}

/**
 * The multisets of prefix pieces that use up exactly what is left.
 * @param {Record<string, number>} left @param {number} from @param {Piece[]} acc
 * @param {(ps: Piece[]) => boolean} visit returns true to stop
 * @returns {boolean} whether a visit stopped it
 */
function multisets(left, from, acc, visit) {
  if (Object.values(left).every((v) => v === 0)) return visit(acc);
  for (let i = from; i < PIECES.length; i++) {
    const rest = take(left, [PIECES[i]], 1);
    if (rest && multisets(rest, i, [...acc, PIECES[i]], visit)) return true;
  }
  return false;
}

/**
 * Every way of choosing k of the positions 0..n-1, with repetition when `repeat`, in increasing order.
 * @param {number} n @param {number} k @param {boolean} repeat
 * @returns {number[][]}
 */
function choose(n, k, repeat) {
  /** @type {number[][]} */
  const out = [];
  /** @param {number} from @param {number[]} acc */
  const walk = (from, acc) => {
    if (acc.length === k) {
      out.push(acc);
      return;
    }
    for (let i = from; i < n; i++) walk(repeat ? i : i + 1, [...acc, i]);
  };
  walk(0, []);
  return out;
}

/**
 * How many isomers of m's formula have `short` as the name of their main chain without locants,
 * counted up to two: the same count as naming every isomer that `isomers` grows for the formula.
 * @param {Molecule} m @param {string} short
 * @returns {number} 0, 1 or 2 (two or more)
 */
export function shortCount(m, short) {
  const f = formula(m);
  const ck = f + ' ' + short;
  const hit = cache.get(ck);
  if (hit !== undefined) return hit;
  const c = count(m);
  /** @type {Record<string, number>} */
  const all = {};
  let u = 1 - c.H / 2;
  for (const [el, k] of Object.entries(c)) {
    if (el === 'H') continue;
    all[el] = k;
    u += (k * (VAL[el] - 2)) / 2;
  }
  all.u = u;
  /** @type {Set<number>} */
  const seen = new Set();
  const number = numberer();
  let found = 0;
  /** Names one molecule built on the chain; true once two carry the name. @param {Molecule} x */
  const visit = (x) => {
    const adj = adjacency(x);
    for (let i = 0; i < x.a.length; i++) if (badAt(x, adj, i)) return false;
    const k = number(x, adj);
    if (seen.has(k)) return false;
    seen.add(k);
    const ch = chain(x, groups(x));
    if (ch && assemble(ch, false) === short) found++;
    return found >= 2;
  };
  search: for (let L = 1; L <= Math.min(8, all.C ?? 0); L++) {
    for (const cls of [null, ...Object.keys(PRINCIPAL_PIECES)]) {
      const own = cls ? PRINCIPAL_PIECES[cls] : [];
      const Ps = cls ? SUFFIX[cls].flatMap((s, P) => (s ? [P] : [])) : [0];
      for (const P of Ps) {
        for (const [ene, yne] of MULTIPLE) {
          if (ene + yne > 0 && L < 2) continue;
          /** @type {Chain} */
          const bare = {
            p: Array(L).fill(0),
            cls,
            P,
            pl: [],
            ene: Array(ene).fill(0),
            yne: Array(yne).fill(0),
            subs: [],
            namable: true,
            onP: P,
          };
          const base = assemble(bare, false);
          // The prefixes are glued in front, which changes at most the ending's first letter.
          if (!base || !short.endsWith(base.slice(1))) continue;
          const left = take({ ...all, C: all.C - L, u: all.u - ene - 2 * yne }, own, P);
          if (!left) continue;
          const stop = multisets(left, 0, [], (ps) => {
            if (assemble({ ...bare, subs: ps.map((p) => [p.t, 0]) }, false) !== short) return false;
            return arrangements(L, ene, yne, own, P, ps, visit);
          });
          if (stop) break search;
        }
      }
    }
  }
  const n = Math.min(found, 2);
  cache.set(ck, n);
  return n;
}

/**
 * Builds the chain of L carbons with its multiple bonds, P principal groups and prefix pieces in
 * every arrangement, and hands each molecule to `visit`.
 * @param {number} L @param {number} ene @param {number} yne @param {Piece[]} own @param {number} P
 * @param {Piece[]} ps @param {(x: Molecule) => boolean} visit returns true to stop
 * @returns {boolean} whether a visit stopped it
 */
function arrangements(L, ene, yne, own, P, ps, visit) {
  // Equal pieces are placed together, as one choice of positions with repetition.
  /** @type {{pieces: Piece[], k: number}[]} */
  const hung = P ? [{ pieces: own, k: P }] : [];
  ps.forEach((p, i) => {
    if (i > 0 && ps[i - 1] === p) /** @type {{k: number}} */ (hung.at(-1)).k++;
    else hung.push({ pieces: [p], k: 1 });
  });
  const places = hung.map((h) => choose(L, h.k, true));
  const order = yne ? 3 : 2;
  const multiple = choose(L - 1, yne || ene, false);
  /** @type {number[][]} */
  const picked = [];
  /** @param {number} g @returns {boolean} */
  const walk = (g) => {
    if (g < hung.length) {
      for (const at of places[g]) {
        picked[g] = at;
        if (walk(g + 1)) return true;
      }
      return false;
    }
    for (const at of multiple) {
      /** @type {Molecule} */
      const x = { a: Array(L).fill('C'), b: [] };
      for (let i = 0; i + 1 < L; i++) x.b.push([i, i + 1, at.includes(i) ? order : 1]);
      hung.forEach((h, gi) => {
        for (const q of picked[gi]) for (const p of h.pieces) hang(x, q, p);
      });
      if (visit(x)) return true;
    }
    return false;
  };
  return walk(0);
}

/** Hangs piece p on atom q; changes x. @param {Molecule} x @param {number} q @param {Piece} p */
function hang(x, q, p) {
  const n = x.a.length;
  x.a.push(...p.a);
  x.b.push([q, n, p.o]);
  for (const [i, j, o] of p.b) x.b.push([n + i, n + j, o]);
}
