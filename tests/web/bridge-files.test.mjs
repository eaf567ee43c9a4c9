// The desktop bridge's document and PDF flows in chromium, behind a stand-in for the shell's channel
// whose answers the test chooses: reading a document into the handler, the file inputs, the save
// name, and the pending PDF request with its print events and its time limit on the page's clock.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start } from './lib/browser.mjs';

let env;
before(async () => {
  env = await start();
});
after(async () => {
  await env?.close();
});

// answers: command -> result, or { fail: text }; every call is kept in window.__calls.
function channel(answers) {
  window.__calls = [];
  window.__KX_IPC__ = {
    invoke(cmd, args, options) {
      const bytes = args instanceof Uint8Array ? new TextDecoder().decode(args) : null;
      window.__calls.push({ cmd, args: bytes ?? args, options });
      const a = answers[cmd];
      if (a && a.fail) return Promise.reject(new Error(a.fail));
      return Promise.resolve(a === undefined ? null : a);
    },
  };
}

async function inShell(answers, fn, { clock = false } = {}) {
  const ctx = await env.browser.newContext();
  try {
    await ctx.addInitScript(channel, answers);
    const page = await ctx.newPage();
    if (clock) await page.clock.install();
    await page.goto(env.server.url);
    await page.waitForFunction(() => window.Nav?.v && window.__calls.some((c) => c.cmd === 'opened_files'));
    return await fn(page);
  } finally {
    await ctx.close();
  }
}

const boxes = (page) => page.$$eval('.kxd p', (ps) => ps.map((p) => p.textContent));

test('documents waiting on the command line reach the handler, or say why not', () =>
  inShell(
    {
      opened_files: [
        ['a.pexa', '{"x":1}', ''],
        ['/tmp/b.pexa', '', 'No such file or directory'],
        ['c.pexa', 'not json', ''],
      ],
    },
    async (page) => {
      // The laboratory's handler took them at load; a handler registered later asks again (this stand-in
      // answers the same list every time) and is handed the one document that parses.
      assert.deepEqual(await boxes(page), [
        'Το «/tmp/b.pexa» δεν διαβάστηκε: No such file or directory',
        'Το «c.pexa» δεν διαβάζεται: δεν είναι αρχείο .pexa.',
        'Το «a.pexa» δεν άνοιξε: Δεν είναι αρχείο πειράματος αυτής της εφαρμογής.',
      ]);
      const opened = await page.evaluate(async () => {
        const seen = [];
        await KxDesktop.file({
          open: (data, name) => {
            seen.push([name, data]);
          },
        });
        await new Promise((r) => setTimeout(r, 0));
        return seen;
      });
      assert.deepEqual(opened, [['a.pexa', { x: 1 }]]);
    },
  ));

test('a file input for JSON opens through the shell and gets the picked file', () =>
  inShell(
    {
      open_file: ['Τρίγωνο.pexa', '{"t":"β"}'],
    },
    async (page) => {
      const got = await page.evaluate(async () => {
        const input = Object.assign(document.createElement('input'), { type: 'file', accept: '.JSON' });
        document.body.append(input);
        const changed = new Promise((r) =>
          input.addEventListener('change', async () =>
            r([input.files[0].name, input.files[0].type, await input.files[0].text()]),
          ),
        );
        input.click();
        return changed;
      });
      assert.deepEqual(got, ['Τρίγωνο.pexa', 'application/json', '{"t":"β"}']);
      assert.deepEqual(
        (await page.evaluate(() => window.__calls)).filter((c) => c.cmd === 'open_file').map((c) => c.args),
        [{ extensions: ['pexa'] }],
      );
    },
  ));

test('saving cleans the name, writes the JSON with a one-space indent, and says why it failed', () =>
  inShell(
    {
      save_file: { fail: 'disk full' },
    },
    async (page) => {
      await page.evaluate(async () => {
        KxDesktop.file({
          save: () => ({ name: ' a<b>c*d\\e|f#g\nh "i" <=1 >=2 ' + 'ω'.repeat(90), data: { v: 1, s: ['β'] } }),
        });
        await __kxDesktop.saveFile();
      });
      const call = (await page.evaluate(() => window.__calls)).find((c) => c.cmd === 'save_file');
      const name = 'a＜b＞c·d e f g h i ≤1 ≥2 ' + 'ω'.repeat(56);
      assert.equal(Array.from(name).length, 80);
      assert.equal(decodeURIComponent(call.options.headers['X-File-Name']), name + '.pexa');
      assert.equal(call.args, '{\n "v": 1,\n "s": [\n  "β"\n ]\n}');
      assert.deepEqual(await boxes(page), ['Η αποθήκευση δεν έγινε: disk full']);
    },
  ));

test('a PDF request is printed to pdf_page between beforeprint and afterprint, then settles', () =>
  inShell(
    {
      pdf_page: '/home/u/Έγγραφα/Vintrelle/x.pdf',
    },
    async (page) => {
      const got = await page.evaluate(async () => {
        const seen = [];
        addEventListener('beforeprint', () => seen.push('before'));
        addEventListener('afterprint', () =>
          seen.push('after:' + window.__calls.filter((c) => c.cmd === 'pdf_page').length),
        );
        document.title = 'Άσκηση: x<=2 / y?';
        const path = await KxDesktop.makePdf({ dialog: false, open: true, path: '~/x.pdf' });
        seen.push(path);
        return { seen, args: window.__calls.find((c) => c.cmd === 'pdf_page').args, title: document.title };
      });
      assert.deepEqual(got.seen, ['before', 'after:1', '/home/u/Έγγραφα/Vintrelle/x.pdf']);
      // The print handler had set the title to the bench's; the name is taken from it.
      assert.deepEqual(got.args, { name: 'Vintrelle, Ποτήρι', path: '~/x.pdf', dialog: false, open: true });
      assert.equal(got.title, 'Άσκηση: x<=2 / y?');
    },
  ));

test('makePdf without a print, with a text, or with a failing print rejects and frees the slot', () =>
  inShell({}, async (page) => {
    const got = await page.evaluate(async () => {
      const tryPdf = () =>
        KxDesktop.makePdf({}).then(
          (v) => ['ok', v],
          (e) => ['err', e.message],
        );
      const out = [];
      KxDesktop.pdf({ print: () => 'Τίποτα εδώ.' });
      out.push(await tryPdf());
      KxDesktop.pdf({
        print: () => {
          throw new Error('χάλασε');
        },
      });
      out.push(await tryPdf());
      KxDesktop.pdf({ print: () => Promise.reject(new Error('αργότερα')) });
      out.push(await tryPdf());
      KxDesktop.pdf(null);
      out.push(await tryPdf());
      return out;
    });
    assert.deepEqual(got, [
      ['err', 'Τίποτα εδώ.'],
      ['err', 'χάλασε'],
      ['err', 'αργότερα'],
      ['err', 'Η εφαρμογή δεν βγάζει ακόμα PDF.'],
    ]);
  }));

test("a print handler that never prints frees the slot after 15 s on the page's clock", () =>
  inShell(
    {},
    async (page) => {
      await page.evaluate(() => {
        KxDesktop.pdf({ print: () => {} });
        window.__first = KxDesktop.makePdf({}).then(
          (v) => ['ok', v],
          (e) => ['err', e.message],
        );
        window.__second = KxDesktop.makePdf({}).then(
          (v) => ['ok', v],
          (e) => ['err', e.message],
        );
      });
      assert.deepEqual(await page.evaluate(() => window.__second), ['err', 'Ετοιμάζεται ήδη ένα PDF.']);
      await page.clock.runFor(14900);
      assert.equal(
        await page.evaluate(() => Promise.race([window.__first, new Promise((r) => setTimeout(r, 0, 'pending'))])),
        'pending',
      );
      await page.clock.runFor(200);
      assert.deepEqual(await page.evaluate(() => window.__first), [
        'err',
        'Δεν υπάρχει κάτι για PDF σε αυτή τη σελίδα.',
      ]);
      assert.deepEqual(await page.evaluate(() => window.__calls.filter((c) => c.cmd === 'pdf_page').length), 0);
    },
    { clock: true },
  ));

test("the menu's export shows a failure in the box and a cancel not at all", async () => {
  await inShell({ pdf_page: { fail: 'the PDF took too long' } }, async (page) => {
    await page.evaluate(() => __kxDesktop.exportPdf());
    assert.deepEqual(await boxes(page), ['Το PDF δεν έγινε: the PDF took too long']);
    const args = (await page.evaluate(() => window.__calls)).find((c) => c.cmd === 'pdf_page').args;
    assert.deepEqual(args, { name: 'Vintrelle, Ποτήρι', path: null, dialog: true, open: false });
  });
  await inShell({ pdf_page: null }, async (page) => {
    await page.evaluate(() => __kxDesktop.exportPdf());
    assert.deepEqual(await boxes(page), []);
  });
});
