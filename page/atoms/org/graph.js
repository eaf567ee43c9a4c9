// @ts-check
// The molecule graph: heavy atoms with implicit hydrogens, bonds as [i, j, order].
// Molecules are trees; every walk only refuses to step straight back.

/** @typedef {{a: string[], b: number[][]}} Molecule */

/** @type {Record<string, number>} */
export const VAL = { C: 4, N: 3, O: 2, Cl: 1, Br: 1, I: 1, Na: 1 };
export const HALOGENS = ['Cl', 'Br', 'I'];

const TOKENS = ['Cl', 'Br', 'Na', 'C', 'O', 'N', 'I', '(', ')', '=', '#'];

/** Longest outside text that the strict reading takes, characters. */
export const MAX_TEXT = 200;

const AROMATIC = 'bcnops';

/**
 * Refuses, with a Greek message, what the ring-free graph would read as something else: ring
 * closures, aromatic atoms, brackets that do not pair, a bond without an atom after it, unknown
 * atoms and over-long text. Bracketed sodium ([Na], [Na+]) stands for the sodium of a salt.
 * @param {string} s
 */
function check(s) {
  if (s.length > MAX_TEXT) throw new Error(`Πολύ μεγάλο κείμενο: έως ${MAX_TEXT} χαρακτήρες.`);
  let depth = 0;
  let atoms = 0;
  let bondAt = -1;
  for (let i = 0; i < s.length;) {
    const c = s[i];
    const at = `(θέση ${i + 1})`;
    const sodium = /^\[Na\+?\]/.exec(s.slice(i));
    const tok = sodium ? sodium[0] : TOKENS.find((t) => s.startsWith(t, i));
    if (tok === '(') {
      if (!atoms || bondAt >= 0) throw new Error(`Διακλάδωση χωρίς άτομο πριν από αυτήν ${at}.`);
      depth++;
    } else if (tok === ')') {
      if (!depth) throw new Error(`Κλείνει παρένθεση που δεν άνοιξε ${at}.`);
      if (bondAt >= 0 || '(='.includes(s[i - 1]) || s[i - 1] === '#')
        throw new Error(`Κενή διακλάδωση ή δεσμός χωρίς άτομο ${at}.`);
      depth--;
    } else if (tok === '=' || tok === '#') {
      if (!atoms || bondAt >= 0) throw new Error(`Δεσμός «${c}» χωρίς άτομο πριν από αυτόν ${at}.`);
      bondAt = i;
    } else if (tok) {
      atoms++;
      bondAt = -1;
    } else if (/[0-9%]/.test(c)) {
      throw new Error(
        `Δακτύλιοι δεν γράφονται εδώ: το ψηφίο «${c}» ${at} κλείνει δακτύλιο. Μόνο ενώσεις χωρίς δακτυλίους.`,
      );
    } else if (AROMATIC.includes(c)) {
      throw new Error(
        `Αρωματικό άτομο «${c}» ${at}: μόνο ενώσεις χωρίς δακτυλίους, με κεφαλαία σύμβολα (C, O, N, Cl, Br, I).`,
      );
    } else {
      throw new Error(`Δεν κατάλαβα το «${c}» ${at}: γράψε C, O, N, Cl, Br, I, =, #, ( ).`);
    }
    i += tok.length;
  }
  if (bondAt >= 0) throw new Error(`Δεσμός «${s[bondAt]}» χωρίς άτομο μετά (θέση ${bondAt + 1}).`);
  if (depth) throw new Error(`Παρένθεση που δεν κλείνει: ${depth === 1 ? 'λείπει μία «)»' : `λείπουν ${depth} «)»`}.`);
}

/**
 * Reads the linear notation (C, O, N, Cl, Br, I, Na, "=", "#", branches in brackets).
 * Any other character is skipped, so hydrogens, lower-case letters and "[ ]" are ignored; with
 * `strict` (for text from outside the page) the text is checked first and refused with a Greek
 * message where this reading would not be the molecule it describes.
 * @param {string} text
 * @param {{ strict?: boolean }} [opts]
 * @returns {Molecule}
 */
export function parse(text, opts) {
  /** @type {Molecule} */
  const m = { a: [], b: [] };
  let s = String(text ?? '');
  if (opts && opts.strict) {
    s = s.trim();
    check(s);
  }
  /** @type {number[]} */
  const stack = [];
  let cur = -1;
  let order = 1;
  for (let i = 0; i < s.length;) {
    const tok = TOKENS.find((t) => s.startsWith(t, i));
    if (!tok) {
      i++;
      continue;
    }
    i += tok.length;
    if (tok === '(') stack.push(cur);
    else if (tok === ')') {
      // An unmatched ")" has nothing to return to; the chain goes on from where it is.
      if (stack.length) cur = /** @type {number} */ (stack.pop());
    } else if (tok === '=') order = 2;
    else if (tok === '#') order = 3;
    else {
      const n = m.a.length;
      m.a.push(tok);
      if (cur >= 0) m.b.push([cur, n, order]);
      cur = n;
      order = 1;
    }
  }
  return m;
}

/** @param {Molecule} m */
export const copy = (m) => ({ a: [...m.a], b: m.b.map((t) => [...t]) });

/**
 * Adds an atom bonded to atom i; changes m.
 * @param {Molecule} m @param {number} i @param {string} el @param {number} [order]
 * @returns {number} the new atom's number
 */
export function add(m, i, el, order = 1) {
  const n = m.a.length;
  m.a.push(el);
  m.b.push([i, n, order]);
  return n;
}

/**
 * Removes atom i and its bonds, shifting higher numbers down; changes m.
 * @param {Molecule} m @param {number} i
 */
export function del(m, i) {
  m.a.splice(i, 1);
  m.b = m.b.filter((t) => t[0] !== i && t[1] !== i).map(([x, y, o]) => [x > i ? x - 1 : x, y > i ? y - 1 : y, o]);
  return m;
}

/** @param {Molecule} m @param {number} i @param {number} j */
export const bond = (m, i, j) => m.b.find((t) => (t[0] === i && t[1] === j) || (t[0] === j && t[1] === i));

/**
 * Neighbours of atom i as [j, order], in bond-list order.
 * @param {Molecule} m @param {number} i
 * @returns {number[][]}
 */
export function nb(m, i) {
  /** @type {number[][]} */
  const out = [];
  for (const [x, y, o] of m.b) {
    if (x === i) out.push([y, o]);
    else if (y === i) out.push([x, o]);
  }
  return out;
}

/** Implicit hydrogens; negative for an over-bonded atom. @param {Molecule} m @param {number} i */
export function nH(m, i) {
  let s = 0;
  for (let k = 0; k < m.b.length; k++) if (m.b[k][0] === i || m.b[k][1] === i) s += m.b[k][2];
  return (VAL[m.a[i]] ?? 0) - s;
}

/** Carbon neighbours of a carbon. @param {Molecule} m @param {number} i */
export const deg = (m, i) => nb(m, i).filter(([j]) => m.a[j] === 'C').length;

/**
 * Atom numbers from i to j along the tree, or null.
 * @param {Molecule} m @param {number} i @param {number} j
 * @returns {number[]|null}
 */
export function path(m, i, j) {
  if (i < 0 || j < 0 || i >= m.a.length || j >= m.a.length) return null;
  return treePath(adjacency(m), i, j);
}

/**
 * Atom numbers from s to e over adjacency lists of a tree, or null.
 * @param {number[][][]} adj @param {number} s @param {number} e
 * @returns {number[]|null}
 */
export function treePath(adj, s, e) {
  /** @type {number[]} */
  const out = [];
  /** @param {number} at @param {number} from */
  const walk = (at, from) => {
    out.push(at);
    if (at === e) return true;
    for (const [k] of adj[at]) if (k !== from && walk(k, at)) return true;
    out.pop();
    return false;
  };
  return walk(s, -1) ? out : null;
}

/** @param {Molecule} m @returns {number[][][]} */
export function adjacency(m) {
  /** @type {number[][][]} */
  const adj = [];
  for (let i = 0; i < m.a.length; i++) adj.push([]);
  for (let k = 0; k < m.b.length; k++) {
    const x = m.b[k][0];
    const y = m.b[k][1];
    const o = m.b[k][2];
    adj[x]?.push([y, o]);
    adj[y]?.push([x, o]);
  }
  return adj;
}

/**
 * Rooted text of atom i seen from its parent p (-1 for none).
 * @param {Molecule} m @param {number} i @param {number} p @param {number[][][]} [adj]
 * @returns {string}
 */
export function rooted(m, i, p, adj = adjacency(m)) {
  /** @type {string[]} */
  const parts = [];
  const ns = adj[i];
  for (let k = 0; k < ns.length; k++)
    if (ns[k][0] !== p) parts.push('(' + ns[k][1] + rooted(m, ns[k][0], i, adj) + ')');
  parts.sort();
  return m.a[i] + parts.join('');
}

/** Canonical key: the least rooted text over all roots. @param {Molecule} m */
export function key(m) {
  const adj = adjacency(m);
  let best = '';
  for (let i = 0; i < m.a.length; i++) {
    const t = rooted(m, i, -1, adj);
    if (i === 0 || t < best) best = t;
  }
  return best;
}

/**
 * The centre of a tree, one atom or two: what is left once leaves are stripped layer by layer.
 * @param {number[][][]} adj
 * @returns {number[]}
 */
function centres(adj) {
  const n = adj.length;
  const left = new Int32Array(n);
  /** @type {number[]} */
  let layer = [];
  for (let i = 0; i < n; i++) {
    left[i] = adj[i].length;
    if (left[i] <= 1) layer.push(i);
  }
  let remaining = n;
  while (remaining > 2) {
    remaining -= layer.length;
    /** @type {number[]} */
    const next = [];
    for (let k = 0; k < layer.length; k++) {
      const i = layer[k];
      left[i] = -1;
      const ns = adj[i];
      for (let q = 0; q < ns.length; q++) {
        const j = ns[q][0];
        if (left[j] > 0 && --left[j] === 1) next.push(j);
      }
    }
    layer = next;
  }
  const out = [];
  for (let i = 0; i < n; i++) if (left[i] >= 0) out.push(i);
  return out;
}

/**
 * Whether the graph is one tree: every atom reached from the first, one bond fewer than atoms.
 * @param {Molecule} m
 */
export function tree(m) {
  const n = m.a.length;
  if (n === 0 || m.b.length !== n - 1) return false;
  if (m.b.some(([x, y]) => !(x >= 0 && x < n && y >= 0 && y < n))) return false;
  const adj = adjacency(m);
  const seen = new Uint8Array(n);
  const stack = [0];
  seen[0] = 1;
  let reached = 1;
  while (stack.length) {
    for (const [j] of adj[/** @type {number} */ (stack.pop())]) {
      if (seen[j]) continue;
      seen[j] = 1;
      reached++;
      stack.push(j);
    }
  }
  return reached === n;
}

/**
 * A canonical text that is cheaper than the key: the rooted text at the tree's centre
 * (the lesser of the two for a bicentred tree). Equal exactly when the keys are equal.
 * @param {Molecule} m
 */
export function centreKey(m) {
  if (m.a.length === 0) return '';
  const adj = adjacency(m);
  const cs = centres(adj);
  let best = rooted(m, cs[0], -1, adj);
  for (const c of cs.slice(1)) {
    const t = rooted(m, c, -1, adj);
    if (t < best) best = t;
  }
  return best;
}

/**
 * Canonical numbers, cheaper than any text when many molecules are compared: each rooted branch gets
 * a number for its atom and the sorted numbers and bond orders of its own branches, from a table that
 * every molecule seen by one numberer shares; a molecule gets the least number of the branches rooted
 * at its centre. Two molecules get the same number exactly when their keys are equal.
 * @returns {(m: Molecule, adj: number[][][]) => number}
 */
export function numberer() {
  // The table is a tree of sequences, one root per element: a branch's number sits at the end of the
  // path spelled by its parts.
  /** @typedef {{n: number, next: Map<number, Seq>}} Seq */
  /** @type {Map<string, Seq>} */
  const roots = new Map();
  let size = 0;
  /** @param {Molecule} m @param {number[][][]} adj @param {number} i @param {number} p @returns {number} */
  const branch = (m, adj, i, p) => {
    /** @type {number[]} */
    const parts = [];
    // Indexed loops and an insertion sort of the few parts: a cold start runs this in the
    // interpreter, where iterators and comparator calls cost most.
    const ns = adj[i];
    for (let k = 0; k < ns.length; k++) {
      const j = ns[k][0];
      if (j === p) continue;
      // Bond orders are 1 to 3, so a branch's number and its bond fit in one integer.
      const x = branch(m, adj, j, i) * 4 + ns[k][1];
      let q = parts.length;
      parts.push(x);
      while (q > 0 && parts[q - 1] > x) {
        parts[q] = parts[q - 1];
        q--;
      }
      parts[q] = x;
    }
    let at = roots.get(m.a[i]);
    if (at === undefined) {
      at = { n: -1, next: new Map() };
      roots.set(m.a[i], at);
    }
    for (let k = 0; k < parts.length; k++) {
      const x = parts[k];
      /** @type {Seq|undefined} */
      let to = at.next.get(x);
      if (to === undefined) {
        to = { n: -1, next: new Map() };
        at.next.set(x, to);
      }
      at = to;
    }
    if (at.n < 0) at.n = size++;
    return at.n;
  };
  return (m, adj) => {
    if (m.a.length === 0) return -1;
    let best = Infinity;
    for (const c of centres(adj)) best = Math.min(best, branch(m, adj, c, -1));
    return best;
  };
}

/** @param {Molecule} a @param {Molecule} b */
export const same = (a, b) => key(a) === key(b);

/**
 * Element counts with hydrogens.
 * @param {Molecule} m
 * @returns {Record<string, number>}
 */
export function count(m) {
  /** @type {Record<string, number>} */
  const c = {};
  let h = 0;
  m.a.forEach((el, i) => {
    c[el] = (c[el] ?? 0) + 1;
    h += nH(m, i);
  });
  c.H = h;
  return c;
}

/** Molecular formula: C, H, then the rest in code-unit order. @param {Molecule} m */
export function formula(m) {
  const c = count(m);
  const rest = Object.keys(c)
    .filter((k) => k !== 'C' && k !== 'H')
    .sort();
  return ['C', 'H', ...rest]
    .filter((k) => (c[k] ?? 0) > 0)
    .map((k) => k + (c[k] > 1 ? c[k] : ''))
    .join('');
}
