// Documents and PDF export in the real application (the test build, whose dialogs answer from a
// script): a beaker of 60 steps saved through the shell, opened again by the road of a share link,
// and exported to an A4 PDF. Prints the median of each against a 1 s budget.
import { existsSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { startApp, TEST_APP } from '../tests/desktop/lib/app.mjs';
import { median } from './lib/timing.mjs';

const RUNS = Number(process.env.DOC_BENCH_RUNS || 5);
const BUDGET = 1000; // ms

// 60 steps that all take: small pours of acid, base and indicator, and a heating between them.
const STEPS = [];
for (let i = 0; STEPS.length < 60; i++) {
  STEPS.push(['hcl', 2], ['naoh', 1.5], i % 2 ? ['ph', 1] : ['t', 30 + (i % 50)]);
}
STEPS.length = 60;

if (!existsSync(TEST_APP) || (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY)) {
  console.log(`documents bench: needs ${TEST_APP} and a display; nothing measured`);
  process.exit(0);
}

const app = await startApp();
const ms = { save: [], open: [], pdf: [] };
try {
  const dir = join(app.home, 'home');
  await app.eval(`Level.set('l1'); Lab.set({ s: ${JSON.stringify(STEPS)} }); return Lab.get().s.length`).then((n) => {
    if (n !== 60) throw new Error('the beaker kept ' + n + ' of its 60 steps');
  });
  for (let r = 0; r < RUNS; r++) {
    const file = join(dir, `bench-${r}.pexa`);
    await app.dialogs([{ dialog: 'save', path: file }]);
    ms.save.push(
      await app.eval(`const t0 = performance.now(); await __kxDesktop.saveFile(); return performance.now() - t0`),
    );
    if (!existsSync(file) || JSON.parse(readFileSync(file, 'utf8')).s.s.length !== 60)
      throw new Error('the document was not written whole');

    await app.eval(`Lab.reset(); return true`);
    await app.dialogs([{ dialog: 'open', path: file }]);
    ms.open.push(
      await app.eval(`
      const t0 = performance.now();
      const [name, text] = await window.__KX_IPC__.invoke('open_file', { extensions: ['pexa'] });
      await Route.go(await Share.pack(Share.doc(JSON.parse(text), 'vintrelle')));
      if (Lab.get().s.length !== 60) throw new Error('opened ' + name + ' with ' + Lab.get().s.length + ' steps');
      return performance.now() - t0`),
    );

    const pdf = join(dir, `bench-${r}.pdf`);
    ms.pdf.push(
      await app.eval(
        `const t0 = performance.now(); await KxDesktop.makePdf({ dialog: false, open: false, path: ${JSON.stringify(pdf)} }); return performance.now() - t0`,
      ),
    );
    rmSync(pdf, { force: true });
  }
} finally {
  await app.quit();
}

for (const [what, label] of [
  ['save', 'save a 60-step beaker'],
  ['open', 'open it again'],
  ['pdf', 'export it to PDF'],
]) {
  const m = median(ms[what]);
  console.log(
    `${label.padEnd(24)} ${m.toFixed(1).padStart(8)} ms  = ${(m / BUDGET).toFixed(3)} of the 1 s budget (median of ${RUNS})`,
  );
}
