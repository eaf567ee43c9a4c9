// The beaker bench's markup and drawing: it renders the core's state into the `v-potiri` view and
// turns clicks into the core's actions.
import { num, fixed, sci, grams } from './num.js';
import { escapeHtml as esc } from '../../lib/html.js';
import { AM, MSG, MAXV, BMAX, RUN_MS } from './state.js';
import { MINOR } from './entry.js';
import { curveSVG, IR } from './curve.js';
import { createBeaker } from './canvas.js';
import { IDEAS } from './ideas.js';

const TAB = {
  ab: 'Οξέα, βάσεις',
  salt: 'Άλατα',
  met: 'Μέταλλα',
  sol: 'Στερεά',
  ox: 'Οξειδωτικά',
  ind: 'Δείκτες',
  x: 'Φτιάξε δικό σου',
  ex: 'Άσκηση',
};
const UNIT = { l: 'mL', s: 'g', i: 'σταγ.' };
const MK_M = [0.05, 0.1, 0.2, 0.5, 1];

const END = '<button type="button" class="lab-end" data-go="end">Τέλος άσκησης</button>';

const MARKUP = `
<div class="lab">
  <div class="lab-col lab-left">
    <div class="tabs lab-tabs" id="tabs" role="tablist" aria-label="Ράφι αντιδραστηρίων"></div>
    <div class="items lab-items" id="items"></div>
    <div class="lab-maker" id="maker" hidden>
      <label>Κατιόν <select id="mkC"></select></label>
      <label>Ανιόν <select id="mkA"></select></label>
      <label>Συγκέντρωση <select id="mkM"></select></label>
      <div class="lab-mkmsg" id="mkMsg" role="status"></div>
    </div>
    <section class="lab-ex" id="ex" hidden aria-live="polite">
      <h3 id="exH"></h3>
      <div id="exT"></div>
      <div class="lab-exa" id="exA"></div>
      <div class="lab-exf" id="exF" tabindex="-1"></div>
    </section>
    <div class="lab-sel" id="sel" role="status"></div>
    <div class="lab-amts" id="amts" role="group" aria-label="Ποσότητα"></div>
    <div class="lab-acts">
      <button type="button" class="lab-go" id="bPour">Ρίξε στο ποτήρι</button>
      <button type="button" id="bBur">Προχοΐδα</button>
      <button type="button" id="bHeat">Θέρμανση</button>
      <button type="button" id="bCool">Ψύξη στους 25 °C</button>
      <button type="button" id="bUndo">Αναίρεση</button>
      <button type="button" id="bClear">Άδειασμα</button>
    </div>
  </div>
  <div class="lab-col lab-right">
    <div class="lab-stage">
      <canvas id="cv" class="lab-cv" aria-label="Το ποτήρι" role="img"></canvas>
      <div class="lab-meters">
        <div class="lab-meter"><span class="lab-mk">pH</span><b id="mPH">–</b><span class="lab-phn" id="phN"></span></div>
        <div class="lab-meter"><span class="lab-mk">Θερμόμετρο</span><b id="mT">25 °C</b></div>
        <div class="lab-meter"><span class="lab-mk">Όγκος</span><b id="mV">0 mL</b></div>
      </div>
    </div>
    <section class="lab-bur" id="bur" hidden>
      <div class="lab-burhd"><b id="burN"></b><button type="button" class="lab-x" id="burX" aria-label="Κλείσε την προχοΐδα">×</button></div>
      <div class="lab-burbtn">
        <button type="button" id="burRun">Άνοιξε τη στρόφιγγα</button>
        <button type="button" data-v="0.05">+0,05 mL</button>
        <button type="button" data-v="0.5">+0,5 mL</button>
        <button type="button" data-v="5">+5 mL</button>
      </div>
      <div class="lab-bure" id="burE" role="status"></div>
      <div class="lab-plot" id="plot"></div>
    </section>
    <div class="lab-now" id="now"></div>
    <div class="lab-inside" id="inside"></div>
    <h3 class="lab-h">Τι έγινε</h3>
    <div class="lab-log" id="log" aria-live="polite"></div>
  </div>
</div>`;

/**
 * @param {HTMLElement} root the v-potiri view
 * @param {object} o {core, V, I, Level, onChange}
 */
export function createView(root, o) {
  const { core, V, I, Level } = o;
  const b = core.b;
  root.innerHTML = MARKUP;
  const $ = (id) => root.querySelector('#' + id);
  const reduced = () => typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
  const dark = () => {
    const t = document.documentElement.dataset.theme;
    return (
      t === 'dark' ||
      (t !== 'light' && typeof matchMedia === 'function' && matchMedia('(prefers-color-scheme: dark)').matches)
    );
  };
  const beaker = createBeaker($('cv'), { V, reduced, dark });
  if (typeof matchMedia === 'function')
    matchMedia('(prefers-color-scheme: dark)').addEventListener?.('change', () => beaker.draw());
  if (typeof ResizeObserver === 'function') new ResizeObserver(() => beaker.draw()).observe($('cv'));

  // maker selectors
  $('mkC').innerHTML = Object.keys(V.CAT)
    .map((c) => `<option value="${c}">${esc(V.fmt(V.COMP[c] ? V.COMP[c][0] : V.SP[c].f))}</option>`)
    .join('');
  $('mkA').innerHTML = Object.keys(V.ANI)
    .map((a) => `<option value="${a}">${esc(V.fmt(V.COMP[a] ? V.COMP[a][0] : V.SP[a].f))}</option>`)
    .join('');
  $('mkM').innerHTML = MK_M.map((m) => `<option value="${m}">${num(m, 2)} mol/L</option>`).join('');

  // The burette's tap is the view's one timer: each tick lets the core advance the run by a step.
  let tap = null;
  function runTap() {
    if (tap) return;
    tap = setInterval(() => {
      if (!core.running()) {
        clearInterval(tap);
        tap = null;
        return;
      }
      if (!core.step()) {
        clearInterval(tap);
        tap = null;
      }
      render();
    }, RUN_MS);
  }

  // The rows are redrawn from scratch, so the button the user chose is a new element afterwards:
  // the keyboard focus follows it there instead of falling back to the page.
  const KEYS = ['tab', 'r', 'am', 'go', 'ion', 'idea', 'v', 'lz'];
  function focusKey(el) {
    if (el.id) return '#' + CSS.escape(el.id);
    for (const k of KEYS) if (el.dataset[k] !== undefined) return `[data-${k}="${CSS.escape(el.dataset[k])}"]`;
    return null;
  }
  function refocus(key) {
    if (!key || root.contains(document.activeElement)) return;
    const again = root.querySelector(key);
    if (again && !again.disabled && again.offsetParent !== null) again.focus({ preventScroll: true });
    // An answer button that is now disabled: the feedback it produced takes the focus, so it is read.
    else if (/^\[data-(ion|go)=/.test(key) && !$('ex').hidden) $('exF').focus({ preventScroll: true });
  }
  // On one column the log is far below the buttons: the newest explanation is brought into view.
  const narrow = () => typeof matchMedia === 'function' && matchMedia('(max-width: 859px)').matches;
  function showNewest(before) {
    const first = $('log').querySelector('.lab-e');
    if (!first || b.log[0] === before || !narrow()) return;
    const r = first.getBoundingClientRect();
    if (r.top < 0 || r.top > innerHeight - 80)
      first.scrollIntoView({ block: 'start', behavior: reduced() ? 'auto' : 'smooth' });
  }

  root.addEventListener('click', (ev) => {
    const t = ev.target.closest('button');
    if (!t || !root.contains(t)) return;
    const key = focusKey(t);
    const newest = b.log[0];
    handle(t);
    refocus(key);
    showNewest(newest);
  });

  function handle(t) {
    const d = t.dataset;
    if (d.tab) {
      core.chooseTab(d.tab);
      core.setMsg(null);
    } else if (d.r) core.pickId(d.r);
    else if (d.am) b.amt[b.pick.kind] = Number(d.am);
    else if (d.v) {
      core.stopRun();
      core.drip(Number(d.v));
    } else if (d.idea) core.runIdea(IDEAS[d.idea] || []);
    else if (d.go === 'tit') core.startTitration();
    else if (d.go === 'cat' || d.go === 'an') core.startIon(d.go);
    else if (d.ion) core.answerIon(d.ion);
    else if (d.go === 'sol') {
      if (b.ex) b.ex.shown = true;
    } else if (d.go === 'again') {
      if (b.ex && b.ex.tit) core.startTitration();
      else if (b.ex) core.startIon(b.ex.kind);
    } else if (d.go === 'chk') answerTit();
    else if (d.go === 'end') {
      core.reset();
      core.chooseTab('ex');
    } else if (d.lz !== undefined) {
      const e = b.log[Number(d.lz)];
      if (e && e.lz && globalThis.SolveUI) globalThis.SolveUI.load(e.lz.t, e.lz.P);
      return;
    } else
      switch (t.id) {
        case 'bPour':
          core.pourPick();
          break;
        case 'bBur':
          if (b.burOpen) core.closeBurette();
          else core.openBurette();
          break;
        case 'bHeat':
          core.heat();
          break;
        case 'bCool':
          core.cool();
          break;
        case 'bUndo':
          core.undo();
          break;
        case 'bClear':
          core.clear();
          break;
        case 'burX':
          core.closeBurette();
          break;
        case 'burRun':
          if (core.running()) core.stopRun();
          else {
            b.tit.msg = null;
            core.startRun();
            runTap();
          }
          break;
        default:
          return;
      }
    render();
  }
  root.addEventListener('change', (ev) => {
    const id = ev.target.id;
    if (id === 'mkC') b.mk.c = ev.target.value;
    else if (id === 'mkA') b.mk.a = ev.target.value;
    else if (id === 'mkM') b.mk.M = Number(ev.target.value);
    else return;
    core.remake();
    render();
  });
  root.addEventListener('keydown', (ev) => {
    if (ev.key === 'Enter' && ev.target.id === 'exIn') {
      answerTit();
      render();
    }
  });

  function answerTit() {
    const inp = root.querySelector('#exIn');
    const m = core.answerTitration(inp ? inp.value : '');
    if (b.ex) b.ex.bad = m === 'bad';
  }

  // --- drawing --------------------------------------------------------------------------------

  function reagentButton(r) {
    const f = r.sh || r.f;
    const on = b.pick && b.pick.id === r.id;
    return (
      `<button type="button" class="lab-r${on ? ' on' : ''}" data-r="${r.id}" aria-pressed="${on}">` +
      `<span class="lab-rn">${esc(r.name)}</span>${f ? `<span class="lab-rf">${esc(V.fmt(f))}</span>` : ''}</button>`
    );
  }

  function renderShelf(c) {
    const tabs = c.tabs || [];
    $('tabs').innerHTML = tabs
      .map(
        (t) =>
          `<button type="button" role="tab" class="${t === b.tab ? 'on' : ''}" aria-selected="${t === b.tab}" data-tab="${t}">${TAB[t] || t}</button>`,
      )
      .join('');
    const shelf = b.tab !== 'x' && b.tab !== 'ex';
    $('items').hidden = !shelf;
    $('items').innerHTML = shelf ? core.shelfFor(b.tab).map(reagentButton).join('') : '';
    $('maker').hidden = b.tab !== 'x';
    if (b.tab === 'x') {
      $('mkC').value = b.mk.c;
      $('mkA').value = b.mk.a;
      $('mkM').value = String(b.mk.M);
      $('mkMsg').textContent = b.mk.err
        ? MSG.nomake
        : b.mk.r
          ? `${b.mk.r.name}: ${V.fmt(b.mk.r.f)}${b.mk.r.kind === 'l' ? ', ' + num(b.mk.r.M, 2) + ' mol/L' : ' (στερεό)'}`
          : '';
      $('mkMsg').classList.toggle('err', !!b.mk.err);
    }
    const r = b.pick;
    const sel = $('sel');
    if (b.msg) {
      sel.textContent = b.msg.t;
      sel.classList.toggle('err', !!b.msg.err);
    } else {
      sel.classList.remove('err');
      sel.innerHTML = r
        ? `<b>${esc(r.name)}</b>${r.sh || r.f ? ' ' + esc(V.fmt(r.sh || r.f)) : ''}${r.kind === 'l' && r.M > 0 ? ' · ' + num(r.M, 3) + ' mol/L' : ''}`
        : b.tab === 'ex'
          ? ''
          : 'Διάλεξε ένα αντιδραστήριο.';
    }
    $('amts').innerHTML = r
      ? AM[r.kind]
          .map(
            (a) =>
              `<button type="button" data-am="${a}" class="${b.amt[r.kind] === a ? 'on' : ''}" aria-pressed="${b.amt[r.kind] === a}">${num(a, 2)} ${UNIT[r.kind]}</button>`,
          )
          .join('')
      : '';
    $('amts').hidden = !r;
  }

  function renderButtons(c) {
    const r = b.pick;
    const st = b.st;
    const full = r && r.kind === 'l' && st.V + b.amt.l / 1000 > MAXV + 1e-9;
    $('bPour').disabled = !r;
    $('bPour').title = full ? MSG.full : '';
    $('bBur').hidden = !c.bur;
    $('bBur').disabled = !b.burOpen && !core.burOffered();
    $('bBur').setAttribute('aria-pressed', String(b.burOpen));
    const nh = core.nextHeat();
    const ht = `Θέρμανση στους ${num(nh, 0)} °C`;
    $('bHeat').textContent = ht;
    $('bHeat').title = ht;
    $('bHeat').disabled = !core.canHeat();
    $('bCool').disabled = !core.canCool();
    $('bUndo').disabled = !b.hist.length;
    $('bClear').disabled = !(
      st.V > 0 ||
      Object.keys(st.in || {}).length ||
      (st.dry || []).length ||
      Object.keys(st.ind || {}).length
    );
  }

  function renderMeters(c) {
    const st = b.st;
    const pH = st.eq ? st.eq.pH : NaN;
    $('mPH').textContent = c.pH ? (Number.isFinite(pH) && st.V > 0 ? fixed(pH, 1) : '–') : '';
    $('mPH').hidden = !c.pH;
    // without pH numbers the meter still tells acid from base
    $('mPH').previousElementSibling.textContent = c.pH ? 'pH' : 'Το διάλυμα είναι';
    $('phN').textContent =
      Number.isFinite(pH) && st.V > 0 ? (pH < 6.5 ? 'όξινο' : pH > 7.5 ? 'βασικό' : 'ουδέτερο') : '';
    $('mT').textContent = num(st.t, 1) + ' °C';
    $('mV').textContent = num(st.V * 1000, 1) + ' mL';
  }

  function renderInside(c) {
    const st = b.st;
    const hide = b.ex && b.ex.tit; // the numbers would give the hidden concentration away
    const blind = b.ex && b.ex.ion; // in the ion exercise only what the eye sees: no formulas
    const parts = [];
    if (st.V > 0 && st.eq) {
      const hue = I && I.hue ? I.hue(st) : '';
      $('now').innerHTML =
        `<b>Στο ποτήρι:</b> ${num(st.V * 1000, 1)} mL${hue ? ', ' + esc(hue) + ' διάλυμα' : ''}, ${num(st.t, 1)} °C`;
      const aq = Object.entries(st.eq.aq || {}).filter(([id]) => V.SP[id] && V.SP[id].kind === 'aq');
      if (blind) {
        // nothing: the dissolved ions would name the unknown
      } else if (!c.num || hide) {
        const show = aq.filter(([id, x]) => x > 0.002 && !MINOR.has(id)).sort((a, z) => z[1] - a[1]);
        if (show.length)
          parts.push(
            '<div class="lab-ions">' +
              show.map(([id]) => `<span class="lab-chip">${esc(V.fmt(V.SP[id].f))}</span>`).join('') +
              '</div>',
          );
      } else {
        const rows = aq
          .filter(([, x]) => x > 1e-6)
          .sort((a, z) => z[1] - a[1])
          .slice(0, 16);
        if (rows.length)
          parts.push(
            '<table class="lab-tab"><thead><tr><th>Σωματίδιο</th><th>mol/L</th></tr></thead><tbody>' +
              rows.map(([id, x]) => `<tr><td>${esc(V.fmt(V.SP[id].f))}</td><td>${sci(x)}</td></tr>`).join('') +
              '</tbody></table>',
          );
      }
    } else {
      $('now').innerHTML = st.V > 0 ? '' : '<b>Το ποτήρι είναι άδειο.</b>';
    }
    const solids = [];
    const poured = core.pouredSolids();
    for (const id in (st.eq && st.eq.s) || {}) {
      const sp = V.SP[id];
      if (!sp) continue;
      if (blind) {
        solids.push(
          `<li><i class="lab-sw" style="background:${esc(sp.col || '#f4f4f0')}"></i>${esc(I.nameOf(id))}</li>`,
        );
        continue;
      }
      solids.push(
        `<li><i class="lab-sw" style="background:${esc(sp.col || '#f4f4f0')}"></i>${esc(V.fmt(sp.f))} <span>${esc(sp.cname || '')} ${poured.has(sp.f) ? 'στερεό' : 'ίζημα'}</span> ${grams(st.eq.s[id] * sp.M)}</li>`,
      );
    }
    for (const id in st.in || {}) {
      const sp = V.SP[id];
      if (!sp || !(st.in[id] > 1e-9)) continue;
      solids.push(
        `<li><i class="lab-sw" style="background:${esc(sp.col || '#999')}"></i>${esc(sp.name || V.fmt(sp.f))} <span>${esc(V.fmt(sp.f))}</span> ${grams(st.in[id] * sp.M)}</li>`,
      );
    }
    for (const p of st.dry || [])
      solids.push(
        `<li><i class="lab-sw" style="background:#f4f4f0"></i>${esc(V.fmt(p.name || ''))} <span>στεγνό, περιμένει υγρό</span></li>`,
      );
    for (const id in st.ind || {}) {
      const r = V.SHELF.find((x) => x.id === id);
      solids.push(
        `<li><i class="lab-sw lab-drop"></i>${esc(r ? r.name : id)} <span>${num(st.ind[id], 0)} σταγόνες</span></li>`,
      );
    }
    if (solids.length) parts.push('<ul class="lab-solids">' + solids.join('') + '</ul>');
    $('inside').innerHTML = parts.join('');
  }

  function renderLog(c) {
    const log = b.log.slice(0, 12);
    if (!log.length) {
      const ideas = (c.ideas || []).filter((t) => IDEAS[t]);
      $('log').innerHTML =
        ideas.length && !b.ex
          ? '<p class="lab-hint">Ρίξε κάτι στο ποτήρι ή δοκίμασε ένα πείραμα:</p><div class="lab-ideas">' +
            ideas.map((t) => `<button type="button" data-idea="${esc(t)}">${esc(t)}</button>`).join('') +
            '</div>'
          : '<p class="lab-hint">Διάλεξε αντιδραστήριο και ποσότητα, και ρίξε το στο ποτήρι.</p>';
      return;
    }
    $('log').innerHTML = log
      .map((e, i) => {
        const h = [`<article class="lab-e${e.fresh ? ' fresh' : ''}"><h4>${esc(e.title)}</h4>`];
        if (e.txt) h.push(`<p class="lab-txt">${esc(e.txt)}</p>`);
        for (const [eq, what, why, ionic] of e.ev) {
          h.push('<div class="lab-ev">');
          if (eq) h.push(`<div class="lab-eq">${esc(eq)}</div>`);
          if (ionic) h.push(`<div class="lab-ion">Ιοντική: ${esc(ionic)}</div>`);
          if (what) h.push(`<div class="lab-what">${esc(what)}</div>`);
          if (why) h.push(`<div class="lab-why">${esc(why)}</div>`);
          h.push('</div>');
        }
        for (const n of e.notes) h.push(`<p class="lab-note">${esc(n)}</p>`);
        for (const n of e.bad) h.push(`<p class="lab-bad">⚠ ${esc(n)}</p>`);
        if (e.lz && globalThis.SolveUI)
          h.push(`<button type="button" class="lab-lz" data-lz="${i}">Λύσε το στον Λύτη</button>`);
        h.push('</article>');
        return h.join('');
      })
      .join('');
  }

  function ionLabel(id) {
    return V.fmt(V.COMP[id] ? V.COMP[id][0] : V.SP[id] ? V.SP[id].f : id);
  }

  function renderEx(c) {
    const x = b.ex;
    const show = b.tab === 'ex' || !!x;
    $('ex').hidden = !show;
    if (!show) return;
    const H = $('exH'),
      T = $('exT'),
      A = $('exA'),
      F = $('exF');
    if (!x) {
      H.textContent = 'Ασκήσεις';
      const btn = [];
      if (c.tit) btn.push('<button type="button" data-go="tit">Ογκομέτρηση: βρες τη συγκέντρωση</button>');
      if (c.pool)
        btn.push(
          '<button type="button" data-go="cat">Άγνωστο κατιόν</button>',
          '<button type="button" data-go="an">Άγνωστο ανιόν</button>',
        );
      T.textContent = btn.length
        ? 'Διάλεξε άσκηση. Το ποτήρι θα αδειάσει και θα πάρει ένα δείγμα.'
        : 'Αυτή η τάξη δεν έχει ασκήσεις ποτηριού.';
      A.innerHTML = btn.join('');
      F.innerHTML = '';
      return;
    }
    if (x.tit) {
      const t = V.SHELF.find((r) => r.id === x.e.t);
      const smp = V.SHELF.find((r) => r.id === x.e.a);
      H.textContent = 'Άσκηση ογκομέτρησης';
      T.innerHTML =
        `Στο ποτήρι: 20 mL ${esc(x.e.ag)} (${esc(V.fmt(smp.f))}) <b>άγνωστης συγκέντρωσης</b>, 30 mL νερό και 3 σταγόνες ${esc(x.e.ig)}. ` +
        `Στην προχοΐδα: ${esc(V.fmt(t.f))} ${num(t.M, 2)} mol/L. Ογκομέτρησε μέχρι να αλλάξει το χρώμα και βρες τη συγκέντρωση του δείγματος.`;
      A.innerHTML = x.done
        ? ''
        : '<label>c = <input id="exIn" inputmode="decimal" autocomplete="off" size="8"> mol/L</label> <button type="button" data-go="chk">Έλεγχος</button>';
      const f = [];
      if (x.bad) f.push('<p class="err">Γράψε έναν θετικό αριθμό, π.χ. 0,45.</p>');
      else if (x.last === 'ok') f.push('<p class="ok">Σωστά!</p>');
      else if (x.last === 'near')
        f.push('<p class="near">Κοντά, αλλά όχι ακόμη: ξαναδές πού είναι το απότομο σκαλοπάτι της καμπύλης.</p>');
      else if (x.last === 'far')
        f.push(
          '<p class="err">Μακριά από τη σωστή τιμή. Θυμήσου: στο ισοδύναμο σημείο τα mol του οξέος ισούνται με τα mol της βάσης.</p>',
        );
      if (x.done || x.shown)
        f.push(
          '<ol class="lab-sol">' +
            core
              .titrationSteps()
              .map((l) => `<li>${l}</li>`)
              .join('') +
            '</ol>',
        );
      else if (x.tries >= 2) f.push('<button type="button" data-go="sol">Δείξε τη λύση</button>');
      if (x.done || x.shown) f.push('<button type="button" data-go="again">Νέα άσκηση</button>');
      f.push(END);
      F.innerHTML = f.join('');
      return;
    }
    const pool = I.POOL[x.kind][x.p];
    H.textContent = x.kind === 'cat' ? 'Άγνωστο κατιόν' : 'Άγνωστο ανιόν';
    T.textContent =
      `Στο ποτήρι υπάρχουν ${I.VS || 20} mL διαλύματος με ένα άγνωστο ${x.kind === 'cat' ? 'κατιόν' : 'ανιόν'}. ` +
      'Ρίξε αντιδραστήρια από το ράφι και παρατήρησε. Με το «Άδειασμα» παίρνεις νέο δείγμα. Ποιο είναι;';
    A.innerHTML = x.done
      ? ''
      : pool
          .map(
            (id) =>
              `<button type="button" data-ion="${id}"${x.out.includes(id) ? ' disabled' : ''}>${esc(ionLabel(id))}</button>`,
          )
          .join('');
    const f = [];
    if (x.done) {
      f.push(
        `<p class="ok">Σωστά! Είναι το ${esc(ionLabel(x.ans))}.</p><ul class="lab-sol">` +
          x.eqs.map((e) => `<li>${esc(e)}</li>`).join('') +
          '</ul>',
      );
      f.push('<button type="button" data-go="again">Άλλο άγνωστο</button>');
    } else if (x.hint) {
      const d = x.hint.d;
      f.push(
        `<p class="err">Όχι, δεν είναι το ${esc(ionLabel(x.hint.ion))}.` +
          (d
            ? ` Στη δοκιμή «${esc(d.n)}» το ${esc(ionLabel(x.hint.ion))} θα έδινε: ${esc(d.pick)}. Το άγνωστο δίνει: ${esc(d.ans)}.`
            : '') +
          '</p>',
      );
    }
    f.push(END);
    F.innerHTML = f.join('');
  }

  function renderBur() {
    const t = b.tit;
    $('bur').hidden = !b.burOpen || !t;
    if (!b.burOpen || !t) return;
    $('burN').textContent =
      `Προχοΐδα: ${t.r.name} ${t.r.f ? V.fmt(t.r.sh || t.r.f) : ''} ${num(t.r.M, 2)} mol/L · ${num(t.V, 2)} από ${BMAX} mL`;
    $('burRun').textContent = core.running() ? 'Κλείσε τη στρόφιγγα' : 'Άνοιξε τη στρόφιγγα';
    $('burRun').setAttribute('aria-pressed', String(core.running()));
    const hideEq = b.ex && b.ex.tit;
    let e = t.msg || '';
    if (!hideEq && t.eqv.length)
      e = (e ? e + ' ' : '') + 'Ισοδύναμο σημείο: ' + t.eqv.map((v) => num(v, 1) + ' mL').join(', ') + '.';
    $('burE').textContent = e;
    $('plot').innerHTML = curveSVG(t.pts, {
      eqv: t.eqv,
      showEq: !hideEq,
      ind: Object.fromEntries(Object.entries(b.st.ind || {}).filter(([k]) => IR[k])),
      V: t.V,
    });
  }

  function render() {
    const c = Level.c;
    renderShelf(c);
    renderButtons(c);
    renderMeters(c);
    renderInside(c);
    renderLog(c);
    renderEx(c);
    renderBur();
    beaker.show(b.st, b.anim);
    b.anim = null;
    if (o.onChange) o.onChange();
  }

  return { render, beaker };
}
