// Start-up time: from exec of the application to the load event of the main page, measured on the
// page's own clock (performance.timeOrigin + loadEventEnd, on the same wall clock as the spawn),
// against a 600 ms budget, with the first paint and where the time goes: exec to the page's
// navigation start (the shell, its web context and the web process), the page's own assets
// arriving (read and decompressed by the shell), the parse up to an interactive document, and the
// scripts up to the load event. Prints figures; never fails on timing.
import { startApp, makeHome, TEST_APP } from '../tests/desktop/lib/app.mjs';
import { existsSync, rmSync } from 'node:fs';

const RUNS = Number(process.env.STARTUP_RUNS ?? 5);

if (!existsSync(TEST_APP)) {
  console.log(`startup: ${TEST_APP} is missing; build first`);
  process.exit(0);
}

const BUDGET_MS = 600;
const samples = [];
/** @type {Record<string, number[]>} */
const parts = {
  'exec → navigation start': [],
  'navigation → assets in': [],
  'assets → interactive': [],
  'interactive → load event': [],
  'exec → first paint': [],
};
for (let i = 0; i < RUNS; i++) {
  // A fresh home each time: the web view's caches start empty, as on a first start.
  const home = makeHome('vintrelle-bench-');
  const spawned = Date.now();
  const app = await startApp({ home });
  const t = await app.eval(`const n = performance.getEntriesByType('navigation')[0];
    const p = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint')
      || performance.getEntriesByType('paint')[0];
    return { origin: performance.timeOrigin, response: n.responseEnd, interactive: n.domInteractive,
      load: n.loadEventEnd, paint: p ? p.startTime : null }`);
  samples.push(t.origin + t.load - spawned);
  parts['exec → navigation start'].push(t.origin - spawned);
  parts['navigation → assets in'].push(t.response);
  parts['assets → interactive'].push(t.interactive - t.response);
  parts['interactive → load event'].push(t.load - t.interactive);
  if (t.paint !== null) parts['exec → first paint'].push(t.origin + t.paint - spawned);
  await app.quit();
  try {
    rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  } catch {}
}
samples.sort((a, b) => a - b);
const median = samples[Math.floor(samples.length / 2)];
console.log(
  `startup: exec to main page load event over ${RUNS} cold starts: ` +
    `median ${median.toFixed(0)} ms = ${(median / BUDGET_MS).toFixed(2)} of ${BUDGET_MS} ms, min ${samples[0].toFixed(0)} ms, max ${samples.at(-1).toFixed(0)} ms`,
);
const mid = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
for (const [label, xs] of Object.entries(parts)) {
  console.log(
    `  ${label.padEnd(26)} ${xs.length ? `median ${mid(xs).toFixed(0)} ms` : 'not reported by the web view'}`,
  );
}
