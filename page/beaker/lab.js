// The beaker bench `potiri`: its page object `Lab` (the bench's BenchView) and the view that fills `v-potiri`.
import { Vintrix } from './vintrix.js';
import { Ident } from './ident.js';
import { Level } from '../frame/level.js';
import { createCore } from './lab/core.js';
import { createView } from './lab/view.js';
import { css } from './lab/style.js';
import { addStyle } from '../lib/style.js';

let core = null;
let view = null;

function tick() {
  const ws = globalThis.WS;
  if (ws && typeof ws.tick === 'function') ws.tick();
}

// A reagent for replay: the sharing layer's reading when it exists, else the shelf or a made-reagent text.
function reag(id) {
  const S = globalThis.Share;
  if (S && typeof S.reag === 'function') {
    const r = S.reag(id);
    if (r) return r;
  }
  return null;
}

function ensure() {
  if (!core)
    core = createCore({
      V: Vintrix,
      I: Ident,
      cfg: () => Level.c,
      grade: () => Level.id,
      reag,
      solver: () => globalThis.SolveUI,
    });
  return core;
}

const redraw = () => {
  if (view) view.render();
  else tick();
};

export const Lab = {
  /** BeakerSteps of what the beaker holds, or null (empty, or an exercise is running). */
  get() {
    return ensure().get();
  },
  /** Replays BeakerSteps through the bench's own pour and heat. */
  set(rec) {
    ensure().set(rec);
    redraw();
  },
  ctx() {
    return ensure().ctx();
  },
  reset() {
    ensure().reset();
    redraw();
  },
};

function level() {
  ensure().level();
  redraw();
}

function mount() {
  const root = document.getElementById('v-potiri');
  if (!root || root.dataset.lab) return;
  root.dataset.lab = '1';
  addStyle('lab-css', css);
  ensure();
  const box = document.createElement('div');
  box.className = 'lab-box';
  root.appendChild(box);
  view = createView(box, { core, V: Vintrix, I: Ident, Level, onChange: tick });
  globalThis.Lab = Lab;
  Level.fn.push(level);
  level();
}

if (typeof document !== 'undefined') {
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', mount, { once: true });
  else mount();
}
