// Experiment documents in the real application: the shell's dialogs and files, the page's document
// handler, the road of a share link that every opened document takes, and documents given on the
// command line.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { startApp, waitFor, makeHome } from './lib/app.mjs';
import { removeHome } from './lib/mcp.mjs';

const STEPS = [
  ['hcl', 25],
  ['naoh', 10],
  ['t', 55],
  ['Zn/Cl/0.1', 5],
  ['ph', 3],
];

// What the bench shows: the grade, the bench, the replayable steps and the text of its log.
const SHOWN = `return { l: Level.id, b: Nav.v, s: Lab.get(), log: document.getElementById('log').textContent }`;
const boxes = (app) => app.eval(`return [...document.querySelectorAll('.kxd p')].map((p) => p.textContent)`);
const closeBoxes = (app) => app.eval(`document.querySelectorAll('.kxd-wrap').forEach((w) => w.remove()); return true`);
const saveDialogs = async (app) => (await app.records()).dialogs.filter((d) => d.dialog === 'save');

describe('documents', () => {
  let app;
  let dir;
  before(async () => {
    app = await startApp();
    dir = join(app.home, 'home');
  });
  after(() => app?.quit());

  test('open_file names its filter as the document rules say', async () => {
    const cases = [
      [['..pexa'], [{ name: 'Πείραμα Vintrelle', extensions: ['pexa'] }]],
      [['pexa', 'json'], [{ name: 'pexa, json', extensions: ['pexa', 'json'] }]],
      [['', '.'], []],
    ];
    for (const [extensions, filters] of cases) {
      const before = (await app.records()).dialogs.length;
      assert.deepEqual(await app.invoke('open_file', { extensions }), { ok: true, value: null });
      const asked = (await app.records()).dialogs.slice(before);
      assert.equal(asked.length, 1);
      assert.equal(asked[0].dialog, 'open');
      assert.equal(asked[0].parent, 'main');
      assert.deepEqual(asked[0].filters, filters, JSON.stringify(extensions));
    }
  });

  test('save_file suggests the decoded header name and its filter, or the slug', async () => {
    const save = (header) =>
      app.eval(`
      const o = ${JSON.stringify(header)} === null ? undefined : { headers: { 'X-File-Name': ${JSON.stringify(header)} } };
      return await window.__KX_IPC__.invoke('save_file', new TextEncoder().encode('{}'), o);`);
    const cases = [
      ['%CE%A0.pexa', 'Π.pexa', [{ name: 'Πείραμα Vintrelle', extensions: ['pexa'] }]],
      ['a.PEXA', 'a.PEXA', [{ name: 'PEXA', extensions: ['PEXA'] }]],
      ['Π.pexa', 'vintrelle', []],
      [null, 'vintrelle', []],
    ];
    for (const [header, name, filters] of cases) {
      const before = (await saveDialogs(app)).length;
      assert.equal(await save(header), false, 'cancelled');
      const asked = (await saveDialogs(app)).slice(before);
      assert.equal(asked.length, 1);
      assert.deepEqual([asked[0].file_name, asked[0].filters, asked[0].folder], [name, filters, null], String(header));
    }
  });

  test('File ▸ Αποθήκευση writes the shown beaker as a document, and File ▸ Άνοιγμα brings it back', async () => {
    await app.eval(`Level.set('l1'); Lab.set({ s: ${JSON.stringify(STEPS)} }); return true`);
    const saved = await app.eval(SHOWN);
    assert.deepEqual([saved.l, saved.b, saved.s], ['l1', 'potiri', { s: STEPS }]);
    const target = join(dir, 'lab.pexa');
    await app.dialogs([{ dialog: 'save', path: target }]);
    await app.menu('save');
    await waitFor(() => existsSync(target) && readFileSync(target).length > 0, { what: 'the saved document' });
    const text = readFileSync(target, 'utf8');
    const data = { app: 'vintrelle', v: 1, l: 'l1', b: 'potiri', s: { s: STEPS } };
    assert.equal(text, JSON.stringify(data, null, 1));
    assert.equal((await saveDialogs(app)).at(-1).file_name, 'Vintrelle Ποτήρι.pexa');

    // Something else on the bench, in another grade; then the document again.
    await app.eval(`Level.set('b'); Lab.set({ s: [['water', 50]] }); return true`);
    await app.dialogs([{ dialog: 'open', path: target }]);
    await app.menu('open');
    const opened = await waitFor(
      async () => {
        const now = await app.eval(SHOWN);
        return now.l === 'l1' && now;
      },
      { what: 'the document to open' },
    );
    assert.deepEqual(opened, saved);
    assert.deepEqual(await boxes(app), []);

    // The same document opened twice opens twice.
    await app.eval(`Lab.set({ s: [['water', 50]] }); return true`);
    await app.dialogs([{ dialog: 'open', path: target }]);
    await app.menu('open');
    await waitFor(async () => JSON.stringify((await app.eval(SHOWN)).s) === JSON.stringify({ s: STEPS }), {
      what: 'the second opening',
    });
    assert.deepEqual(await app.eval(SHOWN), saved);
  });

  test('a battery bench travels in a document as well', async () => {
    await app.eval(
      `Level.set('l3'); location.hash = 'mpataria'; Nav(); ElUI.setG({ a: ['Mg', 0.01], b: ['Ag', 1] }); return true`,
    );
    const target = join(dir, 'cell.pexa');
    await app.dialogs([{ dialog: 'save', path: target }]);
    await app.menu('save');
    await waitFor(() => existsSync(target) && readFileSync(target).length > 0, { what: 'the saved document' });
    assert.deepEqual(JSON.parse(readFileSync(target, 'utf8')), {
      app: 'vintrelle',
      v: 1,
      l: 'l3',
      b: 'mpataria',
      s: { a: ['Mg', 0.01], b: ['Ag', 1] },
    });
    await app.eval(
      `Level.set('g'); location.hash = 'potiri'; Nav(); ElUI.setG({ a: ['Zn', 1], b: ['Cu', 1] }); return true`,
    );
    await app.dialogs([{ dialog: 'open', path: target }]);
    await app.menu('open');
    await waitFor(() => app.eval(`return Level.id === 'l3' && Nav.v === 'mpataria'`), {
      what: 'the battery document to open',
    });
    assert.deepEqual(await app.eval('return ElUI.getG()'), { a: ['Mg', 0.01], b: ['Ag', 1] });
  });

  test('the saved name is cleaned for the file system; a cancelled save shows nothing', async () => {
    const target = join(dir, 'named.pexa');
    await app.dialogs([{ dialog: 'save', path: target }]);
    const before = (await saveDialogs(app)).length;
    await app.eval(`
      KxDesktop.file({ save: () => ({ name: 'x<=2 / y: z?', data: { a: 'β' } }), open: () => {} });
      await __kxDesktop.saveFile();
      return true`);
    await waitFor(() => existsSync(target) && readFileSync(target).length > 0, { what: 'the saved file' });
    assert.equal((await saveDialogs(app))[before].file_name, 'x≤2 ∕ y z.pexa');
    assert.equal(readFileSync(target, 'utf8'), '{\n "a": "β"\n}');

    await app.eval(`await __kxDesktop.saveFile(); return true`);
    assert.equal((await saveDialogs(app)).length, before + 2);
    assert.deepEqual(await boxes(app), []);
    // A bench with nothing to keep says so through the laboratory's own handler: reload it.
    await app.eval('window.__before = 1; location.reload(); return true');
    await waitFor(
      () => app.eval('return !window.__before && document.readyState === "complete" && !!Nav.v').catch(() => false),
      { what: 'the page to load again and be drawn' },
    );
    await app.eval(
      `Level.set('g'); location.hash = 'potiri'; Nav(); Lab.reset(); await __kxDesktop.saveFile(); return true`,
    );
    assert.deepEqual(await boxes(app), ['Δεν υπάρχει κάτι για αποθήκευση σε αυτόν τον πάγκο.']);
    await closeBoxes(app);
    // A bench whose state could not be checked on the way back in is not written out.
    await app.eval(`location.hash = 'solvo'; Nav(); await __kxDesktop.saveFile(); return true`);
    assert.deepEqual(await boxes(app), ['Αυτός ο πάγκος δεν αποθηκεύεται ακόμα σε αρχείο.']);
    assert.equal((await saveDialogs(app)).length, before + 2, 'no dialog for either');
    await closeBoxes(app);
    await app.eval(`location.hash = 'potiri'; Nav(); return true`);
  });

  test("a damaged document and another app's document show their messages and change nothing", async () => {
    await app.eval(`Level.set('g'); Lab.set({ s: [['hcl', 10]] }); return true`);
    const state = await app.eval(SHOWN);
    const evil = '<img src=x onerror="window.__hit=1">.pexa';
    const files = [
      ['bad.pexa', '{"app":"vintrelle",', 'Το «bad.pexa» δεν διαβάζεται: δεν είναι αρχείο .pexa.'],
      [
        'other.pexa',
        JSON.stringify({ app: 'other', v: 1, l: 'g', b: 'potiri', s: { s: [] } }),
        'Το «other.pexa» δεν άνοιξε: Δεν είναι αρχείο πειράματος αυτής της εφαρμογής.',
      ],
      [
        'nobench.pexa',
        JSON.stringify({ app: 'vintrelle', v: 1, l: 'g', s: { s: [] } }),
        'Το «nobench.pexa» δεν άνοιξε: Λείπει ο πάγκος ή η κατάστασή του.',
      ],
      [
        'steps.pexa',
        JSON.stringify({
          app: 'vintrelle',
          v: 1,
          l: 'g',
          b: 'potiri',
          s: {
            s: [
              ['hcl', 5],
              ['hcl', -1],
            ],
          },
        }),
        'Το «steps.pexa» δεν άνοιξε: Το βήμα 2 του ποτηριού δεν είναι σωστό.',
      ],
      [
        evil,
        JSON.stringify({ app: 'vintrelle', v: 1, l: '<b>g</b>', b: 'potiri', s: { s: [] } }),
        'Το «' + evil + '» δεν άνοιξε: Η τάξη του δεν υπάρχει.',
      ],
    ];
    for (const [name, text, shown] of files) {
      writeFileSync(join(dir, name), text);
      await app.dialogs([{ dialog: 'open', path: join(dir, name) }]);
      await app.menu('open');
      const seen = await waitFor(
        async () => {
          const b = await boxes(app);
          return b.length && b;
        },
        { what: 'the message for ' + name },
      );
      assert.deepEqual(seen, [shown]);
      assert.deepEqual(await app.eval(SHOWN), state, name);
      assert.deepEqual(
        await app.eval('return [window.__hit ?? null, document.querySelectorAll("img[src=x]").length]'),
        [null, 0],
      );
      await closeBoxes(app);
    }
  });

  test('a share link opens in place; a damaged one says why and leaves the bench', async () => {
    await app.eval(`Level.set('g'); Lab.set({ s: [['hcl', 10]] }); return true`);
    const packed = await app.eval(`return await Share.pack({ v: 1, l: 'l3', b: 'potiri', s: { s: [['naoh', 20]] } })`);
    await app.eval(`location.hash = 's=' + ${JSON.stringify(packed)}; return true`);
    await waitFor(() => app.eval(`return Level.id === 'l3' && location.hash === '#potiri'`), {
      what: 'the link to open',
    });
    assert.deepEqual((await app.eval(SHOWN)).s, { s: [['naoh', 20]] });
    const depth = await app.eval('return history.length');

    await app.eval(`location.hash = 's=j.eyJ2IjoxfQ'; return true`);
    await waitFor(() => app.eval(`return !document.getElementById('shM').hidden`), { what: 'the failure in place' });
    assert.deepEqual(
      await app.eval(`return [document.getElementById('shM').textContent, location.hash, Level.id, Nav.v]`),
      ['Η τάξη του δεν υπάρχει.', '#potiri', 'l3', 'potiri'],
    );
    assert.deepEqual((await app.eval(SHOWN)).s, { s: [['naoh', 20]] });
    assert.equal(await app.eval('return history.length'), depth + 1, 'the failed link is the one new entry');
  });
});

test('a document given on the command line opens once the page is drawn', async (t) => {
  const home = makeHome();
  let app;
  t.after(async () => {
    await app?.quit();
    removeHome(home);
  });
  const path = join(home, 'home', 'lab.pexa');
  mkdirSync(join(home, 'home'), { recursive: true });
  writeFileSync(path, JSON.stringify({ app: 'vintrelle', v: 1, l: 'l2', b: 'potiri', s: { s: STEPS } }, null, 1));

  // The same document opened by hand gives what the command line must show.
  const first = await startApp({ home });
  await first.dialogs([{ dialog: 'open', path }]);
  await first.menu('open');
  const expected = await waitFor(
    async () => {
      const s = await first.eval(SHOWN);
      return s.l === 'l2' && s;
    },
    { what: 'the document by hand' },
  );
  await first.quit();

  // The opened document puts its bench in the fragment, so the page's address is not waited for.
  app = await startApp({ home, args: [path], waitLoad: false });
  const shown = await waitFor(
    async () => {
      const s = await app.eval(SHOWN);
      return s.l === 'l2' && s.s && s;
    },
    { what: 'the document from the command line', timeout: 30000 },
  );
  assert.equal(await app.eval('return location.href'), 'vintrelle://localhost/index.html#potiri');
  assert.deepEqual(shown, expected);
  assert.deepEqual(await boxes(app), []);
  assert.deepEqual(await app.invoke('opened_files'), { ok: true, value: [] });
});
