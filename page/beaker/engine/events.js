// @ts-check
// What happened in a pour or a heating, as reactions: each read off the change between before and
// after, balanced from the species' compositions, and given its molecular equation.
// Amounts mol, concentrations mol/L.

import { SP, HALF } from './data.js';
import { PKA, neutralise, dominantCarrier, compSum, balanceIonic, finish } from './balance.js';
import { molecularText } from './equations.js';
import { compOf, isGas, isPpt, bump, lcm, amountsOf } from './species.js';

/**
 * @typedef {import('./species.js').Terms} Terms
 * @typedef {import('./species.js').IonicEquation} IonicEquation
 * @typedef {import('./species.js').Amounts} Amounts
 */

/** @typedef {import('./balance.js').BalanceOpts} BalanceOpts */

/** Complexes worth an event of their own when they form (the zinc ammine is the third). */
export const COMPLEX_SHOWN = ['CuN4', 'AgN2', 'ZnN4', 'FeSCN', 'I3', 'Cr2O7', 'AlOH4', 'ZnOH4', 'CrOH4', 'PbOH3'];
/** Soluble gas → its dissolved form. */
/** @type {Record<string, string>} */
const GAS_DISSOLVED = { CO2g: 'CO2', SO2g: 'SO2', NH3g: 'NH3', Cl2g: 'Cl2' };

/**
 * @typedef {{ type: string, eq?: IonicEquation, n?: number, id?: string, f?: string, left?: number,
 *   pH?: number, o?: string, r?: string, Eo?: number, Er?: number, dE?: number, cat?: string | null,
 *   a?: string, b?: string, mol?: string | null, dup?: boolean, same?: boolean }} ReactionEvent
 */

/**
 * Applies an event to running amounts and the nominal composition: reactants used, products made.
 * @param {{ aq: any, s: any, g: any, in: any }} run
 * @param {Record<string, number>} nz
 * @param {IonicEquation} eq
 * @param {number} n mol of the written equation
 */
function applyEvent(run, nz, eq, n) {
  for (const [side, sgn] of /** @type {[Terms, number][]} */ ([
    [eq.L, -1],
    [eq.R, 1],
  ])) {
    for (const id in side) {
      if (id === 'H2O') continue;
      const d = sgn * n * side[id];
      const sp = SP[id];
      if (!sp) continue;
      if (id[0] === '@') bump(run.in, id, d);
      else if (sp.kind === 'g') bump(run.g, id, d);
      else if (sp.kind === 's') {
        bump(run.s, id, d);
        bump(nz, id, d);
      } else {
        bump(run.aq, id, d);
        bump(nz, id, d);
      }
    }
  }
}

/**
 * What the event finders share while they walk a pour: the amounts as the events so far left them
 * (`run`, `nz`) and the amounts the beaker ends with (`after`).
 * @typedef {{ before: any, st: any, gases: Record<string, number>, log: any[], eq: any, after: Amounts,
 *   run: { aq: any, s: any, g: any, in: any }, nz: Record<string, number>, opt: BalanceOpts,
 *   hadRedox: boolean, ev: ReactionEvent[] }} Walk
 */

/**
 * The reactions of a pour or a heating, in a fixed order: dissolving solids, redox, solids
 * dissolving, precipitates, gases, complexes, dichromate to chromate, proton transfers.
 * @param {any} before the report's `before`
 * @param {any} st the beaker after
 * @param {Record<string, number>} gases gas id → mol that left
 * @param {any[]} log redox steps
 * @returns {ReactionEvent[]}
 */
export function buildEvents(before, st, gases, log) {
  const eq = st.eq || { aq: {}, s: {}, pH: 7, ok: false };
  /** @type {Walk} */
  const w = {
    before,
    st,
    gases,
    log,
    eq,
    after: amountsOf(eq, st.V, gases),
    run: { aq: { ...before.aq }, s: { ...before.s }, g: {}, in: { ...(before.in || {}) } },
    nz: { ...(before.nz || {}) },
    opt: {
      conc: eq.aq,
      co2: (gases.CO2g || 0) > 2e-6,
      newOH: log.some((s) => s.o === 'H' && (s.r === 'Na' || s.r === 'Ca')),
    },
    hadRedox: log.length > 0,
    ev: [],
  };
  for (const r of before.raw || []) w.ev.push({ type: 'raw', f: r.f, n: r.n });
  redoxEvents(w);
  const disMade = dissolvingEvents(w);
  precipitateEvents(w, disMade);
  gasEvents(w);
  if (!w.hadRedox) {
    complexEvents(w);
    chromateEvent(w);
  }
  protonEvents(w);
  mergeHydrolysis(w.ev);
  writeMolecular(w);
  return w.ev.filter((e) => isShown(e, w));
}

/** The running amounts the balancer takes reactants from. @param {Walk} w @returns {Amounts} */
const liveRun = (w) => ({ aq: w.run.aq, s: w.run.s, g: w.run.g });

/** Keeps an event and takes it from the running amounts. @param {Walk} w @param {ReactionEvent} e */
function take(w, e) {
  w.ev.push(e);
  applyEvent(w.run, w.nz, /** @type {IonicEquation} */ (e.eq), /** @type {number} */ (e.n));
}

/** @param {Walk} w */
function redoxEvents(w) {
  for (const step of w.log) {
    const e = redoxEvent(step, w.before, w.st);
    if (e) take(w, e);
  }
}

/**
 * Solids that dissolved.
 * @param {Walk} w
 * @returns {Set<string>} the solids that those dissolvings made
 */
function dissolvingEvents(w) {
  const { before, run, after } = w;
  /** @type {Set<string>} */
  const disMade = new Set();
  for (const id of Object.keys(before.s)) {
    if (!isPpt(id)) continue;
    // What redox made (iodine) or used (iron(II) hydroxide) is not a solid dissolving.
    const was = Math.min(before.s[id] || 0, run.s[id] || 0);
    const now = after.s[id] || 0;
    const fell = was - now;
    if (!(fell > 2e-6 && fell > 0.01 * was)) continue;
    const aft = { aq: after.aq, s: { ...after.s }, g: after.g };
    delete aft.s[id];
    const q = balanceIonic({ [id]: 1 }, {}, liveRun(w), aft, null, w.opt);
    for (const p in q.R) if (isPpt(p)) disMade.add(p);
    take(w, { type: 'dis', id, eq: q, n: fell / q.k, left: now });
  }
  return disMade;
}

/** Solids that formed. @param {Walk} w @param {Set<string>} disMade */
function precipitateEvents(w, disMade) {
  const { before, run, after, log } = w;
  const limeIn = (before.raw || []).some((/** @type {any} */ r) => r.f === 'CaO') || log.some((s) => s.r === 'Ca');
  for (const id of Object.keys(after.s)) {
    const was = run.s[id] || 0;
    const grown = after.s[id] - was;
    if (!(grown > 2e-6 && grown > 0.03 * was)) continue;
    if (id === 'I2s' && w.hadRedox) continue;
    if (id === 'CaOH2' && limeIn) continue;
    if (disMade.has(id)) continue;
    const q = balanceIonic({}, { [id]: 1 }, liveRun(w), after, null, w.opt);
    take(w, { type: 'ppt', id, eq: q, n: grown / q.k });
  }
}

/** Gases that left beyond what the reactions above made. @param {Walk} w */
function gasEvents(w) {
  const { gases, run, after } = w;
  for (const id of Object.keys(gases)) {
    if (!isGas(id) || !SP[id].c) continue;
    const extra = gases[id] - (run.g[id] || 0);
    if (!(extra > 2e-6)) continue;
    // A gas that was already dissolved simply escapes (CO2 from a warmed soda water); writing
    // it from the largest carbonate holder would have limestone give off CO2 and leave Ca(OH)2.
    const dissolved = GAS_DISSOLVED[id];
    const escapes = dissolved && (run.aq[dissolved] || 0) >= 0.5 * extra;
    const q = balanceIonic(escapes ? { [dissolved]: 1 } : {}, { [id]: 1 }, liveRun(w), after, null, w.opt);
    take(w, { type: 'gas', id, eq: q, n: extra / q.k });
  }
}

/** Complexes that formed. @param {Walk} w */
function complexEvents(w) {
  const { before, st, run, after } = w;
  for (const id of COMPLEX_SHOWN) {
    // A running amount below zero is bookkeeping (a precipitate written from Cr2O7 that was
    // partly HCrO4), not a complex that was there and came back.
    const grown = (after.aq[id] || 0) - Math.max(0, run.aq[id] || 0);
    if (!(grown > 2e-6)) continue;
    const c = compOf(id);
    const main = Object.keys(c).find((k) => k !== 'H');
    if (!main || !(grown * c[main] > 0.02 * (st.T[main] || 0))) continue;
    if (id === 'AlOH4' && (st.T.NH3 || 0) > 1e-5 && (after.aq.AlOH4 || 0) < 0.5 * (st.T.Al || 0)) continue;
    // Dichromate does not take its chromate from a chromate that precipitated in this very pour
    // (Ag2CrO4 just formed does not redissolve into Cr2O7²⁻); an amphoteric hydroxide or
    // copper hydroxide that just formed may well dissolve into its complex.
    const src = liveRun(w);
    if (id === 'Cr2O7') {
      src.s = { ...src.s };
      for (const p of Object.keys(src.s)) if ((after.s[p] || 0) > (before.s[p] || 0)) delete src.s[p];
    }
    const q = balanceIonic({}, { [id]: 1 }, src, after, null, w.opt);
    // Dichromate forms from chromate only with acid; an equation that makes hydroxide with it
    // has found no proton source and would teach the reverse of what happens.
    if (id === 'Cr2O7' && q.R.OH) continue;
    take(w, { type: 'cplx', id, eq: q, n: grown / q.k });
  }
}

/** Dichromate that turned into chromate in a solution that is no longer acid. @param {Walk} w */
function chromateEvent(w) {
  const fell = (w.run.aq.Cr2O7 || 0) - (w.after.aq.Cr2O7 || 0);
  if (!(w.eq.pH > 6.3 && fell > 2e-6)) return;
  const q = balanceIonic({ Cr2O7: 1 }, { CrO4: 2 }, liveRun(w), w.after, null, w.opt);
  if (!q.R.H) take(w, { type: 'chrom', id: 'CrO4', eq: q, n: fell / q.k });
}

/** Proton transfers left in the nominal composition. @param {Walk} w */
function protonEvents(w) {
  const nz = w.nz;
  let big = 0;
  for (const [a, b] of PKA) {
    if (a !== 'H2O') big = Math.max(big, nz[a] || 0);
    if (b !== 'H2O') big = Math.max(big, nz[b] || 0);
  }
  neutralise(nz, Math.max(1e-5, 0.03 * big), (acid, base, x) => {
    /** @type {Terms} */
    const L = {};
    /** @type {Terms} */
    const R = {};
    for (const [side, id] of /** @type {[Terms, string][]} */ ([
      [L, acid[0]],
      [L, base[1]],
      [R, acid[1]],
      [R, base[0]],
    ])) {
      if (id !== 'H2O') bump(side, id, 1);
    }
    const q = finish(L, R);
    w.ev.push({ type: 'ab', eq: q, n: x / q.k, a: acid[0], b: base[1] });
  });
}

/**
 * Gives every balanced event its molecular equation and marks the ones written twice.
 * @param {Walk} w
 */
function writeMolecular(w) {
  // Counter-ions are looked up in the nominal composition as the reactions left it.
  const written = { ...w.before, nz: w.nz };
  /** @type {Set<string>} */
  const seen = new Set();
  for (const e of w.ev) {
    if (!e.eq || !e.eq.bal) continue;
    e.mol = molecularText(e.eq, w.st, written);
    if (e.mol) {
      if (seen.has(e.mol)) e.dup = true;
      seen.add(e.mol);
    }
  }
  const hasSolidEvent = w.ev.some((e) => e.type === 'ppt' || e.type === 'dis');
  for (const e of w.ev) if (e.type === 'ab' && e.mol && e.mol.includes('↓') && hasSolidEvent) e.same = true;
}

/**
 * Whether an event is shown: it has an equation that closes and amounts of its own.
 * @param {ReactionEvent} e
 * @param {Walk} w
 */
function isShown(e, w) {
  if (e.type === 'raw') return true;
  if (!e.eq || !(/** @type {number} */ (e.n) > 0) || !Object.keys(e.eq.L).length) return false;
  // An equation the balancer could not close (coefficients like 159 and 587 that do not add
  // up) would be shown as if it were true: better no equation than a wrong one.
  if (!e.eq.bal) return false;
  if (e.dup && (e.type === 'redox' || e.type === 'ab')) return false;
  if (e.type !== 'ab') return true;
  const R = e.eq.R;
  const n = /** @type {number} */ (e.n);
  if (R.HSO4 || R.HCrO4 || e.eq.L.HCrO4) return false;
  // An acid whose gas left is not a product of a proton transfer.
  if (((w.gases.CO2g || 0) > 2e-6 && R.CO2) || ((w.gases.SO2g || 0) > 2e-6 && R.SO2)) return false;
  for (const id of ['CO3', 'HCO3', 'SO3', 'HSO3']) {
    if (R[id] && (w.after.aq[id] || 0) < 0.5 * n * R[id]) return false;
  }
  return true;
}

/**
 * The written equation of one redox step.
 * @param {any} step RedoxStep
 * @param {any} before
 * @param {any} st
 * @returns {ReactionEvent | null}
 */
function redoxEvent(step, before, st) {
  const ho = HALF[step.o];
  const hr = HALF[step.r];
  const l = lcm(ho.n, hr.n);
  const a = l / ho.n;
  const b = l / hr.n;
  /** @type {Terms} */
  const rawL = {};
  /** @type {Terms} */
  const rawR = {};
  for (const id in ho.ox) bump(rawL, id, a * ho.ox[id]);
  for (const id in hr.red) bump(rawL, id, b * hr.red[id]);
  for (const id in ho.red) bump(rawR, id, a * ho.red[id]);
  for (const id in hr.ox) bump(rawR, id, b * hr.ox[id]);
  // Protons used by one half and made by the other are the same protons: only the difference
  // is taken from (or given to) the solution.
  const hBoth = Math.min(rawL.H || 0, rawR.H || 0);
  if (hBoth > 0) {
    rawL.H -= hBoth;
    rawR.H -= hBoth;
    if (!rawL.H) delete rawL.H;
    if (!rawR.H) delete rawR.H;
  }
  // The half-reactions change components into one another; that change is not to be "repaired".
  /** @type {Record<string, number>} */
  const seed = {};
  const sl = compSum(rawL);
  const sr = compSum(rawR);
  for (const k in sl) bump(seed, k, -sl[k]);
  for (const k in sr) bump(seed, k, sr[k]);

  const pre = amountsOf(step.pre.eq, step.pre.V, {});
  const post = amountsOf(step.post.eq, step.post.V, step.gas);
  const prePH = step.pre.eq ? step.pre.eq.pH : 7;
  const postPH = step.post.eq ? step.post.eq.pH : 7;
  const noFreeAcid = (step.pre.T.H || 0) - (step.pre.T.CrO4 || 0) <= 1e-6;
  const hCarrier = dominantCarrier('H', pre);
  // Where the protons come from water (sodium or calcium without free acid, or any metal in a
  // basic solution), water is the reactant and hydroxide a product: 2 Na + 2 H2O → 2 Na⁺ + 2 OH⁻ + H2.
  // Likewise in a solution that is not acid when the proton carrier holds too few protons for
  // the step: permanganate on iodide at pH 7 is MnO4⁻ + 2 H2O → MnO2 + 4 OH⁻, not "+ 4 H⁺".
  const needH = ((rawL.H || 0) * step.e) / l;
  const heldH = hCarrier === 'H' ? pre.aq.H || 0 : (pre.aq[hCarrier] || 0) * (compOf(hCarrier).H || 0);
  const water =
    (step.o === 'H' && (step.r === 'Na' || step.r === 'Ca') && noFreeAcid) ||
    (prePH > 7 && hCarrier === 'H') ||
    (prePH > 6 && needH > 0 && heldH < 0.5 * needH);
  /** @type {Terms} */
  const L = {};
  /** @type {Terms} */
  const R = {};
  let waterOH = 0;
  for (const id in rawL) {
    const x = rawL[id];
    if (id === 'H') {
      if (water) {
        bump(L, 'H2O', x);
        waterOH += x;
      } else bump(L, hCarrier, x / compOf(hCarrier).H);
      continue;
    }
    if (id[0] === '@' || id[0] === '!' || !SP[id] || !SP[id].comp) {
      bump(L, id, x);
      continue;
    }
    const carrier = id === 'CrO4' && prePH < 6 ? 'Cr2O7' : dominantCarrier(id, pre);
    bump(L, carrier, x / compOf(carrier)[id]);
  }
  for (const id in rawR) {
    const x = rawR[id];
    if (id === 'H') {
      const c = dominantCarrier('H', post);
      // Protons made in a basic solution are hydroxide used up.
      if (c === 'H' && postPH > 7) bump(L, 'OH', x);
      else bump(R, c, x / compOf(c).H);
      continue;
    }
    if (id[0] === '@' || id[0] === '!' || !SP[id] || !SP[id].comp) {
      bump(R, id, x);
      continue;
    }
    const carrier =
      id === 'Fe3' && postPH > 5 && ((step.post.eq && step.post.eq.s.FeOH3) || 0) > 0
        ? 'FeOH3'
        : dominantCarrier(id, post);
    bump(R, carrier, x / compOf(carrier)[id]);
  }
  if (waterOH) bump(R, 'OH', waterOH);
  const q = balanceIonic(L, R, pre, post, seed, {
    conc: (step.post.eq && step.post.eq.aq) || {},
    co2: false,
    newOH: false,
    splitHSO4: true,
  });
  let cat = null;
  if (step.o === 'P' && step.r === 'O2') {
    const mno2 = (before.in && before.in['@MnO2']) || (st.in && st.in['@MnO2']);
    cat = mno2 ? 'MnO2' : 'I^-';
  }
  return {
    type: 'redox',
    eq: q,
    n: step.e / l / q.k,
    pH: prePH,
    o: step.o,
    r: step.r,
    Eo: step.Eo,
    Er: step.Er,
    dE: step.dE,
    cat,
  };
}

/**
 * A precipitate written with H⁺ released and a reaction that takes those protons are one
 * reaction: Fe³⁺ + 3 H2O → Fe(OH)3 + 3 H⁺ with 3 H⁺ + 3 OH⁻ → 3 H2O is Fe³⁺ + 3 OH⁻ → Fe(OH)3.
 * @param {ReactionEvent[]} ev changed in place
 */
function mergeHydrolysis(ev) {
  for (let round = 0; round < 3; round++) {
    let done = false;
    for (const p of ev) {
      if (p.type !== 'ppt' || !p.eq || !p.eq.bal || !p.eq.R.H) continue;
      const hp = /** @type {number} */ (p.n) * p.eq.R.H;
      const other = ev.find(
        (o) =>
          o !== p &&
          o.eq &&
          o.eq.bal &&
          o.type !== 'redox' &&
          o.type !== 'raw' &&
          o.eq.L.H &&
          Object.keys(o.eq.L).length < 4 &&
          Math.min(hp, /** @type {number} */ (o.n) * o.eq.L.H) / Math.max(hp, /** @type {number} */ (o.n) * o.eq.L.H) >=
            0.6,
      );
      if (!other || !other.eq) continue;
      const a = other.eq.L.H;
      const b = p.eq.R.H;
      /** @type {Terms} */
      const L = {};
      /** @type {Terms} */
      const R = {};
      for (const id in p.eq.L) bump(L, id, a * p.eq.L[id]);
      for (const id in p.eq.R) bump(R, id, a * p.eq.R[id]);
      for (const id in other.eq.L) bump(L, id, b * other.eq.L[id]);
      for (const id in other.eq.R) bump(R, id, b * other.eq.R[id]);
      const solidBefore = p.eq.R[/** @type {string} */ (p.id)];
      const q = finish(L, R);
      const solidAfter = q.R[/** @type {string} */ (p.id)];
      if (!q.bal || !solidAfter) continue;
      // n counts written equations: one of them holds solidAfter mol of the solid.
      const written = /** @type {number} */ (p.n);
      p.n = (written * solidBefore) / solidAfter;
      p.eq = q;
      ev.splice(ev.indexOf(other), 1);
      done = true;
      break;
    }
    if (!done) return;
  }
}
