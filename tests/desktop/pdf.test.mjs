// PDF export in the real application: the menu's export to a chosen file, the page's makePdf with
// given and default paths, the print view it prints, and the one pending request at a time. The
// written files are read back with poppler.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startApp, waitFor, makeHome } from './lib/app.mjs';
import { removeHome } from './lib/mcp.mjs';

const pdfinfo = (path) => execFileSync('pdfinfo', [path]).toString();
const pdftext = (path) => execFileSync('pdftotext', [path, '-']).toString();
const makePdf = (app, args) =>
  app.eval(`
  try { return { ok: true, value: await KxDesktop.makePdf(${JSON.stringify(args)}) }; }
  catch (e) { return { ok: false, error: e.message }; }`);

// Texts of the page's own controls, which the print view leaves out.
const CONTROLS = [
  'Ρίξε στο ποτήρι',
  'Αναίρεση',
  'Άδειασμα',
  'Θέρμανση',
  'Αρχική',
  'Β΄ Γυμνασίου',
  'Οξέα, βάσεις',
  'Προχοΐδα',
];

describe('PDF export', () => {
  let app;
  let home;
  let docs;
  before(async () => {
    home = makeHome();
    // The Documents folder as the system names it, under a Greek name of its own.
    docs = join(home, 'home', 'Έγγραφα');
    mkdirSync(docs, { recursive: true });
    writeFileSync(join(home, 'config', 'user-dirs.dirs'), 'XDG_DOCUMENTS_DIR="$HOME/Έγγραφα"\n');
    app = await startApp({ home });
    await app.eval(`Level.set('g'); Lab.set({ s: [['cuso4', 25], ['naoh', 10]] }); return true`);
  });
  after(async () => {
    await app?.quit();
    removeHome(home);
  });

  test("File ▸ Εξαγωγή σε PDF writes the shown bench, without the page's controls, to the chosen A4 file", async () => {
    const target = join(home, 'home', 'chosen.pdf');
    await app.dialogs([{ dialog: 'save', path: target }]);
    // What the print sees: the beaker's canvas stands in the print view as a picture of itself.
    await app.eval(`window.__seen = null;
      addEventListener('beforeprint', () => {
        const still = document.querySelector('#v-potiri img.kx-pdf-still');
        window.__seen = [!!still && still.src.startsWith('data:image/png'), document.querySelectorAll('canvas.kx-pdf-live').length];
      }, { once: true });
      return true`);
    await app.menu('pdf');
    await waitFor(
      () => app.eval('return !!document.getElementById("kxPdfHead")').then((x) => !x && existsSync(target)),
      { what: 'the PDF', timeout: 30000 },
    );
    const asked = (await app.records()).dialogs.filter((d) => d.dialog === 'save').at(-1);
    assert.deepEqual(
      [asked.file_name, asked.filters, asked.parent, asked.folder],
      ['Vintrelle, Ποτήρι.pdf', [{ name: 'PDF', extensions: ['pdf'] }], 'main', docs],
    );
    assert.match(pdfinfo(target), /Page size:\s+595(\.\d+)? x 842(\.\d+)? pts/);
    const text = pdftext(target);
    assert.match(text, /Vintrelle · Ποτήρι/);
    assert.match(text, /Γ΄ Γυμνασίου · \d{1,2}\/\d{1,2}\/\d{2} · vintrelle\.qendo\.com/);
    assert.match(text, /Cu\(OH\)₂/, 'the beaker and its log are printed');
    for (const control of CONTROLS) assert.ok(!text.includes(control), 'the PDF shows ' + control);
    assert.deepEqual(await app.eval('return window.__seen'), [true, 1]);
    assert.match(
      execFileSync('pdfimages', ['-list', target]).toString(),
      /\n\s*1\s+0\s+image/,
      'the beaker is printed as a picture',
    );
    // After the print the page is as it was.
    assert.deepEqual(
      await app.eval(
        `return [document.title, document.documentElement.classList.contains('kx-pdf'), document.querySelectorAll('.kxd, .kx-pdf-still, .kx-pdf-live').length]`,
      ),
      ['Vintrelle: εργαστήριο χημείας', false, 0],
    );
  });

  test('makePdf follows the name and path rules of the shell', async () => {
    const h = join(home, 'home');
    const cases = [
      [{ path: '~/x/y.PDF' }, { ok: true, value: join(h, 'x', 'y.PDF') }],
      [{ name: '   ' }, { ok: true, value: join(docs, 'Vintrelle', 'Vintrelle.pdf') }],
      [{ name: 'a/b:c' }, { ok: true, value: join(docs, 'Vintrelle', 'a-b-c.pdf') }],
      [{}, { ok: true, value: join(docs, 'Vintrelle', 'Vintrelle, Ποτήρι.pdf') }],
      [{ path: h }, { ok: false, error: 'PDFs can only be written inside the home folder' }],
      [{ path: '/tmp/elsewhere.pdf' }, { ok: false, error: 'PDFs can only be written inside the home folder' }],
      [{ path: '~/a/../b.pdf' }, { ok: false, error: 'the path must be absolute (or start with ~/), without ..' }],
      [{ path: '~/a.txt' }, { ok: false, error: 'the path must end in .pdf' }],
    ];
    for (const [args, expected] of cases) {
      const got = await makePdf(app, { dialog: false, open: false, path: null, ...args });
      assert.deepEqual(got, expected, JSON.stringify(args));
      if (got.ok) assert.match(pdfinfo(got.value), /Page size:\s+595(\.\d+)? x 842(\.\d+)? pts/);
    }
    assert.ok(!existsSync(join(h, 'a.txt')) && !existsSync(join(h, 'b.pdf')));
    assert.deepEqual(
      (await app.records()).opener.filter((e) => e.kind === 'path'),
      [],
    );
  });

  test('a second export while one is pending is refused at once, and the first still writes', async () => {
    const target = join(home, 'home', 'first.pdf');
    const [first, second] = await app.eval(`
      const call = (a) => KxDesktop.makePdf(a).then((v) => ({ ok: true, value: v }), (e) => ({ ok: false, error: e.message }));
      const one = call({ dialog: false, open: true, path: ${JSON.stringify(target)} });
      const two = await call({ dialog: false, open: false, path: null });
      return [await one, two];`);
    assert.deepEqual(second, { ok: false, error: 'Ετοιμάζεται ήδη ένα PDF.' });
    assert.deepEqual(first, { ok: true, value: target });
    assert.deepEqual(
      (await app.records()).opener.filter((e) => e.kind === 'path').map((e) => e.target),
      [target],
    );
    // The slot is free again.
    assert.equal((await makePdf(app, { dialog: false, open: false, path: '~/again.pdf' })).ok, true);
  });

  test('a cancelled export dialog shows nothing; a bench that is not shown has nothing to print', async () => {
    const saves = async () => (await app.records()).dialogs.filter((d) => d.dialog === 'save').length;
    const before = await saves();
    await app.menu('pdf');
    await waitFor(async () => (await saves()) === before + 1, { what: 'the dialog' });
    // The print view leaves when the shell has answered; a failure would be shown right after.
    await waitFor(() => app.eval('return !document.getElementById("kxPdfHead")'), { what: 'the answer' });
    assert.equal(await app.eval('return document.querySelectorAll(".kxd").length'), 0);
    const refused = await app.eval(`
      document.querySelectorAll('main [id^="v-"]').forEach((v) => { v.hidden = true; });
      try { await KxDesktop.makePdf({ dialog: false, open: false, path: null }); return 'written'; }
      catch (e) { return e.message; } finally { Nav(); }`);
    assert.equal(refused, 'Δεν φαίνεται κάποιος πάγκος για PDF.');
  });
});
