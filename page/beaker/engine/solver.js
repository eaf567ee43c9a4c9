// @ts-check
// Speciation: total amounts of the components, volume and temperature in; free concentrations,
// every dissolved species, precipitated solids and formed gases out.
//
// Unknowns: x_i = ln [component i] (free, mol/L), and for every candidate phase j its amount
// n_j (mol) and slack s_j ≥ 0 (how far below saturation it is, in ln units). A primal-dual
// interior-point Newton method drives mass balance, saturation and n·s = μ → 0 together.
import { SP, COMP, R_KJ } from './data.js';

/**
 * @typedef {{
 *   aq: Record<string, number>, s: Record<string, number>, g: Record<string, number>,
 *   free: Record<string, number>, ok: boolean, it: number, V: number, pH: number,
 * }} Speciation
 * @typedef {Record<string, number>} Totals component id → mol
 * @typedef {Set<string> | Record<string, unknown> | string[] | null | undefined} IdSet
 */

const LN10 = Math.LN10;
const MAX_ITER = 250;
// Caps exponents so that a wild Newton step cannot overflow to Infinity.
const EXP_CAP = 60;
const PIVOT_FLOOR = 1e-300;
const ACTIVE_TOTAL = 1e-11;
/** Start amount of every phase, mol, and the start of the barrier. */
const START_AMOUNT = 0.001;
/** A phase that can hold less than this, mol, starts at its own size. */
const TRACE = 1e-6;
// A start from a nearby answer: the barrier it starts at, the slack below which a phase counts as
// present, and the iterations it gets before the usual starts take over.
const WARM_MU = 1e-10;
const WARM_SLACK = 1e-3;
const WARM_ITER = 40;
const WARM_STEP = 3;
const WARM_FACTOR = 0.1;

const COMP_IDS = Object.keys(COMP);
const NCOMP = COMP_IDS.length;
/** @type {Record<string, number>} */
const COMP_INDEX = {};
COMP_IDS.forEach((id, i) => {
  COMP_INDEX[id] = i;
});
const H_INDEX = COMP_INDEX.H;

/**
 * @typedef {{ id: string, idx: Int32Array, nu: Float64Array, gas: boolean, gated: boolean }} Row
 */

/** @param {import('./data.js').Species} sp @returns {Row} */
function rowOf(sp) {
  const c = /** @type {Record<string, number>} */ (sp.c);
  const keys = Object.keys(c);
  return {
    id: sp.id,
    idx: Int32Array.from(keys, (k) => COMP_INDEX[k]),
    nu: Float64Array.from(keys, (k) => c[k]),
    gas: sp.kind === 'g',
    gated: !!sp.gated,
  };
}

// The fixed structure of the tables, read once: which components each species is made of.
/** @type {Row[]} */
const AQ_ROWS = [];
/** @type {Row[]} */
const PHASE_ROWS = [];
for (const sp of Object.values(SP)) {
  if (sp.kind === 'aq') AQ_ROWS.push(rowOf(sp));
  else if ((sp.kind === 's' || sp.kind === 'g') && sp.c) PHASE_ROWS.push(rowOf(sp));
}
const GATED = PHASE_ROWS.filter((r) => r.gated);

/**
 * The problems set up lately (without their totals and volume), by temperature and then by the
 * components there and the gated phases allowed; never changed once made. Emptied when it holds
 * SHAPES_KEPT of them: a heated beaker passes through a new temperature at every step, and a
 * bench of random beakers through ever new sets of components.
 * @type {Map<number, Map<string, Omit<Problem, 'tot' | 'V'>>>}
 */
const SHAPES = new Map();
const SHAPES_KEPT = 64;
let shapesKept = 0;
/** One character per component, for the keys of SHAPES. */
const KEY_CHARS = COMP_IDS.map((_, i) => String.fromCharCode(65 + i));

/**
 * τ = (1/T − 1/298.15)/R, with T in K and R in kJ/(mol·K).
 * @param {number} t °C
 */
function tau(t) {
  return (1 / (t + 273.15) - 1 / 298.15) / R_KJ;
}

/**
 * Formation constant of a dissolved species at t (van 't Hoff):
 *   ln β(T) = lb·ln 10 − dH·τ
 * @param {string} id species id
 * @param {number} t °C
 * @returns {number} ln β
 */
export function lnBeta(id, t) {
  const sp = SP[id];
  return /** @type {number} */ (sp.lb) * LN10 - (sp.dH || 0) * tau(t);
}

/**
 * Dissolution constant of a solid or soluble gas at t:
 *   ln K(T) = lk·ln 10 + dH·τ, and for a gas above 60 °C also − min(5, (t − 60)/7).
 * @param {string} id species id
 * @param {number} t °C
 * @returns {number} ln K
 */
export function lnK(id, t) {
  const sp = SP[id];
  let v = /** @type {number} */ (sp.lk) * LN10 + (sp.dH || 0) * tau(t);
  if (sp.kind === 'g' && t > 60) v -= Math.min(5, (t - 60) / 7);
  return v;
}

/** @param {IdSet} set @param {string} id */
function has(set, id) {
  if (!set) return false;
  if (set instanceof Set) return set.has(id);
  if (Array.isArray(set)) return set.includes(id);
  return !!set[id];
}

/**
 * One speciation problem: the active components and the species and phases they allow.
 * Built once per call and shared by every attempt.
 * @typedef {{
 *   nc: number, comps: string[], tot: Float64Array, V: number, hLocal: number,
 *   aqIds: string[], aqLnB: Float64Array, aqStart: Int32Array, aqIdx: Int32Array, aqNu: Float64Array,
 *   phIds: string[], phGas: boolean[], phLnK: Float64Array, phStart: Int32Array, phIdx: Int32Array, phNu: Float64Array,
 * }} Problem
 */

/**
 * @param {Totals} totals @param {number} V @param {number} t @param {IdSet} flags @param {IdSet} exclude
 * @returns {Problem | null} null when the input cannot describe a solution
 */
function setup(totals, V, t, flags, exclude) {
  if (!(V > 0) || !Number.isFinite(V) || !Number.isFinite(t)) return null;
  /** @type {string[]} */
  const comps = [];
  /** @type {number[]} */
  const tot = [];
  // What a problem is made of depends only on which components are there, the temperature and
  // the gated phases allowed: the steps of a titration or a redox search share it.
  let key = '';
  for (let i = 0; i < NCOMP; i++) {
    const id = COMP_IDS[i];
    const v = totals[id] ?? 0;
    if (!Number.isFinite(v)) return null;
    if (i === H_INDEX || v > ACTIVE_TOTAL) {
      comps.push(id);
      tot.push(v);
      key += KEY_CHARS[i];
    }
  }
  /** @type {Map<string, Omit<Problem, 'tot' | 'V'>> | undefined} */
  let at;
  if (!exclude) {
    for (const r of GATED) key += has(flags, r.id) ? '1' : '0';
    at = SHAPES.get(t);
    const known = at && at.get(key);
    if (known) return problem(known, tot, V);
  }
  const local = new Int32Array(NCOMP).fill(-1);
  comps.forEach((id, k) => {
    local[COMP_INDEX[id]] = k;
  });
  /** @param {Row[]} rows @param {(r: Row) => boolean} keep @param {(r: Row) => number} lnConst */
  const pack = (rows, keep, lnConst) => {
    /** @type {Row[]} */
    const sel = [];
    let len = 0;
    for (const r of rows) {
      let ok = keep(r);
      for (let k = 0; ok && k < r.idx.length; k++) ok = local[r.idx[k]] >= 0;
      if (ok) {
        sel.push(r);
        len += r.idx.length;
      }
    }
    const start = new Int32Array(sel.length + 1);
    const idx = new Int32Array(len);
    const nu = new Float64Array(len);
    const ln = new Float64Array(sel.length);
    let p = 0;
    sel.forEach((r, k) => {
      start[k] = p;
      for (let m = 0; m < r.idx.length; m++, p++) {
        idx[p] = local[r.idx[m]];
        nu[p] = r.nu[m];
      }
      ln[k] = lnConst(r);
    });
    start[sel.length] = p;
    return { sel, start, idx, nu, ln };
  };
  const aq = pack(
    AQ_ROWS,
    () => true,
    (r) => lnBeta(r.id, t),
  );
  const ph = pack(
    PHASE_ROWS,
    (r) => (!r.gated || has(flags, r.id)) && !has(exclude, r.id),
    (r) => lnK(r.id, t),
  );
  const shape = {
    nc: comps.length,
    comps,
    hLocal: local[H_INDEX],
    aqIds: aq.sel.map((r) => r.id),
    aqLnB: aq.ln,
    aqStart: aq.start,
    aqIdx: aq.idx,
    aqNu: aq.nu,
    phIds: ph.sel.map((r) => r.id),
    phGas: ph.sel.map((r) => r.gas),
    phLnK: ph.ln,
    phStart: ph.start,
    phIdx: ph.idx,
    phNu: ph.nu,
  };
  if (!exclude) {
    if (++shapesKept > SHAPES_KEPT) {
      SHAPES.clear();
      shapesKept = 1;
      at = undefined;
    }
    if (!at) {
      at = new Map();
      SHAPES.set(t, at);
    }
    at.set(key, shape);
  }
  return problem(shape, tot, V);
}

/**
 * A problem of a shape with its totals and volume, built field by field so that every problem
 * has the same layout.
 * @param {Omit<Problem, 'tot' | 'V'>} sh @param {ArrayLike<number>} tot @param {number} V
 * @returns {Problem}
 */
function problem(sh, tot, V) {
  return {
    nc: sh.nc,
    comps: sh.comps,
    tot: new Float64Array(tot),
    V,
    hLocal: sh.hLocal,
    aqIds: sh.aqIds,
    aqLnB: sh.aqLnB,
    aqStart: sh.aqStart,
    aqIdx: sh.aqIdx,
    aqNu: sh.aqNu,
    phIds: sh.phIds,
    phGas: sh.phGas,
    phLnK: sh.phLnK,
    phStart: sh.phStart,
    phIdx: sh.phIdx,
    phNu: sh.phNu,
  };
}

/**
 * P without the phases in exclude: the same problem, with the phase rows that are left in their
 * order, as setup would build it with that exclude.
 * @param {Problem} P @param {IdSet} exclude
 * @returns {Problem}
 */
function without(P, exclude) {
  /** @type {number[]} */
  const keep = [];
  for (let j = 0; j < P.phIds.length; j++) if (!has(exclude, P.phIds[j])) keep.push(j);
  if (keep.length === P.phIds.length) return P;
  let len = 0;
  for (const j of keep) len += P.phStart[j + 1] - P.phStart[j];
  const phStart = new Int32Array(keep.length + 1);
  const phIdx = new Int32Array(len);
  const phNu = new Float64Array(len);
  let q = 0;
  keep.forEach((j, k) => {
    phStart[k] = q;
    for (let p = P.phStart[j]; p < P.phStart[j + 1]; p++, q++) {
      phIdx[q] = P.phIdx[p];
      phNu[q] = P.phNu[p];
    }
  });
  phStart[keep.length] = q;
  return problem(
    {
      ...P,
      phIds: keep.map((j) => P.phIds[j]),
      phGas: keep.map((j) => P.phGas[j]),
      phLnK: Float64Array.from(keep, (j) => P.phLnK[j]),
      phStart,
      phIdx,
      phNu,
    },
    P.tot,
    P.V,
  );
}

/**
 * A nearby answer in the problem's own terms: ln of each free component (and whether the answer
 * held it) and each phase's amount.
 * @typedef {{ x: Float64Array, known: Uint8Array, n: Float64Array }} Warm
 */

/**
 * The start that an earlier answer gives P, or null when it gives none (it failed, or it is not a
 * solution). Components it does not hold start where the usual start puts them.
 * @param {Problem} P @param {Speciation | null | undefined} from
 * @returns {Warm | null}
 */
function warmFrom(P, from) {
  if (!from || !from.ok || !from.free) return null;
  const x = new Float64Array(P.nc);
  const known = new Uint8Array(P.nc);
  for (let i = 0; i < P.nc; i++) {
    const f = from.free[P.comps[i]];
    known[i] = Number.isFinite(f) ? 1 : 0;
    x[i] = known[i] ? f * LN10 : coldX(P, i, 1);
  }
  const n = new Float64Array(P.phIds.length);
  for (let j = 0; j < n.length; j++) {
    const id = P.phIds[j];
    n[j] = (P.phGas[j] ? from.g && from.g[id] : from.s && from.s[id]) || 0;
  }
  return { x, known, n };
}

/** @param {number} V @returns {Speciation} */
function invalid(V) {
  return { aq: {}, s: {}, g: {}, free: {}, ok: false, it: 0, V, pH: NaN };
}

/**
 * @typedef {{
 *   x: Float64Array, n: Float64Array, s: Float64Array, ds: Float64Array, dn: Float64Array, rp: Float64Array,
 *   pos: Int32Array, conc: Float64Array, scale: Float64Array, rhs: Float64Array, J: Float64Array[],
 *   cols: Int32Array, it: number,
 * }} Workspace
 */

/**
 * The matrix and vectors of one problem, shared by its attempts (each overwrites them from its
 * start). The rows of J are views on one block.
 * @param {Problem} P
 * @returns {Workspace}
 */
function workspace(P) {
  const nc = P.nc;
  const np = P.phIds.length;
  const key = (nc * 1024 + np) * 1024 + P.aqIds.length;
  let ws = SPACES.get(key);
  if (!ws) {
    if (SPACES.size >= SPACES_KEPT) SPACES.clear();
    ws = newWorkspace(P);
    SPACES.set(key, ws);
  }
  return ws;
}

/**
 * Workspaces by size, reused: every attempt overwrites what it reads, and no attempt runs
 * inside another.
 * @type {Map<number, Workspace>}
 */
const SPACES = new Map();
const SPACES_KEPT = 32;

/** @param {Problem} P @returns {Workspace} */
function newWorkspace(P) {
  const nc = P.nc;
  const np = P.phIds.length;
  const N = nc + np;
  const cells = new Float64Array(N * N);
  /** @type {Float64Array[]} */
  const J = [];
  for (let i = 0; i < N; i++) J.push(cells.subarray(i * N, (i + 1) * N));
  return {
    x: new Float64Array(nc),
    n: new Float64Array(np),
    s: new Float64Array(np),
    ds: new Float64Array(np),
    dn: new Float64Array(np),
    rp: new Float64Array(np),
    pos: new Int32Array(np),
    conc: new Float64Array(P.aqIds.length),
    scale: new Float64Array(nc),
    rhs: new Float64Array(N),
    J,
    cols: new Int32Array(N),
    it: 0,
  };
}

/** Σ a_ji·x_i over the components of phase j. @param {Problem} P @param {Float64Array} x @param {number} j */
function phaseSum(P, x, j) {
  let ax = 0;
  for (let p = P.phStart[j]; p < P.phStart[j + 1]; p++) ax += P.phNu[p] * x[P.phIdx[p]];
  return ax;
}

/** The most of phase j that its components (protons aside) can form, at most START_AMOUNT. @param {Problem} P @param {number} j */
function mostOf(P, j) {
  let most = START_AMOUNT;
  for (let p = P.phStart[j]; p < P.phStart[j + 1]; p++) {
    const i = P.phIdx[p];
    if (i !== P.hLocal && P.phNu[p] > 0) most = Math.min(most, P.tot[i] / P.phNu[p]);
  }
  return most;
}

/** The usual start of ln [component i]. @param {Problem} P @param {number} i @param {number} offset */
function coldX(P, i, offset) {
  return i === P.hLocal ? Math.log(1e-7) : Math.log(Math.max(P.tot[i] / P.V, 1e-9)) - offset;
}

/**
 * The usual start of an attempt, in ws: [H⁺] = 1e-7; the others a little below their analytical
 * concentration, and no higher than leaves every phase at least one ln unit below saturation.
 * From far above saturation (silver and iodide both at their totals) no step could come down:
 * the slack of the phase must stay positive, and every step would stop at its bound.
 * @param {Problem} P @param {Workspace} ws @param {number} offset
 * @param {Float64Array | null} start start amount of each phase (START_AMOUNT each when null)
 * @returns {number} the barrier to start at
 */
function coldStart(P, ws, offset, start) {
  const { x, n, s } = ws;
  const { phStart, phIdx, phNu } = P;
  for (let i = 0; i < P.nc; i++) x[i] = coldX(P, i, offset);
  for (let j = 0; j < P.phIds.length; j++) {
    let nu = 0;
    for (let p = phStart[j]; p < phStart[j + 1]; p++) if (phIdx[p] !== P.hLocal && phNu[p] > 0) nu += phNu[p];
    const over = phaseSum(P, x, j) + 1 - P.phLnK[j];
    if (!(over > 0 && nu > 0)) continue;
    for (let p = phStart[j]; p < phStart[j + 1]; p++) {
      if (phIdx[p] !== P.hLocal && phNu[p] > 0) x[phIdx[p]] -= over / nu;
    }
  }
  for (let j = 0; j < P.phIds.length; j++) {
    n[j] = start ? start[j] : START_AMOUNT;
    s[j] = Math.max(1, P.phLnK[j] - phaseSum(P, x, j));
  }
  // Phases started at their own size bring the barrier down to the smallest of them: n·s = μ
  // cannot hold near a phase that may hold far less than μ mol.
  let mu = START_AMOUNT;
  if (start) for (let j = 0; j < P.phIds.length; j++) mu = Math.min(mu, start[j]);
  return mu;
}

/**
 * The start of an attempt from a nearby answer, in ws, centred on the barrier: an undersaturated
 * phase keeps its slack and holds μ/s, a present one keeps its amount and lies μ/n below
 * saturation.
 * @param {Problem} P @param {Workspace} ws @param {Warm} warm
 * @returns {number} the barrier to start at
 */
function warmStart(P, ws, warm) {
  const { x, n, s } = ws;
  const { phStart, phIdx, phNu } = P;
  const mu = WARM_MU;
  for (let i = 0; i < P.nc; i++) x[i] = warm.x[i];
  // A component the answer did not hold starts no higher than every phase it is part of allows:
  // from far above saturation, no step could bring it down while the slack must stay positive.
  for (let j = 0; j < P.phIds.length; j++) {
    const over = phaseSum(P, x, j) - P.phLnK[j];
    if (!(over > 0)) continue;
    for (let p = phStart[j]; p < phStart[j + 1]; p++) {
      if (!warm.known[phIdx[p]] && phNu[p] > 0) {
        x[phIdx[p]] -= over / phNu[p];
        break;
      }
    }
  }
  for (let j = 0; j < P.phIds.length; j++) {
    const slack = P.phLnK[j] - phaseSum(P, x, j);
    if (warm.n[j] > 0 && slack < WARM_SLACK) {
      n[j] = warm.n[j];
      s[j] = mu / n[j];
    } else if (slack < 0) {
      // Supersaturated where the answer had none of it: it forms, at half of what its
      // components allow to start with.
      n[j] = Math.max(mostOf(P, j) / 2, mu);
      s[j] = mu / n[j];
    } else {
      s[j] = Math.max(slack, WARM_SLACK);
      n[j] = mu / s[j];
    }
  }
  return mu;
}

/**
 * One interior-point attempt with the given step parameters. The iteration loop allocates
 * nothing.
 * @param {Problem} P
 * @param {Workspace} ws the matrix and vectors of P, from workspace(P)
 * @param {number} maxStep largest change of any ln concentration in one step
 * @param {number} muFactor barrier reduction per good step (0…1)
 * @param {number} offset ln units the start of each non-proton component lies below its total
 * @param {Float64Array | null} [start] start amount of each phase, mol (0.001 each when null)
 * @param {Warm | null} [warm] a nearby answer to start from instead (start and offset unused)
 * @returns {boolean} whether it converged; its last state stays in ws (see speciation)
 */
function attempt(P, ws, maxStep, muFactor, offset, start = null, warm = null) {
  const { nc, tot, V } = P;
  const nk = P.aqIds.length;
  const np = P.phIds.length;
  const { aqLnB, aqStart, aqIdx, aqNu, phLnK, phStart, phIdx, phNu } = P;
  const { x, n, s, ds, dn, rp, pos, conc, scale, rhs, J, cols } = ws;

  let mu = warm ? warmStart(P, ws, warm) : coldStart(P, ws, offset, start);
  const maxIter = warm ? WARM_ITER : MAX_ITER;
  let ok = false;
  let it = 0;

  for (; it < maxIter; it++) {
    // c_k = exp(min(ln β_k + Σ ν_ki·x_i, 60))
    for (let k = 0; k < nk; k++) {
      let e = aqLnB[k];
      for (let p = aqStart[k]; p < aqStart[k + 1]; p++) e += aqNu[p] * x[aqIdx[p]];
      conc[k] = Math.exp(Math.min(e, EXP_CAP));
    }
    // The Newton system has a row for every phase and every component. A phase row is its
    // saturation, −(s/n)·Δn_j + Σ a_ji·Δx_i = r_j, so a phase far from forming (s/n ≥ 1) is
    // solved for Δn_j = (n/s)·(Σ a_ji·Δx_i − r_j) and folded into the rows of its own few
    // components; only the phases that may be present keep a row. The system that is left is
    // about the size of the components, however many phases could form. Kept phases come
    // first, the components (at o + i) after them.
    let o = 0;
    for (let j = 0; j < np; j++) pos[j] = n[j] > s[j] ? o++ : -1;
    const m = o + nc;
    // Only the leading m×m block is read, whichever rows the last pivoting moved there.
    for (let r = 0; r < m; r++) {
      const row = J[r];
      for (let c = 0; c < m; c++) row[c] = 0;
    }
    // Mass balance: r_i = total_i − V·Σ_k ν_ki·c_k − Σ_j a_ji·n_j,
    // J[i][i'] = Σ_k V·c_k·ν_ki·ν_ki', J[i][j] = a_ji.
    for (let i = 0; i < nc; i++) {
      rhs[o + i] = tot[i];
      scale[i] = 1e-14;
    }
    for (let k = 0; k < nk; k++) {
      const v = V * conc[k];
      const a = aqStart[k];
      const b = aqStart[k + 1];
      for (let p = a; p < b; p++) {
        const i = aqIdx[p];
        const vn = v * aqNu[p];
        rhs[o + i] -= vn;
        scale[i] += Math.abs(vn);
        const Ji = J[o + i];
        for (let q = a; q < b; q++) Ji[o + aqIdx[q]] += vn * aqNu[q];
      }
    }
    for (let j = 0; j < np; j++) {
      const pj = pos[j];
      for (let p = phStart[j]; p < phStart[j + 1]; p++) {
        const i = phIdx[p];
        const an = phNu[p] * n[j];
        rhs[o + i] -= an;
        scale[i] += 1e-7 * Math.abs(an);
        if (pj >= 0) J[o + i][pj] = phNu[p];
      }
    }
    let worstR = 0;
    for (let i = 0; i < nc; i++) {
      const e = Math.abs(rhs[o + i]) / scale[i];
      if (e > worstR || e !== e) worstR = e;
    }
    // Saturation: ρ_j = Σ a_ji·x_i + s_j − ln K_j; linearised with n·Δs + s·Δn = μ − n·s.
    let worstRho = 0;
    let worstNS = 0;
    for (let j = 0; j < np; j++) {
      const a = phStart[j];
      const b = phStart[j + 1];
      let rho = s[j] - phLnK[j];
      for (let p = a; p < b; p++) rho += phNu[p] * x[phIdx[p]];
      const r = -rho - mu / n[j] + s[j];
      const pj = pos[j];
      if (pj >= 0) {
        const row = J[pj];
        for (let p = a; p < b; p++) row[o + phIdx[p]] = phNu[p];
        row[pj] = -s[j] / n[j];
        rhs[pj] = r;
      } else {
        const w = n[j] / s[j];
        rp[j] = r;
        for (let p = a; p < b; p++) {
          const i = phIdx[p];
          const wn = w * phNu[p];
          rhs[o + i] += wn * r;
          const Ji = J[o + i];
          for (let q = a; q < b; q++) Ji[o + phIdx[q]] += wn * phNu[q];
        }
      }
      worstRho = Math.max(worstRho, Math.abs(rho));
      worstNS = Math.max(worstNS, n[j] * s[j]);
    }
    if (mu <= 1e-14 && worstR < 1e-7 && worstRho < 1e-7 && worstNS < 2e-13) {
      ok = true;
      break;
    }
    // A NaN never recovers: give the next attempt its turn at once.
    if (worstR !== worstR || worstRho !== worstRho) break;

    eliminate(J, rhs, cols, m);
    let big = 0;
    for (let i = 0; i < nc; i++) big = Math.max(big, Math.abs(rhs[o + i]));
    let alpha = big > 0 ? Math.min(1, maxStep / big) : 1;
    // Keep n and s positive: go at most 95 % of the way to zero.
    for (let j = 0; j < np; j++) {
      let d;
      if (pos[j] >= 0) d = rhs[pos[j]];
      else {
        let ax = -rp[j];
        for (let p = phStart[j]; p < phStart[j + 1]; p++) ax += phNu[p] * rhs[o + phIdx[p]];
        d = (n[j] / s[j]) * ax;
      }
      dn[j] = d;
      ds[j] = (mu - n[j] * s[j] - s[j] * d) / n[j];
      if (d < 0) alpha = Math.min(alpha, (-0.95 * n[j]) / d);
      if (ds[j] < 0) alpha = Math.min(alpha, (-0.95 * s[j]) / ds[j]);
    }
    for (let i = 0; i < nc; i++) x[i] += alpha * rhs[o + i];
    for (let j = 0; j < np; j++) {
      n[j] += alpha * dn[j];
      s[j] += alpha * ds[j];
    }
    if (alpha > 0.5 && mu > 1e-14) mu = Math.max(1e-14, mu * muFactor);
  }
  ws.it = it;
  return ok;
}

/**
 * The record of the last attempt's state in ws. Built by the callers of attempt, never inside it:
 * filling objects keyed by species ids gives them ever new shapes, and where that code is part
 * of the compiled iteration loop, each new shape throws the compiled loop away.
 * @param {Problem} P @param {Workspace} ws @param {boolean} ok
 * @returns {Speciation}
 */
function speciation(P, ws, ok) {
  const { x, n, s, conc, it } = ws;
  /** @type {Speciation} */
  const res = { aq: {}, s: {}, g: {}, free: {}, ok, it, V: P.V, pH: -x[P.hLocal] / LN10 };
  for (let k = 0; k < P.aqIds.length; k++) res.aq[P.aqIds[k]] = conc[k];
  for (let i = 0; i < P.nc; i++) res.free[P.comps[i]] = x[i] / LN10;
  for (let j = 0; j < P.phIds.length; j++) {
    if (n[j] > 1e-8 && s[j] < 0.001) (P.phGas[j] ? res.g : res.s)[P.phIds[j]] = n[j];
  }
  return res;
}

/**
 * Solves A·x = b in place (b receives x): rows scaled by their largest entry, then Gaussian
 * elimination with partial pivoting; a zero pivot counts as 1e-300.
 * @param {(Float64Array | number[])[]} A square matrix as rows (rows are swapped in A)
 * @param {Float64Array | number[]} b right side, length of A
 * @returns {Float64Array | number[]} b, now the solution
 */
export function gaussSolve(A, b) {
  return eliminate(A, b, new Int32Array(b.length));
}

/**
 * gaussSolve with the scratch it needs passed in, on the leading N×N block of A.
 * @param {(Float64Array | number[])[]} A @param {Float64Array | number[]} b @param {Int32Array} cols
 * @param {number} [N] the block's size (all of b)
 */
function eliminate(A, b, cols, N = b.length) {
  for (let i = 0; i < N; i++) {
    const row = A[i];
    let m = 0;
    for (let j = 0; j < N; j++) {
      const v = Math.abs(row[j]);
      if (v > m) m = v;
    }
    if (m === 0) m = 1;
    for (let j = 0; j < N; j++) row[j] /= m;
    b[i] /= m;
  }
  return eliminateFrom(A, b, cols, 0, N);
}

/**
 * The elimination of eliminate from column k0 on (rows already scaled), and its back substitution.
 * @param {(Float64Array | number[])[]} A @param {Float64Array | number[]} b @param {Int32Array} cols
 * @param {number} k0 @param {number} N
 */
function eliminateFrom(A, b, cols, k0, N) {
  // The speciation matrices are mostly zeros (a species ties only the few components it is made
  // of, a phase row only its own composition), and they stay sparse through the elimination: the
  // update of a row needs only the columns where the pivot row is not zero. Skipping the others
  // changes no value, as subtracting f·0 leaves an entry as it is for any finite f, and |f| ≤ 1
  // under partial pivoting; a NaN factor still takes the whole row, as the plain form does.
  for (let k = k0; k < N; k++) {
    let p = k;
    let best = Math.abs(A[k][k]);
    for (let i = k + 1; i < N; i++) {
      const v = Math.abs(A[i][k]);
      if (v > best) {
        best = v;
        p = i;
      }
    }
    if (p !== k) {
      const r = A[p];
      A[p] = A[k];
      A[k] = r;
      const t = b[p];
      b[p] = b[k];
      b[k] = t;
    }
    const rk = A[k];
    const piv = rk[k] === 0 ? PIVOT_FLOOR : rk[k];
    // The pivot row's columns are listed when a row below first needs them.
    let nnz = -1;
    const bk = b[k];
    for (let i = k + 1; i < N; i++) {
      const ri = A[i];
      const rik = ri[k];
      // A zero entry gives a zero factor, unless the pivot is NaN (0/NaN poisons the row).
      if (rik === 0 && piv === piv) continue;
      const f = rik / piv;
      if (f === 0) continue;
      if (nnz < 0) {
        nnz = 0;
        for (let j = k + 1; j < N; j++) if (rk[j] !== 0) cols[nnz++] = j;
      }
      ri[k] = 0;
      if (f !== f) {
        for (let j = k + 1; j < N; j++) ri[j] -= f * rk[j];
      } else {
        for (let q = 0; q < nnz; q++) {
          const j = cols[q];
          ri[j] -= f * rk[j];
        }
      }
      b[i] -= f * bk;
    }
  }
  for (let i = N - 1; i >= 0; i--) {
    const ri = A[i];
    let sum = b[i];
    for (let j = i + 1; j < N; j++) sum -= ri[j] * b[j];
    b[i] = sum / (ri[i] === 0 ? PIVOT_FLOOR : ri[i]);
  }
  return b;
}

/** frac(v): the fractional part. */
const frac = (/** @type {number} */ v) => v - Math.floor(v);

/**
 * Step parameters tried in order until one attempt converges: [maxStep, muFactor, offset].
 * @type {ReadonlyArray<readonly [number, number, number]>}
 */
export const RESTART = Object.freeze(
  /** @type {[number, number, number][]} */ ([
    [3, 0.12, 1],
    [6, 0.3, 1],
    [2, 0.2, 4],
    [4, 0.5, 8],
    [3, 0.6, 2],
    [1.5, 0.5, 12],
    [8, 0.7, 5],
    [2.5, 0.35, 3],
    [5, 0.15, 0.3],
    [1, 0.8, 6],
    ...Array.from(
      { length: 24 },
      (_, i) =>
        /** @type {[number, number, number]} */ ([
          1 + frac(0.618 * i) * 6,
          0.1 + frac(0.414 * i) * 0.6,
          frac(0.732 * i) * 12,
        ]),
    ),
  ]).map((r) => Object.freeze(r)),
);

/**
 * One attempt at the equilibrium with the given step parameters.
 * @param {Totals} totals component id → mol (the `H` total may be negative: hydroxide)
 * @param {number} V volume, L
 * @param {number} t temperature, °C
 * @param {IdSet} flags beaker flags: gated solid id → 1
 * @param {IdSet} exclude solid ids not to consider
 * @param {number} maxStep @param {number} muFactor @param {number} offset
 * @returns {Speciation}
 */
export function solveOnce(totals, V, t, flags, exclude, maxStep, muFactor, offset) {
  const P = setup(totals, V, t, flags, exclude);
  if (!P) return invalid(V);
  const ws = workspace(P);
  return speciation(P, ws, attempt(P, ws, maxStep, muFactor, offset));
}

/**
 * The equilibrium: each row of RESTART in turn until one attempt converges. When none does,
 * the last attempt with no solids and gases, and `ok` false.
 * @param {Totals} totals component id → mol
 * @param {number} V volume, L
 * @param {number} t temperature, °C
 * @param {IdSet} [flags] gated solid id → 1
 * @param {IdSet} [exclude] solid ids not to consider
 * @param {Speciation | null} [from] a nearby answer to start from; the usual starts follow should it fail
 * @returns {Speciation}
 */
export function equil(totals, V, t, flags, exclude, from = null) {
  const P = setup(totals, V, t, flags, exclude);
  if (!P) return invalid(V);
  return equilOf(P, workspace(P), from);
}

/**
 * equil of a problem, in a workspace made for it or for a problem with more phases.
 * @param {Problem} P @param {Workspace} ws @param {Speciation | null} from
 * @returns {Speciation}
 */
function equilOf(P, ws, from) {
  const warm = warmFrom(P, from);
  if (warm && attempt(P, ws, WARM_STEP, WARM_FACTOR, 0, null, warm)) return speciation(P, ws, true);
  return equilWith(P, ws, RESTART);
}

/**
 * @param {Problem} P
 * @param {Workspace} ws
 * @param {ReadonlyArray<readonly [number, number, number]>} rows
 * @returns {Speciation}
 */
function equilWith(P, ws, rows) {
  // A phase whose components are present only in traces, far below the 0.001 mol every phase
  // starts with, keeps the barrier where no step can reach: n·s = μ wants a slack of μ/n ln
  // units, every step is cut to a fraction of that largest change, so μ never falls and attempt
  // after attempt runs out (iron(II) nearly used up by a metal, in a redox trial). Such a beaker
  // starts each phase at what its components can make of it, with the barrier at that size;
  // the usual start follows should that fail.
  const start = traceStart(P);
  if (start) {
    for (const [maxStep, muFactor, offset] of rows) {
      if (attempt(P, ws, maxStep, muFactor, offset, start)) return speciation(P, ws, true);
    }
  }
  for (const [maxStep, muFactor, offset] of rows) {
    if (attempt(P, ws, maxStep, muFactor, offset)) return speciation(P, ws, true);
  }
  // None converged: the last attempt, which is still in ws.
  const res = speciation(P, ws, false);
  res.s = {};
  res.g = {};
  return res;
}

/**
 * Start amounts for the phases when one of them can hold no more than a trace: each phase at the
 * most its components (protons aside) can form, at most 0.001 mol. Null when every phase can hold
 * more than a trace, for the usual start.
 * @param {Problem} P
 * @returns {Float64Array | null}
 */
function traceStart(P) {
  const np = P.phIds.length;
  const start = new Float64Array(np);
  let trace = false;
  for (let j = 0; j < np; j++) {
    const most = mostOf(P, j);
    if (most < TRACE) trace = true;
    start[j] = most;
  }
  return trace ? start : null;
}

/** Protons each basic component can take before the solution turns acid (HCO₃⁻/CO₂, NH₄⁺, CH₃COOH, …). */
const BASE_PROTONS = { CO3: 2, SO3: 2, PO4: 3, NH3: 1, Ac: 1, CrO4: 1 };

/**
 * Whether the beaker holds more base than acid: hydroxide, carbonate, ammonia or a basic salt beyond
 * the protons poured with it. A salt solution on its own holds none.
 * @param {(id: string) => number} tot
 */
function baseAdded(tot) {
  let b = -tot('H');
  for (const [id, n] of Object.entries(BASE_PROTONS)) b += n * tot(id);
  return b > 1e-9;
}

/** Hydroxides that redissolve in excess base (the candidates for leaving as hydroxo complexes). */
const AMPHOTERIC = new Set(['AlOH3', 'ZnOH2', 'PbOH2', 'CrOH3']);

/**
 * The equilibrium as a student would see it: `equil`, then solids that hold almost none of
 * their components, acid-dissolving hydroxides and phosphates, amphoteric hydroxides in
 * excess base and silver oxide over carbonate are left out; solids in `seed` stay.
 * @param {Totals} totals component id → mol
 * @param {number} V volume, L
 * @param {number} t temperature, °C
 * @param {IdSet} [flags] gated solid id → 1
 * @param {IdSet} [seed] solids present before the change: id → 1
 * @param {Speciation | null} [from] a nearby answer (the beaker before a small change) to start from
 * @returns {Speciation}
 */
export function equilibrate(totals, V, t, flags, seed, from = null) {
  /** @type {Set<string>} */
  const exclude = new Set();
  const tot = (/** @type {string} */ id) => totals[id] ?? 0;
  const based = baseAdded(tot);
  // Every pass solves the same problem with fewer phases: it is set up once, with room for all.
  const P = setup(totals, V, t, flags, null);
  if (!P) return invalid(V);
  const ws = workspace(P);
  /** @param {Set<string>} ex @param {Speciation | null} near */
  const solve = (ex, near) => equilOf(without(P, ex), ws, near);
  /** @type {Speciation} */
  let res = solve(exclude, from);
  for (let pass = 0; pass < 4; pass++) {
    // Each pass leaves out a few phases of the last: that answer is the nearest start.
    if (pass > 0) res = solve(exclude, res);
    const before = exclude.size;
    /** @type {string[]} */
    const acid = [];
    /** @type {string[]} */
    const base = [];
    for (const id in res.s) {
      if (has(seed, id)) continue;
      const c = /** @type {Record<string, number>} */ (SP[id].c);
      // f: the largest share of a component (other than H) that the solid holds.
      let f = 0;
      for (const k in c) if (k !== 'H') f = Math.max(f, (res.s[id] * c[k]) / tot(k));
      const hydroxide = (c.H ?? 0) < 0;
      // A salt on its own hydrolyses to a trace of hydroxide that no student sees; a hydroxide that
      // added base makes is a real precipitate, however acid the solution stays.
      if (f < (hydroxide && res.pH < 5 && !based ? 0.12 : 0.01)) exclude.add(id);
      else if (id === 'Ag2O' && tot('CO3') > 0.3 * tot('Ag') && res.pH < 12) exclude.add(id);
      else if (!based && f < 0.5 && (hydroxide || 'PO4' in c) && res.pH < 3.5 && t < 60) acid.push(id);
      else if (AMPHOTERIC.has(id) && (res.aq.OH ?? 0) > 0.005) base.push(id);
    }
    const excess = -tot('H');
    if (base.length && exclude.size === before && excess > 4 * (tot('Al') + tot('Zn') + tot('Cr3')) + 3 * tot('Pb')) {
      const trial = solve(new Set([...exclude, ...base]), res);
      if (trial.ok && (trial.aq.OH ?? 0) > 1e-4) for (const id of base) exclude.add(id);
    }
    if (acid.length && exclude.size === before) {
      const trial = solve(new Set([...exclude, ...acid]), res);
      if (trial.ok && trial.pH < 3.8) for (const id of acid) exclude.add(id);
    }
    if (exclude.size === before) break;
  }
  return res;
}
