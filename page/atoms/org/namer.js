// @ts-check
// Greek IUPAC names: main-chain choice, name assembly, the special classes and the
// rule that drops locants when the short name is unambiguous among the isomers.
import {
  VAL,
  adjacency,
  add,
  centreKey,
  copy,
  count,
  del,
  formula,
  key,
  nH,
  parse,
  rooted,
  treePath,
} from './graph.js';
import { badAt, groups, present, stable } from './groups.js';
import {
  ACETYLIDE_END,
  ACID_ONE,
  ALKOXIDE,
  ALKOXY,
  ALKYL,
  ESTER_ADJ,
  ESTER_WORD,
  ETHER_WORD,
  HC_END,
  METAL,
  MULT,
  PREFIX,
  STEM,
  SUFFIX,
  TRIVIAL,
} from './texts.js';

/** @typedef {import('./graph.js').Molecule} Molecule */
/** @typedef {import('./groups.js').Groups} Groups */

const greek = new Intl.Collator('el');

/** Alkyl names by the rooted text of the branch's first atom. @type {Map<string, string>} */
const ALKYL_BY = new Map(ALKYL.map(([shape, n]) => [rooted(parse(shape), 0, -1), n]));
/** @type {Map<string, string>} */
const TRIVIAL_BY = new Map(TRIVIAL.map(([shape, n]) => [key(parse(shape)), n]));

const PRINCIPAL = ['acid', 'salt', 'nitrile', 'ald', 'ket', 'alc', 'alkox', 'amine'];
const LOCANT_SHOWN = ['ket', 'alc', 'amine', 'alkox'];
/** Heavy-atom limit of the short-name test, which names every isomer of the formula. */
const SHORT_LIMIT = 7;

/** @type {Map<string, string|null>} */
const nameCache = new Map();
/** @type {Map<string, Map<string, number>>} */
const shortCache = new Map();

/** @param {number} a @param {number} b */
const byNum = (a, b) => a - b;

/**
 * Joins two pieces of one word. A vowel followed by ι or υ would read as a diphthong
 * ("τετραιωδο", "μεθυλουδροξυ"), so Greek spelling marks the second with a diaeresis.
 * @param {string} a @param {string} b
 */
function glue(a, b) {
  if (/[αεο]$/.test(a) && /^[ιυ]/.test(b)) return a + (b[0] === 'ι' ? 'ϊ' : 'ϋ') + b.slice(1);
  return a + b;
}

/**
 * Compares two score lists element by element; a missing element counts as 99.
 * @param {number[]} a @param {number[]} b
 */
function cmpList(a, b) {
  const n = Math.max(a.length, b.length);
  for (let i = 0; i < n; i++) {
    const d = (a[i] ?? 99) - (b[i] ?? 99);
    if (d) return d;
  }
  return 0;
}
/** @param {number[][]} a @param {number[][]} b */
function cmpScore(a, b) {
  for (let i = 0; i < a.length; i++) {
    const d = cmpList(a[i], b[i]);
    if (d) return d;
  }
  return 0;
}

/**
 * Prefix of the substituent j hanging on chain atom a, or "?" when it has none.
 * @param {Molecule} m @param {number[][][]} adj @param {number} a @param {number} j @param {number} o
 */
function prefixOf(m, adj, a, j, o) {
  const el = m.a[j];
  if (el === 'Cl' || el === 'Br' || el === 'I') return PREFIX[el];
  if (el === 'N' && o === 1) return PREFIX.amino;
  if (el === 'O' && o === 2) return PREFIX.oxo;
  if (el === 'O' && o === 1) {
    const far = adj[j].filter(([k]) => k !== a);
    if (!far.length) return PREFIX.hydroxy;
    if (far.length === 1 && m.a[far[0][0]] === 'C') {
      const n = ALKYL_BY.get(rooted(m, far[0][0], j, adj));
      if (n && ALKOXY.includes(n)) return n.replace(/υλ$/, 'οξυ');
    }
    return '?';
  }
  if (el === 'C' && o === 1) {
    const n = ALKYL_BY.get(rooted(m, j, a, adj));
    if (n && !n.includes(' ')) return n + 'ο';
  }
  return '?';
}

/**
 * @typedef {{p: number[], cls: string|null, P: number, pl: number[], ene: number[], yne: number[],
 *   subs: [string, number][], namable: boolean, onP: number}} Chain
 */

/** Substituent texts in alphabetical order with their locants, for the last tie between two chains. */
const subsText = (/** @type {[string, number][]} */ subs) =>
  [...subs].sort((x, y) => greek.compare(x[0], y[0]) || x[1] - y[1]).map((x) => x[0] + ' ' + x[1]);

/**
 * Orders two chains that tie on every numbering rule: at the first point of difference, the substituent
 * that comes first alphabetically wins; equal substituents give equal names.
 * @param {{subs: [string, number][]}} a @param {{subs: [string, number][]}} b
 */
function cmpChainText(a, b) {
  const x = subsText(a.subs);
  const y = subsText(b.subs);
  for (let i = 0; i < Math.min(x.length, y.length); i++) {
    const d = greek.compare(x[i], y[i]);
    if (d) return d;
  }
  return x.length - y.length;
}

/**
 * The best main chain by the nine-part score, or null when there is none or it is refused.
 * @param {Molecule} m @param {Groups} G
 * @returns {Chain|null}
 */
export function chain(m, G) {
  if (G.bad.length || G.ester.length || !m.a.includes('C')) return null;
  const cls = PRINCIPAL.find((k) => G[k].length) ?? null;
  const ents = cls ? G[cls] : [];
  const pc = ents.map((e) => e[0]);
  const excl = new Set(ents.flatMap((e) => e.slice(1)));
  const adj = adjacency(m);
  const carbons = m.a.flatMap((el, i) => (el === 'C' ? [i] : []));
  /** @type {Chain|null} */
  let best = null;
  /** @type {number[][]} */
  let bestScore = [];
  for (const s of carbons) {
    for (const e of carbons) {
      const p = treePath(adj, s, e);
      if (!p || p.some((i) => m.a[i] !== 'C')) continue;
      const pos = new Map(p.map((at, k) => [at, k + 1]));
      const onPc = pc.filter((c) => pos.has(c));
      if (cls && !onPc.length) continue;
      const pl = onPc.map((c) => /** @type {number} */ (pos.get(c))).sort(byNum);
      /** @param {number[][]} pairs */
      const locs = (pairs) =>
        pairs
          .filter(([x, y]) => pos.has(x) && pos.has(y))
          .map(([x, y]) => Math.min(/** @type {number} */ (pos.get(x)), /** @type {number} */ (pos.get(y))))
          .sort(byNum);
      const ene = locs(G.ene);
      const yne = locs(G.yne);
      /** @type {[string, number][]} */
      const subs = [];
      p.forEach((at, k) => {
        for (const [j, o] of adj[at]) if (!pos.has(j) && !excl.has(j)) subs.push([prefixOf(m, adj, at, j, o), k + 1]);
      });
      const ordered = [...subs].sort((x, y) => greek.compare(x[0], y[0]) || x[1] - y[1]).map((x) => x[1]);
      const namable = !subs.some((x) => x[0] === '?');
      const score = [
        [-onPc.length],
        [-(ene.length + yne.length)],
        [-p.length],
        pl,
        [...ene, ...yne].sort(byNum),
        ene,
        [-subs.length],
        subs.map((x) => x[1]).sort(byNum),
        ordered,
        [namable ? 0 : 1],
      ];
      const d = best ? cmpScore(score, bestScore) : -1;
      const cand = { p, cls, P: pc.length, pl, ene, yne, subs, namable, onP: onPc.length };
      // Chains that every rule above ties are told apart by their substituents, never by the order in
      // which the atoms were written: the same molecule must always get the same name.
      if (d < 0 || (d === 0 && best && cmpChainText(cand, best) < 0)) {
        best = cand;
        bestScore = score;
      }
    }
  }
  if (!best) return null;
  const ene = best.ene.length;
  const yne = best.yne.length;
  if (!best.namable || best.p.length > 8 || best.onP < best.P) return null;
  if (ene < G.ene.length || yne < G.yne.length) return null;
  if ((ene && yne) || yne > 1 || ene > 2) return null;
  return best;
}

/**
 * Substituent prefixes grouped by text, in Greek alphabetical order.
 * @param {[string, number][]} subs @param {boolean} loc
 * @returns {string|null}
 */
function prefixes(subs, loc) {
  /** @type {Map<string, number[]>} */
  const by = new Map();
  for (const [t, l] of subs) by.set(t, [...(by.get(t) ?? []), l]);
  const parts = [];
  for (const t of [...by.keys()].sort(greek.compare)) {
    const ls = /** @type {number[]} */ (by.get(t)).sort(byNum);
    const mu = MULT[ls.length];
    if (mu === undefined) return null;
    parts.push(loc ? ls.join(',') + '-' + glue(mu, t) : glue(mu, t));
  }
  return loc ? parts.join('-') : parts.reduce(glue, '');
}

/**
 * The name of a chosen chain, with or without locants; null when it has no suffix or multiplier.
 * @param {Chain} c @param {boolean} loc
 */
export function assemble(c, loc) {
  const pre = prefixes(c.subs, loc);
  if (pre === null) return null;
  const infix = c.yne.length ? 'ιν' : c.ene.length === 2 ? 'αδιεν' : c.ene.length === 1 ? 'εν' : 'αν';
  // On two carbons the multiple bond can only be 1, so it is never numbered (αιθένιο).
  const ml = loc && c.p.length > 2 ? [...c.ene, ...c.yne].join(',') : '';
  const stem = STEM[c.p.length];
  let base;
  if (!c.cls) base = (ml ? ml + '-' : '') + stem + HC_END[infix];
  else {
    const suf = SUFFIX[c.cls][c.P];
    if (!suf) return null;
    const pl = loc && LOCANT_SHOWN.includes(c.cls) ? c.pl.join(',') : '';
    if (ml && pl && c.P > 1 && suf.startsWith('ο')) {
      // The linking vowel of a multiplied ending stays with the stem: 3-βουτενο-1,2-διόλη.
      base = ml + '-' + stem + infix + 'ο-' + pl + '-' + suf.slice(1);
    } else if (ml) base = ml + '-' + stem + infix + (pl ? '-' + pl + '-' : '') + suf;
    else base = (pl ? pl + '-' : '') + stem + infix + suf;
  }
  return loc && pre && /^\d/.test(base) ? pre + '-' + base : glue(pre, base);
}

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
  for (let step = 1; step < total; step++) {
    // Every fault that makes a molecule unstable survives the addition of atoms, so an
    // unstable molecule is dropped as soon as it appears (null marks its key as seen).
    /** @type {Map<string, Growing|null>} */
    const next = new Map();
    const last = step === total - 1;
    for (const g of gen) {
      for (const el of els) {
        if ((g.used[el] ?? 0) >= counts[el]) continue;
        for (let i = 0; i < g.m.a.length; i++) {
          const h = nH(g.m, i);
          const onC = g.m.a[i] === 'C';
          if (!onC && el !== 'C') continue;
          for (let order = 1; order <= 3; order++) {
            if (h < order || VAL[el] < order || g.u + order - 1 > target) continue;
            if (order > 1 && !onC) continue;
            const u = g.u + order - 1;
            // Each later step adds at most two to the unsaturation.
            if (u + 2 * (total - 1 - step) < target || (last && u !== target)) continue;
            const m2 = copy(g.m);
            const n = add(m2, i, el, order);
            const k = centreKey(m2);
            if (next.has(k)) continue;
            // The parent was stable, so only the two atoms of the new bond can have become faulty.
            const adj = adjacency(m2);
            const ok = !badAt(m2, adj, i) && !badAt(m2, adj, n);
            next.set(k, ok ? { m: m2, u, used: { ...g.used, [el]: (g.used[el] ?? 0) + 1 } } : null);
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
 * How many isomers of the formula share each short name; null past the size limit.
 * @param {Molecule} m
 */
function shortCounts(m) {
  if (m.a.length > SHORT_LIMIT) return null;
  const f = formula(m);
  let c = shortCache.get(f);
  if (!c) {
    c = new Map();
    for (const iso of isomers(count(m), true)) {
      const ch = chain(iso, groups(iso));
      const s = ch && assemble(ch, false);
      if (s) c.set(s, (c.get(s) ?? 0) + 1);
    }
    shortCache.set(f, c);
  }
  return c;
}

/**
 * Greek IUPAC name, or null when the molecule cannot be named. Cached by key.
 * @param {Molecule} m
 * @returns {string|null}
 */
export function name(m) {
  const k = key(m);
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
    if (shortCounts(m)?.get(short) === 1) return short;
  }
  return full;
}

/** Common name, or "". @param {Molecule} m */
export const trivial = (m) => TRIVIAL_BY.get(key(m)) ?? '';
