// Speed of the gas-equilibrium bench: one `act` per system and action (its solve halves the extent's
// interval 200 times), each and the worst of all against the 50 ms budget of one click, and one
// animation frame of the relaxation on the built page against one 16 ms frame.
// Prints figures only; it never fails on timing.
import { Equilibrium } from '../page/physchem/equilibrium.js';
import { start } from '../tests/web/lib/browser.mjs';
import { median, timeIt } from './lib/timing.mjs';

const FRAME_MS = 16;
const ACT_BUDGET_MS = 50;
const ratio = (ms, budget, what) => `${ms.toFixed(3)} ms = ${(ms / budget).toFixed(3)} of ${what}`;
const frame = (ms) => ratio(ms, FRAME_MS, `a ${FRAME_MS} ms frame`);

let worstAll = { ms: 0, what: '' };
const ACTIONS = [
  { k: 'add', sp: null },
  { k: 'rem', sp: null },
  { k: 'V', f: 0.5 },
  { k: 'T', t: null },
];
const actText = (a) =>
  a.k === 'add' ? `add ${a.sp}` : a.k === 'rem' ? `remove ${a.sp}` : a.k === 'V' ? `volume ×${a.f}` : `to ${a.t} °C`;
console.log(`one act (median of 200), against the ${ACT_BUDGET_MS} ms budget of one click`);
for (const id of Object.keys(Equilibrium.SYS)) {
  const s = Equilibrium.SYS[id];
  const st = Equilibrium.start(id);
  const first = Object.keys(s.L)[0];
  const acts = ACTIONS.map((a) => ({ ...a, sp: a.sp === null ? first : a.sp, t: a.t === null ? s.T.at(-1) : a.t }));
  let worst = { ms: 0, what: '' };
  for (const a of acts) {
    const ms = timeIt(() => Equilibrium.act(st, a), 200);
    if (ms > worst.ms) worst = { ms, what: actText(a) };
  }
  console.log(`  ${id.padEnd(5)} worst ${ratio(worst.ms, ACT_BUDGET_MS, `${ACT_BUDGET_MS} ms`)} (${worst.what})`);
  if (worst.ms > worstAll.ms) worstAll = { ms: worst.ms, what: `${id}, ${worst.what}` };
}
console.log(`worst case: act ${worstAll.what}: ${ratio(worstAll.ms, ACT_BUDGET_MS, `the ${ACT_BUDGET_MS} ms budget`)}`);

const env = await start();
try {
  const ctx = await env.browser.newContext({ viewport: { width: 1280, height: 840 } });
  const page = await ctx.newPage();
  await page.goto(env.server.url + '#/l3/isorropia');
  await page.waitForFunction(() => window.EqUI?.E.st);
  const frames = await page.evaluate(async () => {
    const orig = window.requestAnimationFrame.bind(window);
    const times = [];
    window.requestAnimationFrame = (cb) =>
      orig((ts) => {
        const t0 = performance.now();
        cb(ts);
        times.push(performance.now() - t0);
      });
    for (const tag of ['+N2', 'V-', 'T+', '-NH3']) {
      document.querySelector(`#v-isorropia [data-tag="${tag}"]`).click();
      while (window.EqUI.E.raf) await new Promise((r) => orig(r));
    }
    window.requestAnimationFrame = orig;
    return times;
  });
  console.log(
    `animation frame (${frames.length} frames of four relaxations): median ${frame(median(frames))}, worst ${frame(Math.max(...frames))}`,
  );
} finally {
  await env.close();
}
