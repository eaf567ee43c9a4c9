// @ts-check
// The condensed structural formula of a ring-free molecule as Greek school books write it:
// the longest carbon chain with its groups (CH₃–CH(CH₃)–CH₂–OH, CH₃–COO–CH₂–CH₃, CH₂=CH–CH₃),
// branches in brackets after the carbon that carries them.
import { adjacency, nH, path } from './graph.js';

/** @typedef {import('./graph.js').Molecule} Molecule */

const SUB = '₀₁₂₃₄₅₆₇₈₉';
/** @param {string} t */
const subs = (t) => t.replace(/\d/g, (d) => SUB[Number(d)]);
const SEP = ['', '–', '=', '≡'];
/** @param {number} n */
const hs = (n) => (n <= 0 ? '' : n === 1 ? 'H' : 'H' + n);

/**
 * @param {Molecule} m
 * @returns {string | null} the formula, or null for a molecule without carbon
 */
export function cond(m) {
  if (!m || !Array.isArray(m.a) || !m.a.includes('C')) return null;
  const adj = adjacency(m);
  const n = m.a.length;
  const gone = new Array(n).fill(false);
  /** @type {string[]} */
  const text = new Array(n).fill('');
  /** Carbonyl and carboxyl carbons keep their oxygens in their own text. */
  const plain = new Array(n).fill(true);
  /** The alkyl carbon on the far side of an ester's oxygen: it must follow the ester group. */
  /** @type {Record<number, number>} */
  const alk = {};
  /** Extra edges of the reduced graph: [i, j, order]. */
  /** @type {number[][]} */
  const extra = [];
  const deg = (/** @type {number} */ i) => adj[i].length;

  for (let i = 0; i < n; i++) {
    if (m.a[i] !== 'C') continue;
    const h = nH(m, i);
    const dO = adj[i].filter(([j, o]) => m.a[j] === 'O' && o === 2 && deg(j) === 1).map(([j]) => j);
    if (!dO.length) {
      text[i] = 'C' + hs(h);
      continue;
    }
    plain[i] = false;
    gone[dO[0]] = true;
    const sO = adj[i].filter(([j, o]) => m.a[j] === 'O' && o === 1).map(([j]) => j);
    const lead = h === 1 ? 'H' : h > 1 ? hs(h) : '';
    if (!sO.length) {
      text[i] = h >= 1 ? (h === 1 ? 'CHO' : 'HCHO') : 'CO';
      continue;
    }
    const o = sO[0];
    const far = adj[o].filter(([j]) => j !== i).map(([j]) => j);
    gone[o] = true;
    if (!far.length) text[i] = lead + 'COOH';
    else if (far.length === 1 && m.a[far[0]] === 'Na') {
      gone[far[0]] = true;
      text[i] = lead + 'COONa';
    } else {
      text[i] = lead + 'COO';
      for (const j of far) {
        extra.push([i, j, 1]);
        alk[i] = j;
      }
    }
  }
  for (let i = 0; i < n; i++) {
    if (gone[i] || m.a[i] === 'C') continue;
    const el = m.a[i];
    const h = nH(m, i);
    if (el === 'Na') {
      const host = adj[i].map(([j]) => j)[0];
      if (host !== undefined && !gone[host] && deg(i) === 1) {
        gone[i] = true;
        text[host] += 'Na';
        continue;
      }
      text[i] = 'Na';
      continue;
    }
    text[i] = el + hs(h);
  }

  // The reduced tree: atoms still standing, their bonds, and the ester links.
  /** @type {number[][][]} */
  const G = m.a.map(() => []);
  for (const [x, y, o] of [...m.b, ...extra]) {
    if (gone[x] || gone[y]) continue;
    G[x].push([y, o]);
    G[y].push([x, o]);
  }
  const nodes = [];
  for (let i = 0; i < n; i++) if (!gone[i]) nodes.push(i);

  // One carbon with only end groups around it is written in one piece: CH₃OH, CHCl₃, CCl₄.
  const cs = nodes.filter((i) => m.a[i] === 'C');
  if (cs.length === 1 && nodes.every((i) => i === cs[0] || (G[i].length === 1 && G[i][0][1] === 1))) {
    const c = cs[0];
    /** @type {Map<string, number>} */
    const count = new Map();
    for (const [j] of G[c]) count.set(text[j], (count.get(text[j]) || 0) + 1);
    const groups = [...count].map(([t, k]) => (k === 1 ? t : /^[A-Z][a-z]?$/.test(t) ? t + k : '(' + t + ')' + k));
    return subs(text[c] + groups.join(''));
  }

  // The same atoms with the reduced bonds, for the tree walk of the graph module.
  const reduced = { a: m.a, b: [...m.b, ...extra].filter(([x, y]) => !gone[x] && !gone[y]) };
  const carbons = (/** @type {number[]} */ p) => p.filter((i) => m.a[i] === 'C').length;
  /** @type {number[]} */
  let best = [nodes.find((i) => m.a[i] === 'C') ?? nodes[0]];
  for (const a of nodes) {
    for (const b of nodes) {
      if (b <= a) continue;
      const p = path(reduced, a, b);
      if (!p) continue;
      const better = carbons(p) > carbons(best) || (carbons(p) === carbons(best) && p.length > best.length);
      if (better) best = p;
    }
  }
  const orderOf = (/** @type {number} */ i, /** @type {number} */ j) => (G[i].find(([k]) => k === j) || [0, 1])[1];

  // Orientation: an ester group before its alkyl part; a plain carbon first; then the side whose
  // branches, groups and multiple bonds come earlier.
  const onPath = (/** @type {number[]} */ p) => new Set(p);
  const feats = (/** @type {number[]} */ p) => {
    const on = onPath(p);
    /** @type {number[]} */
    const f = [];
    p.forEach((i, k) => {
      for (const [j, o] of G[i]) {
        if (!on.has(j)) f.push(k);
        else if (o > 1 && p[k + 1] === j) f.push(k);
      }
      if (!plain[i] || m.a[i] !== 'C') f.push(k);
    });
    return f;
  };
  const lexLess = (/** @type {number[]} */ x, /** @type {number[]} */ y) => {
    for (let k = 0; k < Math.max(x.length, y.length); k++) {
      const a = x[k] ?? 99;
      const b = y[k] ?? 99;
      if (a !== b) return a < b;
    }
    return false;
  };
  const rev = [...best].reverse();
  const isPlain = (/** @type {number} */ i) => m.a[i] === 'C' && plain[i];
  const esterBackward = (/** @type {number[]} */ p) => p.some((i, k) => alk[i] !== undefined && p[k - 1] === alk[i]);
  let chain = best;
  if (esterBackward(best)) chain = rev;
  else if (esterBackward(rev)) chain = best;
  else if (isPlain(rev[0]) && !isPlain(best[0])) chain = rev;
  else if (isPlain(best[0]) === isPlain(rev[0]) && lexLess(feats(rev), feats(best))) chain = rev;

  /** Text of a branch rooted at r, hanging from p. @param {number} r @param {number} p @returns {string} */
  const branch = (r, p) => {
    const kids = G[r].filter(([k]) => k !== p);
    if (!kids.length) return text[r];
    const leaves = kids.every(([k, o]) => o === 1 && G[k].length === 1);
    if (leaves && kids.length > 1) return text[r] + grouped(kids.map(([k]) => text[k]));
    // The deepest child continues the chain; the others hang in brackets.
    const size = (/** @type {number} */ k, /** @type {number} */ from) => {
      let s = 1;
      for (const [x] of G[k]) if (x !== from) s += size(x, k);
      return s;
    };
    let cont = kids[0];
    for (const kd of kids) if (size(kd[0], r) > size(cont[0], r)) cont = kd;
    const side = kids.filter((kd) => kd !== cont).map(([k, o]) => (o > 1 ? SEP[o] : '') + branch(k, r));
    return text[r] + grouped(side) + SEP[cont[1]] + branch(cont[0], r);
  };
  /** Brackets for side groups, equal ones counted: (CH3)2. @param {string[]} side */
  const grouped = (side) => {
    /** @type {Map<string, number>} */
    const c = new Map();
    for (const s of side) c.set(s, (c.get(s) || 0) + 1);
    return [...c].map(([s, k]) => '(' + s + ')' + (k > 1 ? k : '')).join('');
  };
  const on = onPath(chain);
  // A group at the left end is written from its bond: HO–, H₂N–, HOOC–, NaOOC–.
  const flip = (/** @type {string} */ t) => {
    if (t === 'COOH') return 'HOOC';
    if (t === 'COONa') return 'NaOOC';
    return /^[A-Z][a-z]?(H\d?|Na)$/.test(t) && !t.startsWith('C') ? t.replace(/^([A-Z][a-z]?)(H\d?|Na)$/, '$2$1') : t;
  };
  const parts = chain.map((i, k) => {
    const side = G[i].filter(([j]) => !on.has(j)).map(([j, o]) => (o > 1 ? SEP[o] : '') + branch(j, i));
    const own = k === 0 && chain.length > 1 ? flip(text[i]) : text[i];
    return own + grouped(side);
  });
  let out = parts[0];
  for (let k = 1; k < chain.length; k++) out += SEP[orderOf(chain[k - 1], chain[k])] + parts[k];
  return subs(out);
}
