// @ts-check
// Functional groups and homologous series.
import { HALOGENS, VAL, adjacency, deg, nH } from './graph.js';
import { CLASSES, GENERAL, SERIES } from './texts.js';

/** @typedef {import('./graph.js').Molecule} Molecule */
/** @typedef {Record<string, any[][]> & {bad: number[]}} Groups */

export const CLASS_KEYS = CLASSES.map((c) => c[0]);

/**
 * Whether atom i makes the molecule unstable: an over-bonded atom; a carbonyl carbon that
 * also has a C=C, a second =O, a second -O-, a halogen or a nitrogen (acyl halides, amides);
 * a carbon with an -O- and a multiple bond to carbon (enols, enol ethers), with two -O-,
 * or with an -O- and a halogen or nitrogen; a C=N carbon; an O bonded to O, N or a
 * halogen; an N with more than one neighbour (only primary amines and nitriles).
 * Each fault depends on the atom's own bonds only, so adding atoms never removes one.
 * @param {Molecule} m @param {number[][][]} adj @param {number} i
 */
export function badAt(m, adj, i) {
  const el = m.a[i];
  const ns = adj[i];
  let sum = 0;
  for (let k = 0; k < ns.length; k++) sum += ns[k][1];
  if ((VAL[el] ?? 0) - sum < 0) return true;
  if (el === 'C') {
    let multiC = false;
    let dO = 0;
    let sO = 0;
    let hal = 0;
    let nN = 0;
    let dN = false;
    for (let k = 0; k < ns.length; k++) {
      const j = ns[k][0];
      const o = ns[k][1];
      const e = m.a[j];
      if (e === 'C') multiC ||= o > 1;
      else if (e === 'O') {
        if (o === 2) dO++;
        else if (o === 1) sO++;
      } else if (e === 'N') {
        nN++;
        dN ||= o === 2;
      } else if (HALOGENS.includes(e)) hal++;
    }
    if (dO) return multiC || dO > 1 || sO > 1 || hal > 0 || nN > 0;
    return (sO > 0 && multiC) || sO > 1 || (sO > 0 && (hal > 0 || nN > 0)) || dN;
  }
  if (el === 'O') return ns.some(([j]) => m.a[j] === 'O' || m.a[j] === 'N' || HALOGENS.includes(m.a[j]));
  if (el === 'N') return ns.length > 1;
  return false;
}

/**
 * Detects the functional groups, atom by atom.
 * @param {Molecule} m
 * @returns {Groups}
 */
export function groups(m) {
  /** @type {any} */
  const G = {};
  for (const k of [
    'acid',
    'salt',
    'ester',
    'nitrile',
    'ald',
    'ket',
    'alc',
    'alkox',
    'ether',
    'amine',
    'hal',
    'ene',
    'yne',
    'acet',
    'bad',
  ])
    G[k] = [];
  const adj = adjacency(m);
  const el = m.a;
  // Indexed loops throughout: a cold start runs this for every isomer in the interpreter, where
  // iterators and callbacks cost most.
  /** Neighbours of i other than x. @param {number} i @param {number} x */
  const others = (i, x) => {
    const out = [];
    for (let k = 0; k < adj[i].length; k++) if (adj[i][k][0] !== x) out.push(adj[i][k]);
    return out;
  };

  for (let i = 0; i < el.length; i++) {
    if (badAt(m, adj, i)) G.bad.push(i);
    const ns = adj[i];
    if (el[i] === 'C') {
      let multiC = false;
      const dO = [];
      const sO = [];
      for (let k = 0; k < ns.length; k++) {
        const j = ns[k][0];
        const o = ns[k][1];
        if (el[j] === 'C' && o > 1) multiC = true;
        else if (el[j] === 'O' && o === 2) dO.push(ns[k]);
        else if (el[j] === 'O' && o === 1) sO.push(ns[k]);
      }
      if (dO.length) {
        const o = dO[0][0];
        if (sO.length === 1) {
          const so = sO[0][0];
          const far = others(so, i)[0];
          if (!far) G.acid.push([i, o, so]);
          else if (el[far[0]] === 'Na') G.salt.push([i, o, so, far[0]]);
          else G.ester.push([i, o, so, far[0]]);
        } else if (sO.length === 0) {
          if (nH(m, i) > 0) G.ald.push([i, o]);
          else G.ket.push([i, o]);
        }
        continue;
      }
      for (let k = 0; k < sO.length; k++) {
        const so = sO[k][0];
        const far = others(so, i);
        if (!far.length) G.alc.push([i, so]);
        else if (far.length === 1 && el[far[0][0]] === 'Na') G.alkox.push([i, so, far[0][0]]);
      }
      for (let k = 0; k < ns.length; k++) if (HALOGENS.includes(el[ns[k][0]])) G.hal.push([i, ns[k][0], multiC]);
      for (let k = 0; k < ns.length; k++) {
        const n = ns[k][0];
        const o = ns[k][1];
        if (el[n] !== 'N') continue;
        if (o === 3) G.nitrile.push([i, n]);
        else if (o === 1) G.amine.push([i, n]);
      }
      for (let k = 0; k < ns.length; k++) if (el[ns[k][0]] === 'Na') G.acet.push([i, ns[k][0]]);
    } else if (el[i] === 'O' && ns.length === 2 && el[ns[0][0]] === 'C' && el[ns[1][0]] === 'C') {
      // An ether oxygen between two carbons, neither of them a carbonyl carbon (that is an ester).
      let carbonyl = false;
      for (let q = 0; q < 2; q++) {
        const cn = adj[ns[q][0]];
        for (let k = 0; k < cn.length; k++) if (el[cn[k][0]] === 'O' && cn[k][1] === 2) carbonyl = true;
      }
      if (!carbonyl) G.ether.push([i, ns[0][0], ns[1][0]]);
    }
  }
  for (let k = 0; k < m.b.length; k++) {
    const x = m.b[k][0];
    const y = m.b[k][1];
    const o = m.b[k][2];
    if (el[x] !== 'C' || el[y] !== 'C') continue;
    if (o === 2) G.ene.push([x, y]);
    else if (o === 3) G.yne.push([x, y]);
  }
  return G;
}

/** Whether no atom is faulty (as `groups(m).bad` is empty). @param {Molecule} m */
export function stable(m) {
  const adj = adjacency(m);
  for (let i = 0; i < m.a.length; i++) if (badAt(m, adj, i)) return false;
  return true;
}

/**
 * Class groups present, in class-table order.
 * @param {Groups} G
 */
export const present = (G) => CLASS_KEYS.filter((k) => G[k].length);

/**
 * Homologous series.
 * @param {Molecule} m
 * @returns {{n: string, g: string, t: string}}
 */
export function series(m, G = groups(m)) {
  // Without carbon there is no organic compound to class.
  if (G.bad.length || !m.a.includes('C')) return { n: SERIES.bad, g: '', t: '' };
  if (G.acet.length) return { n: SERIES.acet, g: 'C≡C⁻', t: '' };
  const ene = G.ene.length;
  const yne = G.yne.length;
  const P = present(G);
  if (!P.length) {
    if (ene === 1 && !yne) return { n: SERIES.alkene, g: 'C=C', t: GENERAL.alkene };
    if (ene === 2 && !yne) return { n: SERIES.diene, g: 'C=C', t: GENERAL.diene };
    if (yne === 1 && !ene) return { n: SERIES.yne, g: 'C≡C', t: GENERAL.diene };
    if (ene || yne) return { n: SERIES.unsat, g: '', t: '' };
    return { n: SERIES.alkane, g: 'C–C', t: GENERAL.alkane };
  }
  const N = P.reduce((s, k) => s + G[k].length, 0);
  const U = ene + yne;
  const only = (/** @type {string} */ k) => P.length === 1 && P[0] === k;
  let n = /** @type {string} */ (CLASSES.find((c) => c[0] === P[0])?.[1]);
  if (N > 1) {
    if (only('alc')) n = N === 2 ? SERIES.diol : SERIES.polyol;
    else if (only('hal')) n = SERIES.polyhal;
    else n = SERIES.poly;
  } else if (U > 0) {
    if (P[0] === 'alc') n = SERIES.unsatAlc;
    else if (P[0] === 'acid') n = SERIES.unsatAcid;
    else if (P[0] === 'hal') n = SERIES.unsatHal;
  } else if (P[0] === 'alc') {
    const d = deg(m, G.alc[0][0]);
    n = d <= 1 ? SERIES.alc1 : d === 2 ? SERIES.alc2 : SERIES.alc3;
  }
  let g = P.map((k) => CLASSES.find((c) => c[0] === k)?.[2]).join(', ');
  if (U > 0) g += ', ' + (yne ? 'C≡C' : 'C=C');
  let t = '';
  if (N === 1 && U === 0) {
    /** @type {Record<string, string>} */
    const T = {
      acid: GENERAL.acid,
      ester: GENERAL.acid,
      ald: GENERAL.ald,
      ket: GENERAL.ket,
      alc: GENERAL.alc,
      ether: GENERAL.ether,
      hal: GENERAL.hal,
    };
    t = T[P[0]] ?? '';
  }
  return { n, g, t };
}
