// Start-up time: from exec of the application to the load event of the main page, measured on the
// page's own clock (performance.timeOrigin + loadEventEnd, on the same wall clock as the spawn),
// against a 600 ms budget, with the first paint. Before the figures it prints where the time goes:
// the shell's own milestones (the test program reports them on its control socket, on the same
// clock) from exec to the page's request, the web process's start up to the page's first asset,
// the assets read and decompressed by the shell, and the page's parse and scripts up to the load
// event. Prints figures; never fails on timing.
import { startApp, makeHome, TEST_APP } from '../tests/desktop/lib/app.mjs';
import { existsSync, rmSync } from 'node:fs';
import { loadavg } from 'node:os';

const RUNS = Number(process.env.STARTUP_RUNS ?? 7);
const BUDGET_MS = 600;

if (!existsSync(TEST_APP)) {
  console.log(`startup: ${TEST_APP} is missing; build first`);
  process.exit(0);
}

// One part of the start: a label and how to read it off one run (null when a run lacks it).
/** @type {[string, (r: Run) => number | null][]} */
const PARTS = [
  ['exec → shell entered (the program and its libraries loaded and linked)', (r) => r.mark('shell entered')],
  ['context thread (made, run and joined)', (r) => r.between('shell entered', 'context joined')],
  ['  of which the context build on it', (r) => r.span('context built')],
  ['toolkit start (display, theme)', (r) => r.between('context joined', 'toolkit up')],
  ['web context', (r) => r.between('toolkit up', 'web context made')],
  ['assistant server and menu', (r) => r.between('loop running', 'menu set')],
  ['main web view made', (r) => r.between('menu set', 'window main: web view made')],
  [
    'load request (the web process spawned, WebKit opens its EGL display)',
    (r) => r.between('window main: web view made', 'window main: page asked for'),
  ],
  [
    'web process start (request → first asset asked)',
    (r) => r.between('window main: page asked for', 'asset /index.html'),
  ],
  ['asset decompression before the load event (sum)', (r) => r.assetTime()],
  ['  of which index.html', (r) => r.span('asset /index.html')],
  ['page parse and its blocking scripts (→ interactive)', (r) => r.nav.domInteractive],
  ['deferred scripts (interactive → DOMContentLoaded)', (r) => r.nav.domContentLoadedEventStart - r.nav.domInteractive],
  [
    'DOMContentLoaded handlers (benches mount, first route)',
    (r) => r.nav.domContentLoadedEventEnd - r.nav.domContentLoadedEventStart,
  ],
  ['fonts and the rest (→ load event end)', (r) => r.nav.loadEventEnd - r.nav.domContentLoadedEventEnd],
];

class Run {
  constructor(spawned, nav, marks) {
    this.spawned = spawned;
    this.nav = nav;
    this.marks = marks;
  }
  find(name) {
    return this.marks.find((m) => m.name === name);
  }
  /** Milliseconds from exec to the mark. */
  mark(name) {
    const m = this.find(name);
    return m ? m.at - this.spawned : null;
  }
  between(from, to) {
    const a = this.find(from);
    const b = this.find(to);
    return a && b ? b.at - a.at : null;
  }
  span(name) {
    const m = this.find(name);
    return m ? m.duration : null;
  }
  assetTime() {
    const loaded = this.nav.origin + this.nav.loadEventEnd;
    const served = this.marks.filter((m) => m.name.startsWith('asset ') && m.at <= loaded);
    return served.length ? served.reduce((sum, m) => sum + m.duration, 0) : null;
  }
  get load() {
    return this.nav.origin + this.nav.loadEventEnd - this.spawned;
  }
  get paint() {
    return this.nav.paint === null ? null : this.nav.origin + this.nav.paint - this.spawned;
  }
}

const before = loadavg()[0];
/** @type {Run[]} */
const runs = [];
for (let i = 0; i < RUNS; i++) {
  // A fresh home each time: the web view's caches start empty, as on a first start.
  const home = makeHome('vintrelle-bench-');
  const spawned = Date.now();
  const app = await startApp({ home });
  const nav = await app.eval(`const n = performance.getEntriesByType('navigation')[0];
    const p = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint')
      || performance.getEntriesByType('paint')[0];
    return { origin: performance.timeOrigin, domInteractive: n.domInteractive,
      domContentLoadedEventStart: n.domContentLoadedEventStart, domContentLoadedEventEnd: n.domContentLoadedEventEnd,
      loadEventEnd: n.loadEventEnd, paint: p ? p.startTime : null }`);
  const marks = await app.request({ op: 'startup-marks' });
  runs.push(new Run(spawned, nav, marks));
  await app.quit();
  try {
    rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  } catch {}
}

const median = (xs) => {
  const s = xs.filter((x) => x !== null && Number.isFinite(x)).sort((a, b) => a - b);
  return s.length ? s[s.length >> 1] : null;
};
const ms = (x) => (x === null ? 'not reported' : `${x.toFixed(x < 10 ? 1 : 0)} ms`);

console.log(
  `startup: where the time goes, medians over ${RUNS} cold starts (load average ${before.toFixed(1)} before, ${loadavg()[0].toFixed(1)} after)`,
);
for (const [label, read] of PARTS) console.log(`  ${label.padEnd(72)} ${ms(median(runs.map(read)))}`);
const load = median(runs.map((r) => r.load));
const loads = runs.map((r) => r.load).sort((a, b) => a - b);
console.log(
  `startup: exec to main page load event: median ${load.toFixed(0)} ms = ${(load / BUDGET_MS).toFixed(2)} of ${BUDGET_MS} ms` +
    ` (min ${loads[0].toFixed(0)} ms, max ${loads.at(-1).toFixed(0)} ms)`,
);
console.log(`startup: exec to the page's first paint: median ${ms(median(runs.map((r) => r.paint)))}`);
