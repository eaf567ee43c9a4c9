// @ts-check
// Greek IUPAC names: the special classes, the isomers of a formula and the rule that drops
// locants when the short name is unambiguous among them.
import { VAL, adjacency, centreKey, copy, del, key, nH, numberer, parse, rooted, tree } from './graph.js';
import { badAt, groups, present, stable } from './groups.js';
import {
  ACETYLIDE_END,
  ACID_ONE,
  ALKOXIDE,
  ESTER_ADJ,
  ESTER_WORD,
  ETHER_WORD,
  METAL,
  STEM,
  SUFFIX,
  TRIVIAL,
} from './texts.js';
import { ALKYL_BY, assemble, byNum, chain, cmpChainText, cmpScore, glue, greek, prefixes } from './chain.js';
import { shortCount } from './short.js';

export { assemble, chain };

/** @typedef {import('./graph.js').Molecule} Molecule */
/** @typedef {import('./groups.js').Groups} Groups */

/** @type {Map<string, string>} */
const TRIVIAL_BY = new Map(TRIVIAL.map(([shape, n]) => [key(parse(shape)), n]));

/** Heavy-atom limit of the short-name test. */
const SHORT_LIMIT = 7;

/** @type {Map<string, string|null>} */
const nameCache = new Map();

/**
 * Name of the alkyl branch rooted at r and seen from p: the table's, or built on its longest chain.
 * @param {Molecule} m @param {number} r @param {number} p
 * @returns {string|null}
 */
export function complexAlkyl(m, r, p) {
  const adj = adjacency(m);
  const t = ALKYL_BY.get(rooted(m, r, p, adj));
  if (t) return t;
  // Only saturated carbon branches have alkyl names.
  /** @type {(at: number, from: number) => boolean} */
  const plain = (at, from) => m.a[at] === 'C' && adj[at].every(([k, o]) => k === from || (o === 1 && plain(k, at)));
  if (!plain(r, p)) return null;
  // Every longest chain from the point of attachment: which one names the branch is decided by its
  // substituents below, so that the atoms' written order plays no part.
  /** @type {number[][]} */
  let longest = [];
  /** @type {number[]} */
  const cur = [];
  /** @param {number} at @param {number} from */
  const walk = (at, from) => {
    cur.push(at);
    if (!longest.length || cur.length > longest[0].length) longest = [[...cur]];
    else if (cur.length === longest[0].length) longest.push([...cur]);
    for (const [k] of adj[at]) if (k !== from) walk(k, at);
    cur.pop();
  };
  walk(r, p);
  if (longest[0].length > 8) return null;
  /** @type {{subs: [string, number][], score: number[][]}|null} */
  let best = null;
  for (const path of longest) {
    const on = new Set(path);
    /** @type {[string, number][]} */
    const subs = [];
    let namable = true;
    for (let k = 0; k < path.length; k++) {
      const at = path[k];
      for (const [j] of adj[at]) {
        if (j === p || on.has(j)) continue;
        const n = ALKYL_BY.get(rooted(m, j, at, adj));
        if (!n || n.includes(' ')) namable = false;
        else subs.push([n + 'ο', k + 1]);
      }
    }
    if (!namable) continue;
    const ordered = [...subs].sort((x, y) => greek.compare(x[0], y[0]) || x[1] - y[1]).map((x) => x[1]);
    // More substituents, then lower locants, then lower locants for the first in alphabetical order.
    const score = [[-subs.length], subs.map((x) => x[1]).sort(byNum), ordered];
    const d = best ? cmpScore(score, best.score) : -1;
    if (d < 0 || (d === 0 && best && cmpChainText({ subs }, best) < 0)) best = { subs, score };
  }
  if (!best) return null;
  const pre = prefixes(best.subs, true);
  if (pre === null) return null;
  return pre + STEM[longest[0].length] + 'υλ';
}

/**
 * The text by which a substituent's name is placed in alphabetical order: its first letter, with
 * locants, hyphens, commas and brackets left out, as IUPAC orders complex prefixes.
 * @param {string} n
 */
const alphaText = (n) => n.replace(/[\d,()-]/g, '');

/**
 * The piece holding atom c once the bond between x and y is cut, renumbered.
 * @param {Molecule} m @param {number} x @param {number} y @param {number} c
 * @returns {Molecule}
 */
function piece(m, x, y, c) {
  const b = m.b.filter((t) => !((t[0] === x && t[1] === y) || (t[0] === y && t[1] === x)));
  const cut = { a: m.a, b };
  const adj = adjacency(cut);
  /** @type {number[]} */
  const keep = [];
  /** @param {number} at @param {number} from */
  const walk = (at, from) => {
    keep.push(at);
    for (const [k] of adj[at]) if (k !== from) walk(k, at);
  };
  walk(c, -1);
  keep.sort(byNum);
  const num = new Map(keep.map((at, i) => [at, i]));
  return {
    a: keep.map((at) => m.a[at]),
    b: b
      .filter(([i, j]) => num.has(i) && num.has(j))
      .map(([i, j, o]) => [/** @type {number} */ (num.get(i)), /** @type {number} */ (num.get(j)), o]),
  };
}

/**
 * Structural isomers for element counts (with H): trees grown atom by atom from one carbon.
 * @param {Record<string, number>} counts
 * @param {boolean} [all] false keeps only hydrocarbons and saturated one-class or halide-only molecules
 * @returns {Molecule[]}
 */
export function isomers(counts, all = true) {
  const els = Object.keys(counts ?? {}).filter((k) => k !== 'H');
  const H = counts?.H ?? 0;
  if (!Number.isInteger(H) || H < 0) return [];
  if (els.some((k) => !(k in VAL) || !Number.isInteger(counts[k]) || counts[k] < 0)) return [];
  if (!counts.C) return [];
  // Degree of unsaturation: rings plus pi bonds; trees have no rings.
  const target = 1 + els.reduce((s, k) => s + (counts[k] * (VAL[k] - 2)) / 2, 0) - H / 2;
  if (target < 0 || !Number.isInteger(target)) return [];
  const total = els.reduce((s, k) => s + counts[k], 0);
  /** @typedef {{m: Molecule, u: number, used: Record<string, number>}} Growing */
  /** @type {Growing[]} */
  let gen = [{ m: { a: ['C'], b: [] }, u: 0, used: { C: 1 } }];
  const number = numberer();
  for (let step = 1; step < total; step++) {
    // Every fault that makes a molecule unstable survives the addition of atoms, so an
    // unstable molecule is dropped as soon as it appears (null marks its key as seen).
    /** @type {Map<number, Growing|null>} */
    const next = new Map();
    const last = step === total - 1;
    for (const g of gen) {
      const m = g.m;
      const n = m.a.length;
      const hs = m.a.map((_, i) => nH(m, i));
      const adj = adjacency(m);
      for (const el of els) {
        if ((g.used[el] ?? 0) >= counts[el]) continue;
        for (let i = 0; i < n; i++) {
          const h = hs[i];
          const onC = m.a[i] === 'C';
          if (!onC && el !== 'C') continue;
          for (let order = 1; order <= 3; order++) {
            if (h < order || VAL[el] < order || g.u + order - 1 > target) continue;
            if (order > 1 && !onC) continue;
            const u = g.u + order - 1;
            // Each later step adds at most two to the unsaturation.
            if (u + 2 * (total - 1 - step) < target || (last && u !== target)) continue;
            // The new atom is tried on the parent itself (and its adjacency) and taken off again;
            // most tries give a molecule already seen, and only a new one is copied.
            m.a.push(el);
            m.b.push([i, n, order]);
            adj[i].push([n, order]);
            adj.push([[i, order]]);
            const k = number(m, adj);
            if (!next.has(k)) {
              // The parent was stable, so only the two atoms of the new bond can have become faulty.
              const ok = !badAt(m, adj, i) && !badAt(m, adj, n);
              next.set(k, ok ? { m: copy(m), u, used: { ...g.used, [el]: (g.used[el] ?? 0) + 1 } } : null);
            }
            m.a.pop();
            m.b.pop();
            adj[i].pop();
            adj.pop();
          }
        }
      }
    }
    gen = /** @type {Growing[]} */ ([...next.values()].filter(Boolean));
  }
  let out = gen.filter((g) => g.u === target && stable(g.m)).map((g) => g.m);
  if (!all) {
    out = out.filter((m) => {
      if (m.a.every((e) => e === 'C')) return true;
      const G = groups(m);
      if (G.ene.length || G.yne.length) return false;
      const P = present(G);
      const N = P.reduce((s, k) => s + G[k].length, 0);
      return N === 1 || (P.length === 1 && P[0] === 'hal');
    });
  }
  return out;
}

/**
 * Greek IUPAC name, or null when the molecule cannot be named. Cached by molecule, whatever its atom
 * order; a graph that is not one tree (brackets in the text that leave atoms unbonded) is named
 * without the cache, for the text of one of its parts would stand for it there.
 * @param {Molecule} m
 * @returns {string|null}
 */
export function name(m) {
  if (!tree(m)) return nameOf(m);
  const k = centreKey(m);
  const hit = nameCache.get(k);
  if (hit !== undefined) return hit;
  const n = nameOf(m);
  nameCache.set(k, n);
  return n;
}

/**
 * The name itself, without the cache: `name` keeps one answer per molecule, so a test that checks
 * that every atom order gives one name calls this instead.
 * @param {Molecule} m @returns {string|null}
 */
export function nameOf(m) {
  const G = groups(m);
  if (G.bad.length || !m.a.includes('C')) return null;
  const P = present(G);

  if (G.acet.length) {
    if (G.acet.length > 1) return null;
    const [c, na] = G.acet[0];
    // Only a carbon of a triple bond gives up its hydrogen to the metal.
    if (!G.yne.some((pair) => pair.includes(c))) return null;
    const rest = name(del(copy(m), na));
    if (!rest || !rest.endsWith('ίνιο')) return null;
    return rest.slice(0, -'ίνιο'.length) + ACETYLIDE_END + METAL;
  }

  if (G.alkox.length === 1 && P.length === 1) {
    const [c, o] = G.alkox[0];
    const al = ALKYL_BY.get(rooted(m, c, o));
    if (al && ALKOXIDE.includes(al)) return al.replace(/υλ$/, 'οξείδιο') + METAL;
  }

  if (G.ester.length) {
    if (G.ester.length > 1) return null;
    const [c, , o, r] = G.ester[0];
    const alk = complexAlkyl(m, r, o);
    const acid = name(piece(m, o, r, c));
    if (!alk || !acid || !acid.endsWith(ACID_ONE) || acid.endsWith(SUFFIX.acid[2] ?? '')) return null;
    const part = /^\d/.test(alk) ? '(' + alk + ')' : alk;
    return acid.slice(0, -ACID_ONE.length) + ESTER_ADJ + ' ' + part + ESTER_WORD;
  }

  if (G.ether.length === 1 && P.length === 1) {
    const [o, c1, c2] = G.ether[0];
    const n1 = complexAlkyl(m, c1, o);
    const n2 = complexAlkyl(m, c2, o);
    if (n1 && n2) {
      if (n1 === n2) {
        if (n1.includes(' ')) return null;
        return glue('δι', /^\d/.test(n1) ? '(' + n1 + ')' : n1) + ETHER_WORD;
      }
      // Names with a blank are not joined into one word; the main chain names such ethers.
      if (!n1.includes(' ') && !n2.includes(' ')) {
        const [x, y] = [n1, n2].sort((a, b) => greek.compare(alphaText(a), alphaText(b)) || greek.compare(a, b));
        // A part with its own locants is bracketed, or its locants would seem to number the
        // whole ether: (3-μεθυλοβουτυλο)μεθυλαιθέρας.
        const first = /^\d/.test(x) ? '(' + x + 'ο)' : x + 'ο';
        const second = /^\d/.test(y) ? '(' + y + ')' : y;
        return glue(first, second) + ETHER_WORD;
      }
    }
  }

  if (G.amine.length === 1 && P.length === 1 && !G.ene.length && !G.yne.length) {
    const [c, n] = G.amine[0];
    const al = ALKYL_BY.get(rooted(m, c, n));
    if (al && !al.includes(' ')) return al + 'αμίνη';
  }

  const ch = chain(m, G);
  if (!ch) return null;
  const short = assemble(ch, false);
  if (!short) return null;
  const full = assemble(ch, true);
  const polyol = ch.cls === 'alc' && ch.P > 1;
  const unsat = (ch.cls === 'alc' || ch.cls === 'ket' || ch.cls === 'amine') && G.ene.length + G.yne.length > 0;
  if (!polyol && !unsat) {
    if (short === full) return short;
    if (m.a.length <= SHORT_LIMIT && shortCount(m, short) === 1) return short;
  }
  return full;
}

/** Common name, or "". @param {Molecule} m */
export const trivial = (m) => TRIVIAL_BY.get(key(m)) ?? '';
