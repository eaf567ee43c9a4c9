// The battery bench `mpataria` and the electrolysis bench `ilektrolysi`: their records, their actions
// and `ElUI`, the interface through which the navigation, the bench registry and worksheets reach them.
// The grade listener that keeps the bath allowed lives with the navigation; this file adds none.
import { Electro } from './electro.js';
import { Level } from '../frame/level.js';
import { mountGal, drawGal, CONCS } from './el/gal.js';
import { mountEly, drawEly, ANODES, VOLTS } from './el/ely.js';
import { css } from './el/style.js';
import { addStyle } from '../lib/style.js';

/** Drops of bromothymol blue the indicator toggle adds. */
const INDICATOR_DROPS = 5;
/** Bath volume, L. */
const BATH_V = 0.15;
/** Lamp resistance, Ω. */
const LAMP = 10;

const CHANGED = 'Στη διάρκεια της ηλεκτρόλυσης άλλαξε αυτό που γίνεται στα ηλεκτρόδια: δες τις νέες εξισώσεις.';
const FAILED =
  'Ο υπολογισμός της ισορροπίας στο διάλυμα δεν συγκλίνει: η ηλεκτρόλυση σταμάτησε εδώ και κρατήθηκε η τελευταία σωστή κατάσταση.';

/** The battery bench's record. */
const G = {
  a: { m: 'Zn', c: 1 },
  b: { m: 'Cu', c: 1 },
  A: Electro.half('Zn', 1),
  B: Electro.half('Cu', 1),
  t: 0,
  q: 0,
};
/** The electrolysis bench's record (st, r poured on first use). */
/** @type {any} */
const Y = { i: 0, an: 'C', U: 9, ind: false, st: null, r: null, out: {}, q: 0, t: 0, msg: '' };

let galRoot = /** @type {HTMLElement | null} */ (null);
let elyRoot = /** @type {HTMLElement | null} */ (null);

function tick() {
  const ws = /** @type {any} */ (globalThis).WS;
  if (ws && typeof ws.tick === 'function') ws.tick();
}

function reset() {
  G.A = Electro.half(G.a.m, G.a.c);
  G.B = Electro.half(G.b.m, G.b.c);
  G.t = 0;
  G.q = 0;
}

/** The grade's bath list, if it restricts them. @returns {string[] | undefined} */
const allowed = () => Level.c && Level.c.baths;

// A grade with a bath list has only graphite, 9 V and no indicator, and only its baths.
function restrict() {
  const list = allowed();
  if (!list) return;
  if (!list.includes(Electro.BATHS[Y.i][0]))
    Y.i = Math.max(
      0,
      Electro.BATHS.findIndex((b) => b[0] === list[0]),
    );
  Y.an = 'C';
  Y.U = 9;
  Y.ind = false;
}

function setDrops() {
  if (Y.ind) Y.st.ind = { ...Y.st.ind, bt: INDICATOR_DROPS };
  else if (Y.st.ind) delete Y.st.ind.bt;
}

function fresh() {
  restrict();
  const b = Electro.bath(Y.i, BATH_V);
  Y.st = b.st;
  Y.r = b.r;
  Y.out = {};
  Y.q = 0;
  Y.t = 0;
  Y.msg = '';
  setDrops();
}

const ensureY = () => {
  if (!Y.st) fresh();
};

function drawG() {
  if (galRoot) drawGal(galRoot, G);
  tick();
}

function drawY() {
  ensureY();
  restrict();
  setDrops();
  if (elyRoot) drawEly(elyRoot, Y, allowed());
  tick();
}

const isConc = (/** @type {unknown} */ c) => CONCS.includes(/** @type {number} */ (c));
const isMetal = (/** @type {unknown} */ m) => typeof m === 'string' && Object.hasOwn(Electro.METALS, m);

const battery = {
  /** @param {string} side @param {string} k @param {string} v */
  choose(side, k, v) {
    const s = side === 'a' ? G.a : G.b;
    if (k === 'm' && isMetal(v)) s.m = v;
    if (k === 'c' && isConc(Number(v))) s.c = Number(v);
    reset();
    drawG();
  },
  /** @param {number} seconds */
  run(seconds) {
    const r = Electro.discharge(G.A, G.B, seconds, LAMP);
    G.A = r.a;
    G.B = r.b;
    G.q += r.q;
    G.t += seconds;
    drawG();
  },
  reset() {
    reset();
    drawG();
  },
};

const electrolysis = {
  /** @param {number} i */
  bath(i) {
    if (!Electro.BATHS[i]) return;
    Y.i = i;
    fresh();
    drawY();
  },
  /** @param {string} k */
  anode(k) {
    if (!ANODES.some((a) => a[0] === k)) return;
    Y.an = k;
    fresh();
    drawY();
  },
  /** @param {number} u */
  volts(u) {
    if (VOLTS.includes(u)) Y.U = u;
    drawY();
  },
  indicator() {
    Y.ind = !Y.ind;
    drawY();
  },
  /** @param {number} seconds */
  run(seconds) {
    ensureY();
    const pair = (/** @type {any} */ st) => {
      const el = Electro.electrodes(st, Y.an);
      return el.c.k + '|' + el.a.k;
    };
    const before = pair(Y.st);
    const r = Electro.electrolyse(Y.st, Y.an, Y.U, seconds, Y.out);
    Y.st = r.st;
    Y.out = r.out;
    Y.q += r.q;
    Y.t += seconds;
    Y.msg = r.bad ? FAILED : pair(Y.st) !== before ? CHANGED : '';
    drawY();
  },
  reset() {
    fresh();
    drawY();
  },
};

export const ElUI = {
  /** CellState of the battery bench. */
  getG() {
    return { a: [G.a.m, G.a.c], b: [G.b.m, G.b.c] };
  },
  /** Sets both sides (a side that names no metal or a concentration not offered keeps its value). */
  setG(/** @type {any} */ rec) {
    for (const s of /** @type {const} */ (['a', 'b'])) {
      const v = rec && rec[s];
      if (!Array.isArray(v)) continue;
      if (isMetal(v[0])) G[s].m = v[0];
      if (isConc(v[1])) G[s].c = v[1];
    }
    reset();
  },
  /** BathState of the electrolysis bench. */
  getY() {
    return { i: Y.i, an: Y.an, U: Y.U, ind: Y.ind };
  },
  /** Takes the fields of a BathState that are valid and pours a fresh bath. */
  setY(/** @type {any} */ rec) {
    if (rec && Number.isInteger(rec.i) && Electro.BATHS[rec.i]) Y.i = rec.i;
    if (rec && ANODES.some((a) => a[0] === rec.an)) Y.an = rec.an;
    if (rec && VOLTS.includes(rec.U)) Y.U = rec.U;
    if (rec && typeof rec.ind === 'boolean') Y.ind = rec.ind;
    fresh();
  },
  ctx() {
    ensureY();
    return { el: { id: Y.r.id, an: Y.an, out: Y.out }, gal: G };
  },
  showG: drawG,
  showY: drawY,
};

function mount() {
  const g = document.getElementById('v-mpataria');
  const y = document.getElementById('v-ilektrolysi');
  addStyle('el-css', css);
  if (g && !g.dataset.el) {
    g.dataset.el = '1';
    mountGal(g, battery);
    galRoot = g;
  }
  if (y && !y.dataset.el) {
    y.dataset.el = '1';
    mountEly(y, electrolysis);
    elyRoot = y;
  }
}

if (typeof document !== 'undefined') {
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', mount, { once: true });
  else mount();
}
