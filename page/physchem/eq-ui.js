// The gas-equilibrium bench `isorropia`: a vessel at equilibrium that the student disturbs, the
// relaxation to the new equilibrium on a time graph, and Q against K. It has no interface object of its
// own: the bench registry reads and writes its record {id}, and the navigation's show hook draws it.
import { Equilibrium } from './equilibrium.js';
import { Bench } from '../frame/bench.js';
import { ShowHook } from '../frame/nav.js';
import { numText, dec, gridStep, spread } from './eq-text.js';
import { escapeHtml as esc } from '../lib/html.js';
import { addStyle } from '../lib/style.js';

const { SYS } = Equilibrium;
const SEG = 6; // simulated seconds of one relaxation
const WIN = 24; // seconds shown on the graph
const SPEED = 1.8; // simulated seconds per real second
const CAP = 0.06; // at most this much real time counts for one frame, so a stalled tab does not leap
const NS = 'http://www.w3.org/2000/svg';

const COLOR = {
  H2: '#8E97AB',
  I2: '#7B3FA0',
  HI: '#1E9E7A',
  FeSCN: '#C0192B',
  N2: '#3D6EA8',
  NH3: '#D98B1E',
  N2O4: '#D4B22E',
  NO2: '#9A3F17',
  CO: '#C2571A',
  H2O: '#2E9BD6',
  CO2: '#5F9E3A',
  Fe: '#D98A1E',
  SCN: '#8C949C',
};
const SUB = { 0: '₀', 1: '₁', 2: '₂', 3: '₃', 4: '₄', 5: '₅', 6: '₆', 7: '₇', 8: '₈', 9: '₉' };
const ION = { Fe: 'Fe³⁺', SCN: 'SCN⁻', FeSCN: 'FeSCN²⁺' };

const formula = (sp) => ION[sp] ?? sp.replace(/\d/g, (d) => SUB[d]);
const species = (id) => [...Object.keys(SYS[id].L), ...Object.keys(SYS[id].R)];

const sideText = (side) =>
  Object.entries(side)
    .map(([k, c]) => (c === 1 ? '' : c + ' ') + formula(k))
    .join(' + ');
const reactionText = (id) => sideText(SYS[id].L) + ' ⇌ ' + sideText(SYS[id].R);

/** The bench record: see the state of the bench in the module's description. */
export const E = {
  id: 'nh3',
  st: null,
  cur: null,
  from: null,
  to: null,
  prev: null,
  seg: [],
  t: 0,
  t0: 0,
  lt: 0,
  raf: 0,
  last: '',
  why: '',
  info: null,
};

let root = null;
let inited = false;
const els = {};

const reduced = () => typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;

function tick() {
  const ws = globalThis.WS;
  if (ws && typeof ws.tick === 'function') ws.tick();
}

function lerp(a, b, f) {
  const n = {};
  for (const k of Object.keys(b.n)) n[k] = a.n[k] + (b.n[k] - a.n[k]) * f;
  return { id: b.id, n, V: b.V, T: b.T };
}

function point(t, st) {
  E.seg.push([t, st]);
  // Keep what the graph can show, and the point just before its left edge so the lines enter from it.
  const left = Math.max(WIN, E.t + 1) - WIN;
  let i = 0;
  while (i + 1 < E.seg.length && E.seg[i + 1][0] < left) i++;
  if (i > 0) E.seg.splice(0, i);
}

function cancel() {
  if (E.raf && typeof cancelAnimationFrame === 'function') cancelAnimationFrame(E.raf);
  E.raf = 0;
}

/** Ends a running relaxation at once: the vessel shows the new equilibrium. */
function finish() {
  if (!E.raf) return;
  cancel();
  E.t = E.t0 + SEG;
  E.cur = E.to;
  point(E.t, E.to);
}

function intro(id) {
  const s = SYS[id];
  const where = s.aq ? 'Το διάλυμα' : 'Το δοχείο';
  return `<p>${where} είναι σε ισορροπία: η αντίδραση προς τα δεξιά και η αντίδραση προς τα αριστερά γίνονται με την ίδια ταχύτητα, γι' αυτό οι ποσότητες δεν αλλάζουν. Διατάραξέ την με ένα από τα κουμπιά και δες προς τα πού μετατοπίζεται (αρχή Le Chatelier).</p>`;
}

/** (Re)starts the chosen system at its equilibrium. */
export function eqInit(id = E.id) {
  cancel();
  E.id = SYS[id] ? id : 'nh3';
  E.st = Equilibrium.start(E.id);
  E.cur = E.st;
  E.from = null;
  E.to = null;
  E.prev = null;
  E.info = null;
  E.seg = [
    [0, E.st],
    [SEG / 2, E.st],
  ];
  E.t = SEG / 2;
  E.t0 = E.t;
  E.lt = 0;
  E.last = '';
  E.why = intro(E.id);
  inited = true;
  draw();
  tick();
}

const shiftWord = (dir) => (dir > 0 ? 'δεξιά' : 'αριστερά');
const shift = (dir) =>
  dir ? `Η ισορροπία μετατοπίζεται προς τα ${shiftWord(dir)}.` : 'Η ισορροπία δεν μετατοπίζεται.';

function why(a, info, sys) {
  const d = info.dir;
  const aq = sys.aq;
  if (a.k === 'add') {
    return `Πρόσθεσες ${formula(a.sp)}. ${shift(d)}` + (d ? ' Έτσι καταναλώνεται ένα μέρος από ό,τι πρόσθεσες.' : '');
  }
  if (a.k === 'rem') {
    return `Αφαίρεσες το 60 % του ${formula(a.sp)}. ${shift(d)} Έτσι αναπληρώνεται ένα μέρος από ό,τι έφυγε.`;
  }
  if (a.k === 'V' && aq) {
    return (
      `Αραίωσες το διάλυμα στον διπλάσιο όγκο, οπότε όλες οι συγκεντρώσεις έγιναν οι μισές. ${shift(d)}` +
      (d ? ' Προς εκεί τα σωματίδια στο διάλυμα είναι περισσότερα.' : '')
    );
  }
  if (a.k === 'V') {
    const up = a.f > 1;
    const first = up ? 'Αύξησες τον όγκο, οπότε μειώθηκε η πίεση.' : 'Μείωσες τον όγκο, οπότε αυξήθηκε η πίεση.';
    const more =
      Equilibrium.dn(sys) !== 0
        ? ' Προς εκεί τα mol των αερίων είναι ' + (up ? 'περισσότερα' : 'λιγότερα') + '.'
        : ' Τα mol των αερίων είναι ίσα και στις δύο πλευρές, οπότε η πίεση δεν ευνοεί καμία κατεύθυνση.';
    return `${first} ${shift(d)}${more}`;
  }
  if (a.k === 'T') {
    const up = a.t > info.from;
    return (
      `${up ? 'Αύξησες' : 'Μείωσες'} τη θερμοκρασία στους ${a.t} °C. ${shift(d)}` +
      (up
        ? ' Ευνοείται η ενδόθερμη κατεύθυνση, που απορροφά θερμότητα.'
        : ' Ευνοείται η εξώθερμη κατεύθυνση, που ελευθερώνει θερμότητα.')
    );
  }
  if (a.k === 'cat') {
    return 'Πρόσθεσες καταλύτη. Η ισορροπία δεν μετατοπίζεται και οι ποσότητες μένουν ίδιες. Επιταχύνει εξίσου και τις δύο αντιδράσεις, οπότε μόνο φτάνουμε πιο γρήγορα στην ισορροπία.';
  }
  return 'Περίμενες. Στην ισορροπία οι δύο αντίθετες αντιδράσεις γίνονται συνέχεια και με την ίδια ταχύτητα, οπότε όσο κι αν περιμένεις οι ποσότητες δεν αλλάζουν (δυναμική ισορροπία).';
}

function compare(info) {
  const sign = info.dir > 0 ? '<' : info.dir < 0 ? '>' : '=';
  const then =
    info.dir > 0
      ? 'η αντίδραση προχωρά προς τα δεξιά, ώσπου να γίνει Q = K.'
      : info.dir < 0
        ? 'η αντίδραση προχωρά προς τα αριστερά, ώσπου να γίνει Q = K.'
        : 'το σύστημα είναι ήδη σε ισορροπία.';
  return `<p class="eq-qk">Q = ${numText(info.Q)} ${sign} K = ${numText(info.K)}: ${then}</p>`;
}

function table(id, before, after, eq) {
  const c = (st, k) => numText(Math.max(1e-12, st.n[k] / st.V));
  const rows = species(id).map(
    (k) =>
      `<tr><th scope="row">[${formula(k)}]</th><td>${c(before, k)}</td><td>${c(after, k)}</td><td>${c(eq, k)}</td></tr>`,
  );
  return (
    '<table class="eq-tab"><caption>Συγκεντρώσεις σε mol/L</caption><thead><tr><th scope="col"></th>' +
    '<th scope="col">Πριν</th><th scope="col">Αμέσως μετά</th><th scope="col">Νέα ισορροπία</th></tr></thead>' +
    `<tbody>${rows.join('')}</tbody></table>`
  );
}

/** Applies one action: the vessel jumps to the disturbed state and relaxes to its new equilibrium. */
export function doAct(a, tag) {
  finish();
  const sys = SYS[E.id];
  const base = E.to || E.st;
  const info = Equilibrium.act(base, a);
  info.from = base.T;
  E.prev = base;
  E.from = info.now;
  E.to = info.eq;
  E.info = info;
  E.last = tag;
  point(E.t, base);
  point(E.t, info.now);
  E.t0 = E.t;
  E.cur = info.now;
  E.why = `<p>${why(a, info, sys)}</p>` + compare(info) + table(E.id, base, info.now, info.eq);
  if (reduced()) {
    for (let i = 1; i <= 40; i++) {
      const tau = (i / 40) * SEG;
      point(E.t0 + tau, i === 40 ? E.to : lerp(E.from, E.to, 1 - Math.exp(-tau)));
    }
    E.t = E.t0 + SEG;
    E.cur = E.to;
  } else if (typeof requestAnimationFrame === 'function') {
    E.lt = 0;
    E.raf = requestAnimationFrame(frame);
  } else {
    finish();
  }
  draw();
  tick();
}

/** One animation frame of the relaxation. */
export function frame(ts) {
  const dt = E.lt ? Math.min(CAP, Math.max(0, (ts - E.lt) / 1000)) : 0;
  E.lt = ts;
  E.t += SPEED * dt;
  const tau = E.t - E.t0;
  if (tau >= SEG) {
    E.raf = 0;
    E.t = E.t0 + SEG;
    E.cur = E.to;
    point(E.t, E.to);
  } else {
    E.cur = lerp(E.from, E.to, 1 - Math.exp(-tau));
    point(E.t, E.cur);
    E.raf = requestAnimationFrame(frame);
  }
  drawMoving();
}

// The buttons a system offers now, each [label, action, tag, disabled].
export function actions() {
  const s = SYS[E.id];
  const base = E.to || E.st;
  const out = [];
  for (const k of species(E.id)) out.push([`+ ${formula(k)}`, { k: 'add', sp: k }, '+' + k, base.n[k] > 12 * s.add]);
  for (const k of species(E.id)) out.push([`− ${formula(k)}`, { k: 'rem', sp: k }, '-' + k, base.n[k] < 0.02 * s.add]);
  const r = base.V / s.V;
  if (s.aq) {
    out.push(['Αραίωση ×2', { k: 'V', f: 2 }, 'V+', r > 3.9]);
    return out;
  }
  out.push(['Όγκος ×0,5', { k: 'V', f: 0.5 }, 'V-', r < 0.6]);
  out.push(['Όγκος ×2', { k: 'V', f: 2 }, 'V+', r > 1.9]);
  const i = s.T.indexOf(base.T);
  const up = s.T[i + 1];
  const down = s.T[i - 1];
  out.push([`Θέρμανση στους ${up ?? s.T.at(-1)} °C`, { k: 'T', t: up }, 'T+', up === undefined]);
  out.push([`Ψύξη στους ${down ?? s.T[0]} °C`, { k: 'T', t: down }, 'T-', down === undefined]);
  out.push(['Καταλύτης', { k: 'cat' }, 'cat', false]);
  out.push(['Περίμενε', { k: 'wait' }, 'wait', false]);
  return out;
}

function el(tag, attrs = {}, parent) {
  const e = document.createElementNS(NS, tag);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, String(v));
  if (parent) parent.appendChild(e);
  return e;
}

const rnd = (x) => {
  const v = Math.sin(73.3 * x + 0.7) * 43758.5453;
  return v - Math.floor(v);
};

function drawVessel() {
  const svg = els.pic;
  svg.replaceChildren();
  const s = SYS[E.id];
  const st = E.cur;
  const total0 = Object.values(s.n).reduce((a, b) => a + b, 0);
  let x0;
  let x1;
  const y0 = 22;
  const y1 = 128;
  if (s.aq) {
    x0 = 130;
    x1 = 270;
    el(
      'path',
      {
        d: `M${x0 - 6} 12 L${x0} ${y1} Q${x0} 138 ${x0 + 10} 138 L${x1 - 10} 138 Q${x1} 138 ${x1} ${y1} L${x1 + 6} 12`,
        class: 'eq-glass',
      },
      svg,
    );
    const c = st.n.FeSCN / st.V;
    el('rect', { x: x0 + 1, y: y0, width: x1 - x0 - 2, height: 138 - y0 - 1, fill: '#f7fbff', class: 'eq-in' }, svg);
    el(
      'rect',
      {
        x: x0 + 1,
        y: y0,
        width: x1 - x0 - 2,
        height: 138 - y0 - 1,
        fill: COLOR.FeSCN,
        'fill-opacity': Math.min(0.85, 1300 * c),
        'data-tint': 'FeSCN',
      },
      svg,
    );
  } else {
    const f = Math.max(0.3, Math.min(1, (0.55 * st.V) / s.V));
    x0 = 40;
    x1 = 250 * f + 40;
    el('rect', { x: 30, y: 12, width: 340, height: 126, rx: 8, class: 'eq-cyl' }, svg);
    el(
      'rect',
      { x: x0 - 6, y: y0 - 6, width: x1 - x0 + 6, height: y1 - y0 + 12, fill: '#f7fbff', class: 'eq-in' },
      svg,
    );
    const tint = E.id === 'hi' ? ['I2', 0.6, 5] : E.id === 'no2' ? ['NO2', 0.75, 9] : null;
    if (tint) {
      const c = st.n[tint[0]] / st.V;
      el(
        'rect',
        {
          x: x0 - 6,
          y: y0 - 6,
          width: x1 - x0 + 6,
          height: y1 - y0 + 12,
          fill: COLOR[tint[0]],
          'fill-opacity': Math.min(tint[1], tint[2] * c),
          'data-tint': tint[0],
        },
        svg,
      );
    }
    el('rect', { x: x1, y: 14, width: 12, height: 122, rx: 3, class: 'eq-piston', 'data-x': x1.toFixed(1) }, svg);
    el('rect', { x: x1 + 12, y: 70, width: 372 - x1 - 12, height: 10, class: 'eq-rod' }, svg);
  }
  const g = el('g', { class: 'eq-dots' }, svg);
  species(E.id).forEach((k, j) => {
    const count = Math.min(90, Math.round((46 * st.n[k]) / total0));
    for (let i = 0; i < count; i++) {
      const seed = j * 131 + i;
      const x = x0 + 5 + rnd(seed * 2 + 1) * (x1 - x0 - 10) + Math.sin(2 * E.t + seed) * 3;
      const y = y0 + 5 + rnd(seed * 2 + 2) * (y1 - y0 - 10) + Math.cos(2.3 * E.t + seed) * 3;
      el('circle', { cx: x.toFixed(1), cy: y.toFixed(1), r: 4.5, fill: COLOR[k], 'data-sp': k }, g);
    }
  });
}

function drawMeters() {
  const s = SYS[E.id];
  const st = E.cur;
  const m = [['Θερμοκρασία', `${st.T} °C`]];
  m.push(['Όγκος', s.aq ? `${Math.round(st.V * 1000)} mL` : `${dec(st.V, 2)} L`]);
  if (!s.aq) {
    const p = Equilibrium.P(st);
    m.push(['Πίεση', `${dec(p, p < 10 ? 1 : 0)} bar`]);
  }
  els.meters.innerHTML = m.map(([k, v]) => `<div class="eq-meter"><span>${k}</span><b>${v}</b></div>`).join('');
}

function drawGraph() {
  const svg = els.graph;
  svg.replaceChildren();
  const s = SYS[E.id];
  const unit = s.aq ? 1000 : 1;
  const L = 48;
  const Rr = 350;
  const T = 10;
  const B = 160;
  const right = Math.max(WIN, E.t + 1);
  const left = right - WIN;
  const pts = E.seg.filter((p, i) => p[0] >= left || (E.seg[i + 1] && E.seg[i + 1][0] >= left));
  const sp = species(E.id);
  let top = 0;
  for (const [, st] of pts) for (const k of sp) top = Math.max(top, (st.n[k] / st.V) * unit);
  const ymax = 1.12 * (top || 1);
  const X = (t) => L + ((Math.max(t, left) - left) / WIN) * (Rr - L);
  const Y = (c) => B - (c / ymax) * (B - T);
  const step = gridStep(ymax);
  const grid = el('g', { class: 'eq-grid' }, svg);
  for (let v = 0; v <= ymax + 1e-12; v += step) {
    el('line', { x1: L, x2: Rr, y1: Y(v).toFixed(1), y2: Y(v).toFixed(1) }, grid);
    const tx = el('text', { x: L - 4, y: (Y(v) + 4).toFixed(1), 'text-anchor': 'end', class: 'eq-ax' }, grid);
    tx.textContent = numText(Number(v.toPrecision(6))).replace(/,000$|,00$/, '');
  }
  for (let t = Math.ceil(left / 4) * 4; t <= right; t += 4) {
    const tx = el('text', { x: X(t).toFixed(1), y: B + 14, 'text-anchor': 'middle', class: 'eq-ax' }, svg);
    tx.textContent = String(t);
  }
  const ax = el('text', { x: L, y: B + 28, class: 'eq-ax' }, svg);
  ax.textContent = (s.aq ? 'mmol/L' : 'mol/L') + ' · χρόνος σε s';
  el('line', { x1: L, x2: L, y1: T, y2: B, class: 'eq-axis' }, svg);
  el('line', { x1: L, x2: Rr, y1: B, y2: B, class: 'eq-axis' }, svg);
  const ends = [];
  for (const k of sp) {
    const d = pts
      .map(([t, st], i) => (i ? 'L' : 'M') + X(t).toFixed(1) + ' ' + Y((st.n[k] / st.V) * unit).toFixed(1))
      .join(' ');
    el('path', { d, stroke: COLOR[k], fill: 'none', 'stroke-width': 2.2, 'data-sp': k }, svg);
    const lastSt = pts.at(-1)[1];
    ends.push(Y((lastSt.n[k] / lastSt.V) * unit));
  }
  const ys = spread(ends, 15, T + 4, B);
  sp.forEach((k, i) => {
    const tx = el('text', { x: Rr + 6, y: (ys[i] + 4).toFixed(1), fill: COLOR[k], class: 'eq-lab', 'data-sp': k }, svg);
    tx.textContent = formula(k);
  });
}

function drawMoving() {
  if (!root) return;
  drawVessel();
  drawMeters();
  drawGraph();
}

function drawButtons() {
  els.acts.replaceChildren();
  for (const [label, a, tag, off] of actions()) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.dataset.tag = tag;
    b.disabled = off;
    b.addEventListener('click', () => {
      doAct(a, tag);
      // The row is redrawn: keep the keyboard on the same action (or the first one still enabled).
      const again =
        els.acts.querySelector(`[data-tag="${CSS.escape(tag)}"]:not(:disabled)`) ||
        els.acts.querySelector('button:not(:disabled)');
      again?.focus();
    });
    els.acts.appendChild(b);
  }
}

function draw() {
  if (!root) return;
  const s = SYS[E.id];
  for (const b of els.sys.querySelectorAll('button')) b.setAttribute('aria-pressed', String(b.dataset.id === E.id));
  els.rx.textContent = reactionText(E.id);
  if (s.aq) els.heat.textContent = `K = ${numText(s.K)} (σταθερή στους 25 °C)`;
  else {
    const h = Math.round(Equilibrium.dH(s));
    els.heat.textContent = `ΔH° = ${h > 0 ? '+' : h < 0 ? '−' : ''}${Math.abs(h)} kJ: προς τα δεξιά ${h < 0 ? 'εξώθερμη' : 'ενδόθερμη'}.`;
  }
  const base = E.to || E.st;
  els.why.innerHTML =
    E.why + (E.info ? '' : `<p class="eq-qk">K = ${numText(Equilibrium.K(s, base.T))} στους ${base.T} °C.</p>`);
  els.legend.innerHTML = species(E.id)
    .map((k) => `<span><i style="background:${COLOR[k]}"></i>${esc(formula(k))}</span>`)
    .join('');
  drawButtons();
  drawMoving();
}

const css = `
#v-isorropia .eq{display:flex;flex-direction:column;gap:12px;color:var(--fg,#1b1f2e)}
#v-isorropia .eq button{font:inherit;border:2px solid var(--line,#1b1f2e);background:var(--card,#fff);color:var(--fg,#1b1f2e);border-radius:10px;padding:6px 11px;cursor:pointer}
#v-isorropia .eq button:focus-visible{outline:3px solid var(--fg,#1b1f2e);outline-offset:2px}
#v-isorropia .eq button:disabled{opacity:.45;cursor:default}
#v-isorropia .eq button[aria-pressed=true]{background:var(--ac,#f2c14e);color:var(--acfg,#1b1f2e)}
#v-isorropia .eq-row{display:flex;flex-wrap:wrap;gap:6px}
#v-isorropia .eq-rx{font-size:1.25em;font-weight:700;margin:0}
#v-isorropia .eq-heat{margin:0;color:var(--mut,#545b70)}
#v-isorropia .eq-stage{display:flex;flex-wrap:wrap;gap:12px;align-items:center;background:var(--card,#fff);border:2px solid var(--line,#1b1f2e);border-radius:14px;padding:8px}
#v-isorropia .eq-pic{flex:1 1 320px;max-width:520px;height:auto}
#v-isorropia .eq-meters{display:flex;flex-direction:column;gap:8px}
@media (max-width:600px){#v-isorropia .eq-meters{flex-direction:row;flex-wrap:wrap}}
#v-isorropia .eq-meter{background:#1f2430;border:1px solid var(--mut,#545b70);color:#e9f3ff;border-radius:10px;padding:6px 10px;display:flex;flex-direction:column;min-width:110px}
#v-isorropia .eq-meter span{font-size:.78em;opacity:.85}
#v-isorropia .eq-meter b{font-size:1.25em;font-variant-numeric:tabular-nums;white-space:nowrap}
#v-isorropia .eq-legend{display:flex;flex-wrap:wrap;gap:10px;font-size:.92em}
#v-isorropia .eq-legend i{display:inline-block;width:10px;height:10px;border-radius:50%;margin-right:4px}
#v-isorropia .eq-graph{width:100%;max-width:640px;height:auto;background:var(--card,#fff);border:2px solid var(--line,#1b1f2e);border-radius:14px}
#v-isorropia .eq-grid line{stroke:var(--mut,#545b70);stroke-opacity:.3}
#v-isorropia .eq-axis{stroke:var(--fg,#1b1f2e)}
#v-isorropia .eq-ax{font-size:10px;fill:var(--mut,#545b70)}
#v-isorropia .eq-lab{font-size:12px;font-weight:700}
#v-isorropia .eq-cyl{fill:#c9d3de;stroke:var(--line,#1b1f2e);stroke-width:2}
#v-isorropia .eq-glass{fill:none;stroke:var(--line,#1b1f2e);stroke-width:3}
#v-isorropia .eq-piston{fill:#5b6270}
#v-isorropia .eq-rod{fill:#8c949c}
#v-isorropia .eq-why{background:var(--soft,#fdeec2);border:2px solid var(--line,#1b1f2e);border-radius:14px;padding:8px 12px}
#v-isorropia .eq-why p{margin:.4em 0}
#v-isorropia .eq-tab{border-collapse:collapse;margin:.4em 0;font-variant-numeric:tabular-nums}
#v-isorropia .eq-tab caption{text-align:left;font-size:.9em;color:var(--mut,#545b70)}
#v-isorropia .eq-tab th,#v-isorropia .eq-tab td{border:1px solid var(--mut,#545b70);padding:3px 8px;text-align:right}
`;

function mount() {
  root = document.getElementById('v-isorropia');
  if (!root || root.dataset.eq) return;
  root.dataset.eq = '1';
  addStyle('eq-css', css);
  const box = document.createElement('div');
  box.className = 'eq';
  box.innerHTML = `
    <div class="eq-row eq-sys" role="group" aria-label="Ισορροπία"></div>
    <p class="eq-rx"></p><p class="eq-heat"></p>
    <div class="eq-stage"><svg class="eq-pic" viewBox="0 0 400 150" role="img" aria-label="Το δοχείο"></svg><div class="eq-meters"></div></div>
    <div class="eq-legend"></div>
    <div class="eq-row eq-acts" role="group" aria-label="Διατάραξε την ισορροπία"></div>
    <svg class="eq-graph" viewBox="0 0 400 195" role="img" aria-label="Συγκεντρώσεις με τον χρόνο"></svg>
    <div class="eq-why" aria-live="polite"></div>
    <div class="eq-row"><button type="button" class="eq-reset">Από την αρχή</button></div>`;
  root.appendChild(box);
  const q = (c) => box.querySelector(c);
  Object.assign(els, {
    sys: q('.eq-sys'),
    rx: q('.eq-rx'),
    heat: q('.eq-heat'),
    pic: q('.eq-pic'),
    meters: q('.eq-meters'),
    legend: q('.eq-legend'),
    acts: q('.eq-acts'),
    graph: q('.eq-graph'),
    why: q('.eq-why'),
  });
  for (const id of Object.keys(SYS)) {
    const b = document.createElement('button');
    b.type = 'button';
    b.dataset.id = id;
    b.textContent = SYS[id].name;
    b.addEventListener('click', () => {
      eqInit(id);
      b.focus();
    });
    els.sys.appendChild(b);
  }
  q('.eq-reset').addEventListener('click', () => eqInit());
  if (typeof ResizeObserver === 'function')
    new ResizeObserver(() => {
      if (inited) drawGraph();
    }).observe(els.graph);
}

/** What worksheet checks read of this bench. */
export const EqUI = {
  E,
  ctx: () => ({ eq: { id: E.id, last: E.last } }),
  init: eqInit,
  act: doAct,
  actions,
  finish,
};

Bench.reg(
  'isorropia',
  () => ({ id: E.id }),
  (r) => {
    if (!r || !Object.hasOwn(SYS, r.id)) return;
    E.id = r.id;
    if (root) eqInit(r.id);
    else inited = false;
  },
);

ShowHook.leave.push((b) => {
  if (b !== 'isorropia') finish();
});
ShowHook.on.isorropia = () => {
  mount();
  if (!inited) eqInit();
  else draw();
};
