// Navigation: the grade buttons, the bench bar, which view shows, and the routes of the fragment.
import { Level } from './level.js';
import { CFG, VIEWS, BENCH_IDS } from './grades.js';
import { Bench } from './bench.js';

const LABEL = Object.fromEntries(VIEWS);
const $ = (id) => document.getElementById(id);
const ui = (name) => window[name];

// Benches whose interface redraws itself through show() when it becomes visible.
const SHOWS = {
  aeria: 'GasUI',
  thermo: 'HeatUI',
  meigma: 'MixUI',
  atomo: 'AtomUI',
  solvo: 'SolveUI',
  organiki: 'OrgUI',
};

/** The last step of every navigation. Benches without an interface object hook in here. */
export const ShowHook = {
  leave: [], // run first with the shown bench: e.g. a running animation elsewhere ends at once
  on: {}, // bench id -> redraw of that bench
  always: [], // run last: the worksheet panel
  show(bench) {
    for (const f of ShowHook.leave) f(bench);
    ShowHook.on[bench]?.(bench);
    for (const f of ShowHook.always) f(bench);
  },
};

function gradeButton(id) {
  const c = CFG[id];
  const b = document.createElement('button');
  b.type = 'button';
  b.className = 'gb';
  b.dataset.g = id;
  b.setAttribute('aria-pressed', String(id === Level.id));
  b.setAttribute('aria-label', c.n);
  const long = document.createElement('span');
  long.className = 'gl';
  long.textContent = c.n;
  const short = document.createElement('span');
  short.className = 'gs';
  short.setAttribute('aria-hidden', 'true');
  short.textContent = c.s;
  b.append(long, short);
  b.addEventListener('click', () => Level.set(id));
  return b;
}

function benchButton(id, pressed) {
  const b = document.createElement('button');
  b.type = 'button';
  b.className = 'bb';
  b.dataset.b = id;
  b.setAttribute('aria-pressed', String(pressed));
  b.textContent = LABEL[id];
  b.addEventListener('click', () => {
    location.hash = id;
    Nav();
  });
  return b;
}

function benchHooks(shown) {
  if (shown === 'mpataria') ui('ElUI')?.showG?.();
  if (shown === 'ilektrolysi') ui('ElUI')?.showY?.();
  if (shown === 'taxytita') ui('KinUI')?.show?.();
  else ui('KinUI')?.hide?.();
  if (SHOWS[shown]) ui(SHOWS[shown])?.show?.();
}

/** Draws the navigation and shows the bench the fragment names (the grade's first otherwise). */
export function Nav() {
  const frag = location.hash.slice(1);
  const list = Level.c.bench;
  const shown = list.includes(frag) ? frag : list[0];

  const grd = $('grd');
  if (grd) grd.replaceChildren(...Object.keys(CFG).map(gradeButton));

  const bar = $('nav');
  if (bar) bar.hidden = list.length < 2;

  for (const id of BENCH_IDS) {
    const v = $('v-' + id);
    if (v) v.hidden = id !== shown;
  }

  const shr = $('shr');
  if (shr) shr.hidden = shown === 'fylla';
  if (shown !== Nav.v) {
    const shM = $('shM');
    if (shM) shM.hidden = true;
  }
  Nav.v = shown;

  if (bar) bar.replaceChildren(...list.map((id) => benchButton(id, id === shown)));

  benchHooks(shown);
  ShowHook.show(shown);
  missing(shown, list);

  scrollBar(bar);
  // Buttons change width when the web fonts arrive: place the bar again then.
  if (document.fonts?.status === 'loading') document.fonts.ready.then(() => scrollBar(bar));
}

// A bench this build does not have says so in its view, and offers the grade's benches that it has.
function missing(shown, list) {
  const v = $('v-' + shown);
  if (!v) return;
  v.querySelector('.nobench')?.remove();
  if (Bench.has(shown)) return;
  const box = document.createElement('div');
  box.className = 'nobench';
  const p = document.createElement('p');
  p.textContent = `Ο πάγκος «${LABEL[shown]}» δεν υπάρχει σε αυτή την έκδοση του εργαστηρίου· σε αυτή την τάξη μπορείς να δουλέψεις στους πάγκους:`;
  const row = document.createElement('div');
  row.className = 'nobench-list';
  for (const id of list.filter((b) => b !== shown && Bench.has(b))) {
    const a = document.createElement('a');
    a.href = '#' + id;
    a.className = 'bb';
    a.textContent = LABEL[id];
    row.append(a);
  }
  box.append(p, row);
  v.append(box);
}

function scrollBar(bar) {
  const on = bar?.querySelector('[aria-pressed="true"]');
  if (!on || bar.hidden) return;
  const left = on.getBoundingClientRect().left - bar.getBoundingClientRect().left + bar.scrollLeft;
  bar.scrollLeft = left - 60;
}
Nav.v = '';

// The first of l3, l1, b that has the bench: where a bare bench fragment leads from a grade without it.
function gradeWith(bench) {
  return ['l3', 'l1', 'b'].find((g) => CFG[g].bench.includes(bench));
}

function foreignBench(frag) {
  return BENCH_IDS.includes(frag) && !Level.c.bench.includes(frag) ? gradeWith(frag) : undefined;
}

function onHash() {
  const deep = Level.parseHash(location.hash);
  if (deep) {
    try {
      history.replaceState(history.state, '', '#' + deep[1]);
    } catch {
      /* keep the fragment */
    }
    if (deep[0] !== Level.id) Level.set(deep[0]);
    else Nav();
    return;
  }
  const other = foreignBench(location.hash.slice(1));
  if (other) Level.set(other);
  else Nav();
}

/** Registered before the worksheet router, which therefore runs after it. */
export function listenHash() {
  addEventListener('hashchange', onHash);
}

// On every grade change: the electrolysis bath must be one the grade allows, with a graphite anode
// where the grade restricts the baths; the bath is poured afresh and the page redrawn.
function gradeChanged() {
  const el = ui('ElUI');
  const baths = ui('Electro')?.BATHS;
  if (el?.getY && el.setY) {
    const y = { ...el.getY() };
    const allowed = Level.c.baths;
    if (allowed && baths) {
      if (!allowed.includes(baths[y.i]?.[0])) {
        const first = baths.findIndex((b) => b[0] === allowed[0]);
        if (first >= 0) y.i = first;
      }
    }
    if (allowed) y.an = 'C';
    el.setY(y);
  }
  Nav();
}

/** Registered after the beaker bench's and the worksheet panel's listeners. */
export function listenLevel() {
  Level.fn.push(gradeChanged);
}

/** Once every bench has registered: runs every grade listener once, so the page is drawn. */
export function startRoute() {
  const other = foreignBench(location.hash.slice(1));
  Level.set(other ?? Level.id);
}
