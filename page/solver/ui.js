// The solver bench `solvo` ("Λύτης"): the grade's exercise modes, a form per mode, the worked
// solution step by step, a practice button, and the link from the beaker bench (`load`).
// Its page object `SolveUI` is the bench's BenchView; its state record is SolverState {m, sb, q}.
import { Solve } from './solve.js';
import { Level } from '../frame/level.js';
import { Nav } from '../frame/nav.js';
import { css } from './ui-style.js';
import { chem } from './text.js';
import { escapeHtml as esc } from '../lib/html.js';
import { clone as copy } from '../lib/clone.js';
import { addStyle } from '../lib/style.js';

/** Mode labels, in the order a grade's `lys` lists them. */
const MODES = { eq: 'Ισοστάθμιση', rx: 'Στοιχειομετρία', sub: 'Ουσία', sol: 'Διαλύματα', ph: 'pH' };
const SUBS = { sol: 'Ένα διάλυμα', dil: 'Αραίωση', mix: 'Ανάμειξη' };
const UNITS = { g: 'g', mol: 'mol', gas: 'L αερίου (STP)', sol: 'mL διαλύματος' };
const CONC = { M: 'M (mol/L)', wv: '% w/v', ww: '% w/w' };
/** Quantities of the solution forms: key, label (the unit follows the concentration unit for C). */
const QTY = {
  sol: [
    ['m', 'Μάζα διαλυμένης ουσίας (g)'],
    ['n', 'Ποσότητα διαλυμένης ουσίας (mol)'],
    ['V', 'Όγκος διαλύματος (mL)'],
    ['C', 'Συγκέντρωση'],
    ['ms', 'Μάζα διαλύματος (g)'],
    ['mw', 'Μάζα νερού (g)'],
    ['d', 'Πυκνότητα (g/mL)'],
  ],
  dil: [
    ['C1', 'Αρχική συγκέντρωση'],
    ['V1', 'Αρχικός όγκος (mL)'],
    ['C2', 'Τελική συγκέντρωση'],
    ['V2', 'Τελικός όγκος (mL)'],
    ['Vw', 'Νερό που προστίθεται (mL)'],
  ],
  mix: [
    ['C1', 'Συγκέντρωση 1'],
    ['V1', 'Όγκος 1 (mL)'],
    ['C2', 'Συγκέντρωση 2'],
    ['V2', 'Όγκος 2 (mL)'],
    ['Vw', 'Νερό (mL)'],
    ['C3', 'Τελική συγκέντρωση'],
    ['V3', 'Τελικός όγκος (mL)'],
  ],
  sub: [
    ['n', 'Ποσότητα (mol)'],
    ['m', 'Μάζα (g)'],
    ['N', 'Αριθμός μορίων'],
    ['V', 'Όγκος αερίου σε STP (L)'],
    ['Mr', 'Σχετική μοριακή μάζα', 'w'],
    ['w', 'Σύσταση κατά μάζα (%)', 'w'],
  ],
};
const PH = { one: 'Ένα διάλυμα', same: 'Δύο ουσίες στο ίδιο διάλυμα', mix: 'Ανάμειξη οξέος με βάση' };

/** A number typed with a decimal comma or point; null when empty or unreadable. */
const readNum = (t) => {
  const s = String(t ?? '')
    .trim()
    .replace(',', '.');
  if (!s) return null;
  const x = Number(s);
  return Number.isFinite(x) ? x : null;
};
const numIn = (x) => (x === null || x === undefined ? '' : String(x).replace('.', ','));

/** Empty data of a mode. */
function blank(m, sb) {
  if (m === 'eq') return { t: '' };
  if (m === 'rx') return { E: null, given: [], want: [] };
  if (m === 'sub') return { f: '', given: {}, want: [], stp: true };
  if (m === 'sol') return sb === 'sol' ? { f: '', u: 'M', given: {}, want: [] } : { u: 'M', given: {}, want: [] };
  return { mode: 'one', s: [{ f: '', C: null }] };
}

/** The bench: its SolverState and what the view shows. */
const B = {
  m: 'eq',
  sb: 'sol',
  q: blank('eq'),
  draft: '', // the equation text being typed (eq and rx)
  stmt: '', // the statement of a practice problem
  out: null, // {res} or {fail} of the last solve
  n: 0, // solves so far
};

let root = null;
let box = null;

const modes = () => (Level.c && Level.c.lys) || ['eq'];

function tick() {
  const ws = globalThis.WS;
  if (ws && typeof ws.tick === 'function') ws.tick();
}

/** The state record: mode, sub-mode (sol only) and the problem's data. */
function get() {
  // A form with nothing in it is nothing to keep.
  if (JSON.stringify(B.q) === JSON.stringify(blank(B.m, B.sb)) || (B.m === 'eq' && !B.q.t && !B.q.E)) return null;
  const rec = { m: B.m, q: copy(B.q) };
  if (B.m === 'sol') rec.sb = B.sb;
  return rec;
}

/** Takes a SolverState (already cleaned by the sharing layer): unknown modes fall back to the grade's first. */
function set(rec) {
  const ms = modes();
  const m = rec && ms.includes(rec.m) ? rec.m : ms[0];
  B.m = m;
  B.sb = m === 'sol' && rec && SUBS[rec.sb] ? rec.sb : 'sol';
  B.q = rec && rec.q && typeof rec.q === 'object' && rec.m === m ? copy(rec.q) : blank(m, B.sb);
  B.draft = m === 'eq' ? String(B.q.t ?? (B.q.E ? plainEq(B.q.E) : '')) : m === 'rx' && B.q.E ? plainEq(B.q.E) : '';
  B.stmt = '';
  B.out = null;
  if (rec && rec.q && rec.m === m) solve();
  else render();
}

/** An equation record as text the reader reads back. */
const plainEq = (E) => (Array.isArray(E.L) && Array.isArray(E.R) ? `${E.L.join(' + ')} → ${E.R.join(' + ')}` : '');

/** Solves the bench's problem; a solver failure is shown in place, any other error goes on. */
function solve() {
  B.n++;
  try {
    if (B.m === 'rx' && !B.q.E && B.draft.trim()) readEquation();
    const res = Solve.run({ m: B.m, sb: B.m === 'sol' ? B.sb : undefined, q: B.q });
    B.out = { res };
  } catch (e) {
    if (!(e instanceof Solve.Fail)) throw e;
    B.out = { fail: e.message };
  }
  render();
  return B.out.res || null;
}

/** The equation of the stoichiometry form, read (and completed) from what was typed. */
function readEquation() {
  const E = Solve.equation(B.draft);
  // The roles belong to the substances of one equation: another equation starts without them.
  if (!B.q.E || plainEq(B.q.E) !== plainEq(E)) B.q = { E: null, given: [], want: [] };
  B.q.E = { L: E.L, R: E.R, k: E.k };
  B.draft = plainEq(E);
  return E;
}

/** A practice problem of the grade and mode, solved at once. */
function practice() {
  const Q = Solve.quiz(B.m, Level.id, Math.random);
  B.sb = Q.sb || B.sb;
  B.q = Q.q;
  B.stmt = Q.m === 'eq' ? `${Q.t} ${Solve.skel(Q.q.E)}` : Q.t;
  B.draft = Q.q.E ? plainEq(Q.q.E) : '';
  if (Q.m === 'eq') {
    // The exercise asks for the coefficients: show the skeleton first, the solution on request.
    B.q = { E: { L: Q.q.E.L, R: Q.q.E.R } };
    B.out = null;
    render();
    return;
  }
  solve();
}

/**
 * From the beaker bench: the plain molecular equation of one reaction and the poured amounts
 * ({f, kind 'l' or 's', M, a in mL or g}); opens the bench with the stoichiometry form filled.
 */
function load(t, P) {
  if (!modes().includes('rx')) return false;
  const text = String(t ?? '');
  let E;
  try {
    E = Solve.equation(text);
  } catch (e) {
    if (!(e instanceof Solve.Fail)) throw e;
    // An equation the solver cannot read still opens the bench, with the reason in place.
    Object.assign(B, { m: 'rx', q: blank('rx'), draft: text, stmt: '', out: { fail: e.message } });
    location.hash = 'solvo';
    Nav();
    render();
    return false;
  }
  const given = [];
  for (const p of P || []) {
    const i = E.L.indexOf(Solve.formula(String(p.f)));
    if (i < 0 || given.some((g) => g.i === i)) continue;
    given.push(p.kind === 'l' ? { i, u: 'sol', v: p.a, v2: p.M } : { i, u: 'g', v: p.a });
  }
  // Every product but water: a gas that escapes (↑) by its volume, anything else by its mass.
  const rising = new Set();
  for (const term of (text.split('→')[1] || '').split(' + ')) {
    if (term.includes('↑')) rising.add(Solve.formula(term.trim().replace(/^\d+\s*/, '')));
  }
  const want = [];
  E.R.forEach((f, j) => {
    if (f !== 'H2O') want.push({ i: E.L.length + j, u: rising.has(f) ? 'gas' : 'g' });
  });
  B.m = 'rx';
  B.q = { E: { L: E.L, R: E.R, k: E.k }, given, want };
  B.draft = plainEq(E);
  B.stmt =
    'Από το ποτήρι: ' +
    given
      .map((g) =>
        g.u === 'sol'
          ? `${Solve.num(g.v)} mL διαλύματος ${chem(E.L[g.i])} ${Solve.num(g.v2)} M`
          : `${Solve.num(g.v)} g ${chem(E.L[g.i])}`,
      )
      .join(' και ') +
    '.';
  location.hash = 'solvo';
  Nav();
  solve();
  return true;
}

// --- drawing ---------------------------------------------------------------------------------

function modeBar() {
  return (
    `<div class="sv-row sv-modes" role="group" aria-label="Είδος άσκησης">${modes()
      .map((m) => `<button type="button" data-mode="${m}" aria-pressed="${m === B.m}">${MODES[m] || m}</button>`)
      .join('')}</div>` +
    (B.m === 'sol'
      ? `<div class="sv-row sv-subs" role="group" aria-label="Είδος άσκησης διαλυμάτων">${Object.entries(SUBS)
          .map(([k, l]) => `<button type="button" data-sb="${k}" aria-pressed="${k === B.sb}">${l}</button>`)
          .join('')}</div>`
      : '')
  );
}

function select(name, options, value, label) {
  return `<select data-k="${name}" aria-label="${esc(label)}">${Object.entries(options)
    .map(([k, l]) => `<option value="${k}"${k === value ? ' selected' : ''}>${esc(l)}</option>`)
    .join('')}</select>`;
}

function qtyTable(list, given, want, cu) {
  return `<table class="sv-tab"><thead><tr><th>Μέγεθος</th><th>Δίνεται</th><th>Ζητείται</th></tr></thead><tbody>${list
    .map(([k, l, only]) => {
      const lab = /^C/.test(k) && cu ? `${l} (${CONC[cu]})` : l;
      // Some quantities are only ever asked for (the molar mass, the composition).
      const cell = only
        ? ''
        : `<input class="sv-num" inputmode="decimal" data-g="${k}" aria-label="${esc(lab)}: δίνεται" value="${esc(numIn(given[k]))}">`;
      return (
        `<tr><td>${esc(lab)}</td><td>${cell}</td>` +
        `<td><input type="checkbox" data-w="${k}" aria-label="${esc(lab)}: ζητείται"${want.includes(k) ? ' checked' : ''}></td></tr>`
      );
    })
    .join('')}</tbody></table>`;
}

function rxRows() {
  const E = B.q.E;
  if (!E) return '<p class="sv-hint">Γράψε την εξίσωση (ή μόνο τα αντιδρώντα) και πάτησε «Ισοστάθμισε».</p>';
  const S = [...E.L, ...E.R];
  const pur = [].concat(B.q.pur || []);
  const rows = S.map((f, i) => {
    const g = (B.q.given || []).find((x) => x.i === i);
    const w = (B.q.want || []).find((x) => x.i === i);
    const role = g ? 'g' : w ? 'w' : '';
    const u = (g || w || {}).u || 'g';
    const p = pur.find((x) => x.i === i);
    const name = chem(f);
    return (
      `<tr data-i="${i}"><td><b>${name}</b></td>` +
      `<td>${select('role', { '': '—', g: 'δίνεται', w: 'ζητείται' }, role, `${f}: ρόλος`)}</td>` +
      `<td>${select('u', UNITS, u, `${f}: μονάδα`)}</td>` +
      `<td><input class="sv-num" inputmode="decimal" data-k="v" aria-label="${esc(f)}: ποσότητα" value="${esc(numIn(g ? g.v : ''))}"${role === 'g' ? '' : ' disabled'}></td>` +
      `<td><input class="sv-num" inputmode="decimal" data-k="v2" aria-label="${esc(f)}: συγκέντρωση (M)" value="${esc(numIn((g || w || {}).v2))}"${u === 'sol' && role ? '' : ' disabled'}></td>` +
      `<td><input class="sv-num" inputmode="decimal" data-k="p" aria-label="${esc(f)}: καθαρότητα (%)" value="${esc(numIn(p ? p.p : ''))}"${i < E.L.length && u === 'g' && role ? '' : ' disabled'}></td></tr>`
    );
  });
  return (
    `<p>${Solve.html(E)}</p><table class="sv-tab"><thead><tr><th>Ουσία</th><th>Ρόλος</th><th>Μονάδα</th><th>Ποσότητα</th><th>C (M)</th><th>Καθαρότητα %</th></tr></thead><tbody>${rows.join('')}</tbody></table>` +
    `<label>Απόδοση (%) <input class="sv-num" inputmode="decimal" data-k="yld" value="${esc(numIn(B.q.yld))}"></label>`
  );
}

function form() {
  const q = B.q;
  if (B.m === 'eq' || B.m === 'rx') {
    const eq =
      `<div class="sv-row"><label for="sv-eq">Εξίσωση</label><input id="sv-eq" class="sv-eq" data-k="draft" autocomplete="off" spellcheck="false" placeholder="Fe + HCl → FeCl2 + H2 ή μόνο Fe + HCl" value="${esc(B.draft)}">` +
      (B.m === 'rx' ? '<button type="button" class="sv-read">Ισοστάθμισε</button>' : '') +
      '</div>';
    return eq + (B.m === 'rx' ? rxRows() : '');
  }
  if (B.m === 'sub') {
    return (
      `<div class="sv-row"><label>Χημικός τύπος <input data-k="f" autocomplete="off" spellcheck="false" value="${esc(q.f)}" placeholder="π.χ. NaOH"></label>` +
      `<label><input type="checkbox" data-k="stp"${q.stp ? ' checked' : ''}> σε STP</label></div>` +
      qtyTable(QTY.sub, q.given || {}, q.want || [], '')
    );
  }
  if (B.m === 'sol') {
    const head =
      `<div class="sv-row">${B.sb === 'sol' ? `<label>Διαλυμένη ουσία <input data-k="f" autocomplete="off" spellcheck="false" value="${esc(q.f)}" placeholder="π.χ. NaCl"></label>` : ''}` +
      `<label>Συγκέντρωση σε ${select('cu', B.sb === 'mix' ? { M: CONC.M, wv: CONC.wv } : CONC, q.u || 'M', 'Μονάδα συγκέντρωσης')}</label></div>`;
    return head + qtyTable(QTY[B.sb], q.given || {}, q.want || [], q.u || 'M');
  }
  // pH: one or two substances, each with its concentration (and volume when they are mixed).
  const two = q.mode !== 'one';
  const s = (q.s || []).slice(0, two ? 2 : 1);
  while (s.length < (two ? 2 : 1)) s.push({ f: '', C: null });
  const rows = s.map(
    (x, j) =>
      `<tr data-j="${j}"><td><input data-s="f" autocomplete="off" spellcheck="false" aria-label="Ουσία ${j + 1}" value="${esc(x.f)}" placeholder="${j ? 'π.χ. NaOH' : 'π.χ. CH3COOH'}"></td>` +
      `<td><input class="sv-num" inputmode="decimal" data-s="C" aria-label="Συγκέντρωση ${j + 1} (M)" value="${esc(numIn(x.C))}"></td>` +
      (q.mode === 'mix'
        ? `<td><input class="sv-num" inputmode="decimal" data-s="V" aria-label="Όγκος ${j + 1} (mL)" value="${esc(numIn(x.V))}"></td>`
        : '') +
      '</tr>',
  );
  return (
    `<div class="sv-row">${select('phmode', PH, q.mode || 'one', 'Είδος άσκησης pH')}` +
    `<label>K (K<sub>a</sub> του οξέος ή K<sub>b</sub> της βάσης) <input class="sv-num" inputmode="decimal" data-k="K" value="${esc(numIn(q.K))}" placeholder="από πίνακα"></label></div>` +
    `<table class="sv-tab"><thead><tr><th>Ουσία</th><th>C (M)</th>${q.mode === 'mix' ? '<th>V (mL)</th>' : ''}</tr></thead><tbody>${rows.join('')}</tbody></table>`
  );
}

function output() {
  const o = B.out;
  if (!o) return '';
  if (o.fail) return `<p class="sv-fail" role="alert">${o.fail}</p>`;
  const r = o.res;
  const steps = r.steps
    .map(
      (s) =>
        `<li><b>${s.t}</b>${[]
          .concat(s.m)
          .map((l) => `<div>${l}</div>`)
          .join('')}</li>`,
    )
    .join('');
  const ans = r.ans
    .map((a) => (typeof a === 'string' ? a : `${a.n} = ${Solve.num(a.v, a.s || 3)}${a.u ? ' ' + a.u : ''}`))
    .join(', ');
  return (
    `<h3>Λύση βήμα βήμα</h3><ol class="sv-steps">${steps}</ol>` +
    (ans ? `<p class="sv-ans">Απάντηση: ${ans}</p>` : '') +
    (r.chk ? `<p class="sv-chk">Έλεγχος: ${r.chk}</p>` : '')
  );
}

function render() {
  if (!box) {
    tick();
    return;
  }
  if (!modes().includes(B.m)) {
    B.m = modes()[0];
    B.q = blank(B.m, B.sb);
    B.out = null;
    B.stmt = '';
    B.draft = '';
  }
  box.innerHTML =
    modeBar() +
    `<div class="sv-form">${form()}<div class="sv-row"><button type="button" class="sv-go">Λύσε</button>` +
    `<button type="button" class="sv-quiz">Άσκηση για εξάσκηση</button><button type="button" class="sv-clear">Καθάρισμα</button></div></div>` +
    (B.stmt ? `<p class="sv-q">${B.stmt}</p>` : '') +
    `<section class="sv-out" aria-live="polite">${output()}</section>`;
  tick();
}

// --- the form's events: they change the bench's record, and redraw only when the form changes shape.

function onInput(ev) {
  const t = ev.target;
  const q = B.q;
  if (t.dataset.k === 'draft') {
    B.draft = t.value;
    if (B.m === 'eq') B.q = { t: t.value };
    return;
  }
  if (t.dataset.g) {
    const x = readNum(t.value);
    q.given = q.given || {};
    if (x === null) delete q.given[t.dataset.g];
    else q.given[t.dataset.g] = x;
    return;
  }
  if (t.dataset.k === 'f') {
    q.f = t.value;
    return;
  }
  if (t.dataset.k === 'K') {
    const x = readNum(t.value);
    if (x === null) delete q.K;
    else q.K = x;
    return;
  }
  if (t.dataset.s) {
    const j = Number(t.closest('tr').dataset.j);
    q.s = q.s || [];
    while (q.s.length <= j) q.s.push({ f: '', C: null });
    q.s[j][t.dataset.s] = t.dataset.s === 'f' ? t.value : readNum(t.value);
    return;
  }
  if (B.m === 'rx') rxInput(t, false);
}

function rxInput(t, shape) {
  const q = B.q;
  if (t.dataset.k === 'yld') {
    const x = readNum(t.value);
    if (x === null) delete q.yld;
    else q.yld = x;
    return;
  }
  const tr = t.closest('tr[data-i]');
  if (!tr) return;
  const i = Number(tr.dataset.i);
  const val = (k) => tr.querySelector(`[data-k="${k}"]`).value;
  const role = val('role');
  const u = val('u');
  q.given = (q.given || []).filter((g) => g.i !== i);
  q.want = (q.want || []).filter((w) => w.i !== i);
  q.pur = [].concat(q.pur || []).filter((p) => p.i !== i);
  const v2 = readNum(val('v2'));
  if (role === 'g') q.given.push({ i, u, v: readNum(val('v')), ...(u === 'sol' ? { v2 } : {}) });
  if (role === 'w') q.want.push({ i, u, ...(u === 'sol' ? { v2 } : {}) });
  const p = readNum(val('p'));
  if (role && u === 'g' && p !== null) q.pur.push({ i, p });
  if (!q.pur.length) delete q.pur;
  if (shape) render();
}

function onChange(ev) {
  const t = ev.target;
  const q = B.q;
  if (t.dataset.w) {
    q.want = (q.want || []).filter((k) => k !== t.dataset.w);
    if (t.checked) q.want.push(t.dataset.w);
    return;
  }
  if (t.dataset.k === 'stp') {
    q.stp = t.checked;
    return;
  }
  if (t.dataset.k === 'cu') {
    q.u = t.value;
    render();
    return;
  }
  if (t.dataset.k === 'phmode') {
    q.mode = t.value;
    render();
    return;
  }
  if (B.m === 'rx' && (t.dataset.k === 'role' || t.dataset.k === 'u')) rxInput(t, true);
}

function onClick(ev) {
  const t = ev.target.closest('button');
  if (!t) return;
  if (t.dataset.mode) {
    if (t.dataset.mode === B.m) return;
    B.m = t.dataset.mode;
    B.q = blank(B.m, B.sb);
    B.out = null;
    B.stmt = '';
    B.draft = '';
    render();
    box.querySelector(`[data-mode="${B.m}"]`)?.focus();
    return;
  }
  if (t.dataset.sb) {
    B.sb = t.dataset.sb;
    B.q = blank('sol', B.sb);
    B.out = null;
    B.stmt = '';
    render();
    box.querySelector(`[data-sb="${B.sb}"]`)?.focus();
    return;
  }
  if (t.classList.contains('sv-read')) {
    try {
      readEquation();
      B.out = null;
    } catch (e) {
      if (!(e instanceof Solve.Fail)) throw e;
      B.out = { fail: e.message };
    }
    render();
    return;
  }
  if (t.classList.contains('sv-go')) {
    if (B.m === 'rx' && B.draft.trim() && B.q.E && plainEq(B.q.E) !== B.draft.trim()) B.q.E = null;
    solve();
    box.querySelector('.sv-go')?.focus();
    return;
  }
  if (t.classList.contains('sv-quiz')) {
    practice();
    box.querySelector('.sv-quiz')?.focus();
    return;
  }
  if (t.classList.contains('sv-clear')) {
    B.q = blank(B.m, B.sb);
    B.out = null;
    B.stmt = '';
    B.draft = '';
    render();
  }
}

function onKey(ev) {
  if (ev.key === 'Enter' && ev.target.matches('input:not([type=checkbox])')) {
    ev.preventDefault();
    box.querySelector('.sv-go')?.click();
  }
}

function mount() {
  root = document.getElementById('v-solvo');
  if (!root || root.dataset.sv) return;
  root.dataset.sv = '1';
  addStyle('sv-css', css);
  box = document.createElement('div');
  box.className = 'sv';
  root.appendChild(box);
  box.addEventListener('input', onInput);
  box.addEventListener('change', onChange);
  box.addEventListener('click', onClick);
  box.addEventListener('keydown', onKey);
  render();
}

export const SolveUI = {
  get,
  set,
  /** What worksheet checks read: the mode, and whether the last solve gave an answer. */
  ctx: () => ({ solvo: { m: B.m, sb: B.m === 'sol' ? B.sb : null, ok: !!(B.out && B.out.res), n: B.n } }),
  show: render,
  solve,
  load,
  reset() {
    B.m = modes()[0];
    B.sb = 'sol';
    B.q = blank(B.m, B.sb);
    B.draft = '';
    B.stmt = '';
    B.out = null;
    render();
  },
};

if (typeof document !== 'undefined') {
  globalThis.SolveUI = SolveUI;
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', mount, { once: true });
  else mount();
}
