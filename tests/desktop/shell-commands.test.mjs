// The page's commands in the real application: the dispatcher's name match, argument and origin
// failures, open_page and its windows, and the task commands answering at once.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { startApp } from './lib/app.mjs';

describe('page commands in the running application', () => {
  let app;
  before(async () => {
    app = await startApp();
  });
  after(() => app?.quit());

  const openerUrls = async () => (await app.records()).opener.filter((e) => e.kind === 'url').map((e) => e.target);
  const labels = async () => (await app.windows()).map((w) => w.label);

  test('names that are not commands are rejected with the not-found text', async () => {
    for (const name of ['Open_page', 'open_pages', 'print']) {
      const r = await app.invoke(name, { url: 'https://example.com/' });
      assert.deepEqual(r, { ok: false, error: `command ${name} not found` });
    }
    assert.deepEqual(await openerUrls(), []);
    assert.deepEqual(await labels(), ['main']);
  });

  test('open_page argument errors come before anything else', async () => {
    assert.deepEqual(await app.invoke('open_page', {}), {
      ok: false,
      error: 'invalid args `url` for command `open_page`: command open_page missing required key url',
    });
    const typed = await app.invoke('open_page', { url: 5 });
    assert.equal(typed.ok, false);
    assert.match(typed.error, /^invalid args `url` for command `open_page`: .*string/);
    assert.deepEqual(await labels(), ['main']);
  });

  test('application pages open as page-0 then page-1 at 1100 x 820', async () => {
    const url = 'vintrelle://localhost/help.html';
    assert.deepEqual(await app.invoke('open_page', { url }), { ok: true, value: null });
    assert.deepEqual(await app.invoke('open_page', { url: url + '#again' }), { ok: true, value: null });
    const windows = await app.windows();
    assert.deepEqual(
      windows.map((w) => w.label),
      ['main', 'page-0', 'page-1'],
    );
    await app.waitForLoad('page-0', url);
    await app.waitForLoad('page-1', url + '#again');
    assert.deepEqual(await app.eval('return [innerWidth, innerHeight]', 'page-0'), [1100, 820]);
    assert.deepEqual(await openerUrls(), []);
  });

  test('outside addresses go to the system browser or mail program, other schemes nowhere', async () => {
    const cases = [
      ['https://example.com/a?b=1', 'https://example.com/a?b=1'],
      ['HTTPS://Example.COM/Up', 'https://example.com/Up'],
      ['mailto:teacher@example.com', 'mailto:teacher@example.com'],
      ['ftp://example.com/file', null],
    ];
    const before = await labels();
    for (const [url, handed] of cases) {
      const count = (await openerUrls()).length;
      assert.deepEqual(await app.invoke('open_page', { url }), { ok: true, value: null }, url);
      const urls = await openerUrls();
      if (handed) assert.deepEqual(urls.slice(count), [handed], url);
      else assert.equal(urls.length, count, url);
    }
    assert.deepEqual(await labels(), before);
  });

  test('a relative address fails with the parser text', async () => {
    assert.deepEqual(await app.invoke('open_page', { url: 'help.html' }), {
      ok: false,
      error: 'relative URL without a base',
    });
  });

  test('the six task commands called at once all answer', async () => {
    const answers = await app.eval(`
      const call = (c, a) => window.__KX_IPC__.invoke(c, a).then((v) => ['ok', c, v], (e) => ['err', c, e.message]);
      return await Promise.all([
        call('open_file', { extensions: ['pexa'] }),
        call('save_file', new TextEncoder().encode('{}')),
        call('pdf_page', { name: 'x', path: null, dialog: false, open: false }),
        call('update_check', { auto: false }),
        call('update_install', {}),
        call('mcp_configure', { enabled: false, port: 8770 }),
      ]);
    `);
    assert.equal(answers.length, 6);
    for (const [kind, command, value] of answers) {
      if (command === 'mcp_configure') {
        assert.equal(kind, 'ok', JSON.stringify(value));
        assert.deepEqual(Object.keys(value), ['enabled', 'error', 'exe', 'key', 'listening', 'name', 'port']);
        assert.equal(value.listening, false);
      } else if (command === 'update_check') {
        assert.deepEqual([kind, value], ['err', 'no update address is configured']);
      } else if (command === 'update_install') {
        assert.deepEqual([kind, value], ['err', 'no update to install: check first']);
      } else if (command === 'open_file' || command === 'save_file') {
        // No scripted answer: the dialog is cancelled.
        assert.deepEqual([kind, value], ['ok', command === 'open_file' ? null : false], command);
      } else {
        // No Documents folder is named in the test's home: the PDF goes to the home folder's own.
        assert.deepEqual([command, kind, value], ['pdf_page', 'ok', join(app.home, 'home', 'Vintrelle', 'x.pdf')]);
      }
    }
  });

  test('print_page returns null while its dialog is still open, without the page print function', async () => {
    const r = await app.eval(`
      window.__pagePrints = 0;
      window.print = () => { window.__pagePrints += 1; };
      return await window.__KX_IPC__.invoke('print_page', {});
    `);
    assert.equal(r, null);
    // The shell's work for the call is queued on its loop before the answer; this script is
    // queued after it, so a page print asked by the shell would have run by now.
    assert.equal(await app.eval('return window.__pagePrints'), 0);
    // A second call asks again and answers again; the open dialog's loop keeps the page answering.
    assert.equal(await app.invoke('print_page').then((x) => x.value), null);
    assert.equal(await app.eval('return window.__pagePrints'), 0);
  });
});
