// Figures of the beaker bench in the built page (never a pass or fail):
//  - one burette drop (0.25 mL: one pour of the whole added volume from the run's base, the curve and
//    the bench redrawn), timed inside the running burette's 90 ms interval, as a share of that interval;
//  - the animation frames while the beaker animates after a precipitation.
import { start, open, pour } from '../tests/web/beaker-lib/page.mjs';

// Time every interval and animation-frame callback the page runs.
const PROBE = `(() => {
  window.__kx = { tick: [], frame: [] };
  const si = window.setInterval.bind(window);
  window.setInterval = (f, ms, ...a) => si(() => { const t = performance.now(); f(...a); if (ms === 90) __kx.tick.push(performance.now() - t); }, ms);
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (f) => raf((ts) => { const t = performance.now(); f(ts); __kx.frame.push(performance.now() - t); });
})();`;

const q = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(p * s.length))];
};
const ms = (x) => x.toFixed(2) + ' ms';

const env = await start();
try {
  const page = await open(env, 'l3', { seed: false });
  await page.addInitScript(PROBE);
  await page.reload();
  await page.waitForSelector('#v-potiri .lab');
  // dilute acid with some acetic acid, so that every drop changes the speciation
  await pour(page, 'ab', 'hcl', 10);
  await pour(page, 'ab', 'hac', 10);
  await pour(page, 'ab', 'water', 25);
  await page.click('#v-potiri [data-r="naoh"]');
  await page.click('#v-potiri #bBur');
  await page.click('#v-potiri #burRun');
  await page.waitForTimeout(4000);
  await page.click('#v-potiri #burRun');
  const tick = await page.evaluate(() => __kx.tick);
  const V = await page.evaluate(() => Lab.ctx().tit.V);
  console.log(`burette: ${tick.length} drops of 0.25 mL (${V} mL in all)`);
  console.log(
    `  one drop: median ${ms(q(tick, 0.5))}, 95th percentile ${ms(q(tick, 0.95))}, max ${ms(Math.max(...tick))}`,
  );
  console.log(
    `  as a share of the 90 ms interval: median ${((100 * q(tick, 0.5)) / 90).toFixed(1)} %, 95th percentile ${((100 * q(tick, 0.95)) / 90).toFixed(1)} % (target: under 10 %)`,
  );
  await page.done();

  // the animation, without reduced motion
  const ctx = await env.browser.newContext({ viewport: { width: 1280, height: 900 }, serviceWorkers: 'block' });
  const p2 = await ctx.newPage();
  await p2.addInitScript(PROBE);
  await p2.goto(env.server.url + '#/l1/potiri');
  await p2.waitForSelector('#v-potiri .lab');
  await p2.waitForTimeout(500);
  const frames = [];
  for (const idea of ['Χρυσή βροχή', 'Βαθύ μπλε']) {
    if (!(await p2.isDisabled('#v-potiri #bClear'))) await p2.click('#v-potiri #bClear');
    await p2.waitForTimeout(300);
    await p2.evaluate(() => {
      __kx.frame.length = 0;
    });
    await p2.click(`#v-potiri [data-idea="${idea}"]`);
    await p2.waitForTimeout(2500);
    frames.push(...(await p2.evaluate(() => __kx.frame)));
  }
  console.log(
    `canvas: ${frames.length} animation frames over two animations (every frame callback of the page while the beaker moves)`,
  );
  console.log(
    `  frame time: median ${ms(q(frames, 0.5))}, 95th percentile ${ms(q(frames, 0.95))}, max ${ms(Math.max(...frames))} (target: under 4 ms)`,
  );
  await ctx.close();
} finally {
  await env.close();
}
