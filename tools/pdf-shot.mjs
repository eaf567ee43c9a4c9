// Takes the manual's picture of an exported PDF: the real application (its test build) exports the
// beaker after a precipitation, and poppler renders the first page as page/frame/shots/pdf.jpg.
// Needs a display (xvfb-run -a node tools/pdf-shot.mjs), then node tools/build.mjs.
import { execFileSync } from 'node:child_process';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startApp } from '../tests/desktop/lib/app.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const OUT = join(ROOT, 'page/frame/shots/pdf');

const app = await startApp();
try {
  await app.eval(`Level.set('g'); Lab.set({ s: [['cuso4', 25], ['naoh', 10]] }); return true`);
  // The pour's animation runs for a moment; the picture is of the beaker once it has settled.
  await app.eval('await new Promise((r) => setTimeout(r, 3000)); return true');
  const pdf = await app.eval(`return await KxDesktop.makePdf({ dialog: false, open: false, path: '~/shot.pdf' })`);
  execFileSync('pdftoppm', [
    '-f',
    '1',
    '-l',
    '1',
    '-r',
    '60',
    '-jpeg',
    '-jpegopt',
    'quality=70',
    '-singlefile',
    pdf,
    OUT,
  ]);
  console.log('wrote ' + OUT + '.jpg');
} finally {
  await app.quit();
}
