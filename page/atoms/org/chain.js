// @ts-check
// The main chain of a name and the name built on it: the nine-part choice of chain, the substituent
// prefixes and the endings.
import { adjacency, parse, rooted } from './graph.js';
import { ALKYL, ALKOXY, HC_END, MULT, PREFIX, STEM, SUFFIX } from './texts.js';

/** @typedef {import('./graph.js').Molecule} Molecule */
/** @typedef {import('./groups.js').Groups} Groups */

/** @type {Intl.Collator | null} */
let collator = null;
/**
 * Greek alphabetical order. The collator is made on the first comparison: making it loads the
 * collation data (several ms), which the page's start does not need.
 */
export const greek = {
  compare: (/** @type {string} */ a, /** @type {string} */ b) => (collator ??= new Intl.Collator('el')).compare(a, b),
};

/** Alkyl names by the rooted text of the branch's first atom. @type {Map<string, string>} */
export const ALKYL_BY = new Map(ALKYL.map(([shape, n]) => [rooted(parse(shape), 0, -1), n]));

const PRINCIPAL = ['acid', 'salt', 'nitrile', 'ald', 'ket', 'alc', 'alkox', 'amine'];
const LOCANT_SHOWN = ['ket', 'alc', 'amine', 'alkox'];

/** @param {number} a @param {number} b */
export const byNum = (a, b) => a - b;

/**
 * Joins two pieces of one word. A vowel followed by ι or υ would read as a diphthong
 * ("τετραιωδο", "μεθυλουδροξυ"), so Greek spelling marks the second with a diaeresis.
 * @param {string} a @param {string} b
 */
export function glue(a, b) {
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
export function cmpScore(a, b) {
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
export function cmpChainText(a, b) {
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
  const n = m.a.length;
  const carbons = m.a.flatMap((el, i) => (el === 'C' ? [i] : []));
  // A chain that ends at a carbon bonded to another carbon off it loses to the same chain carried one
  // atom further (as many groups and multiple bonds on it, and longer), so only chains from one carbon
  // end to another can be the best.
  const ends = carbons.filter((i) => {
    let k = 0;
    for (let q = 0; q < adj[i].length; q++) if (m.a[adj[i][q][0]] === 'C') k++;
    return k <= 1;
  });
  /** A substituent's prefix depends only on the bond it hangs by, so each is read once per molecule. */
  const prefix = new Map();
  /** @param {number} at @param {number} j @param {number} o */
  const prefixAt = (at, j, o) => {
    const k = at * n + j;
    let t = prefix.get(k);
    if (t === undefined) prefix.set(k, (t = prefixOf(m, adj, at, j, o)));
    return t;
  };
  // Position on the chain being scored, from 1; 0 off it.
  const pos = new Int32Array(n);
  const from = new Int32Array(n);
  /** @param {number[][]} pairs */
  const onChain = (pairs) => pairs.filter(([x, y]) => pos[x] && pos[y]);
  /** @param {number[][]} pairs */
  const countOn = (pairs) => {
    let k = 0;
    for (let q = 0; q < pairs.length; q++) if (pos[pairs[q][0]] && pos[pairs[q][1]]) k++;
    return k;
  };
  /** @type {Chain|null} */
  let best = null;
  /** @type {number[][]} */
  let bestScore = [];
  // Indexed loops up to the first three parts of the score: every pair of ends passes here, on a cold
  // start in the interpreter, where iterators and callbacks cost most.
  for (let si = 0; si < ends.length; si++) {
    const s = ends[si];
    // Every chain from s runs through carbons only: their tree seen from s gives each one's atoms.
    from.fill(-2);
    from[s] = -1;
    const stack = [s];
    while (stack.length) {
      const at = /** @type {number} */ (stack.pop());
      for (let k = 0; k < adj[at].length; k++) {
        const j = adj[at][k][0];
        if (from[j] !== -2 || m.a[j] !== 'C') continue;
        from[j] = at;
        stack.push(j);
      }
    }
    for (let ei = 0; ei < ends.length; ei++) {
      const e = ends[ei];
      if (from[e] === -2) continue;
      /** @type {number[]} */
      const p = [];
      for (let at = e; at !== -1; at = from[at]) p.push(at);
      p.reverse();
      pos.fill(0);
      for (let k = 0; k < p.length; k++) pos[p[k]] = k + 1;
      let onP = 0;
      for (let k = 0; k < pc.length; k++) if (pos[pc[k]]) onP++;
      if (cls && !onP) continue;
      // The first three parts of the score need no substituent: a chain that already loses on them
      // is not scored further.
      if (best) {
        const d =
          bestScore[0][0] + onP || bestScore[1][0] + countOn(G.ene) + countOn(G.yne) || bestScore[2][0] + p.length;
        if (d < 0) continue;
      }
      const onPc = pc.filter((c) => pos[c]);
      const eneOn = onChain(G.ene);
      const yneOn = onChain(G.yne);
      const pl = onPc.map((c) => pos[c]).sort(byNum);
      /** @param {number[][]} pairs */
      const locs = (pairs) => pairs.map(([x, y]) => Math.min(pos[x], pos[y])).sort(byNum);
      const ene = locs(eneOn);
      const yne = locs(yneOn);
      /** @type {[string, number][]} */
      const subs = [];
      p.forEach((at, k) => {
        for (const [j, o] of adj[at]) if (!pos[j] && !excl.has(j)) subs.push([prefixAt(at, j, o), k + 1]);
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
export function prefixes(subs, loc) {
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
