// The application as a whole: start-up, the page served from the asset store, the command
// channel, the navigation policy and the mode switch, with real web views on the display.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { APP, PAGE_URL, ROOT, isolatedEnv, makeHome, startApp, waitFor } from './lib/app.mjs';

const CSP = [
  "default-src 'self'",
  "script-src 'self' 'unsafe-inline' 'unsafe-eval' 'wasm-unsafe-eval' blob:",
  "style-src 'self' 'unsafe-inline' https://fonts.googleapis.com",
  "font-src 'self' data: https://fonts.gstatic.com",
  "img-src 'self' data: blob:",
  "media-src 'self' blob: data:",
  "connect-src 'self' ipc: http://ipc.localhost data: blob:",
  "worker-src 'self' blob:",
  "object-src 'none'",
  "base-uri 'self'",
].join('; ');

test('the main window shows the page from the asset store, with the content security policy on HTML only', async (t) => {
  const app = await startApp();
  t.after(() => app.quit());
  assert.deepEqual(
    (await app.windows()).map(({ label, url, title }) => ({ label, url, title })),
    [{ label: 'main', url: PAGE_URL, title: 'Vintrelle' }],
  );
  assert.deepEqual(await app.eval('return [innerWidth, innerHeight]'), [1280, 840]);
  const page = await app.eval(`const r = await fetch('/index.html');
    return { status: r.status, csp: r.headers.get('content-security-policy'), type: r.headers.get('content-type'), text: await r.text() }`);
  assert.equal(page.status, 200);
  assert.equal(page.csp, CSP);
  assert.match(page.type, /^text\/html/);
  assert.equal(page.text, readFileSync(join(ROOT, 'dist', 'index.html'), 'utf8'));
  const script = await app.eval(`const r = await fetch('/kx-app.js');
    return { status: r.status, csp: r.headers.get('content-security-policy'), type: r.headers.get('content-type') }`);
  assert.deepEqual(script, { status: 200, csp: null, type: 'text/javascript; charset=utf-8' });
  // The page's own query parameters and fragments are no part of the key.
  assert.equal(await app.eval(`return (await fetch('/index.html?look=notebook&xmas=1#/g')).status`), 200);
  // Keys are exact: another letter case or an unknown path is not found.
  assert.deepEqual(
    await app.eval(
      `return Promise.all(['/INDEX.html', '/index.htm', '/nothing'].map(async (p) => (await fetch(p)).status))`,
    ),
    [404, 404, 404],
  );
});

test('a page call of a name that no command has is rejected with the not-found text', async (t) => {
  const app = await startApp();
  t.after(() => app.quit());
  for (const name of ['nope', 'Open_page', 'open_pages', 'print']) {
    assert.deepEqual(await app.invoke(name, {}), { ok: false, error: `command ${name} not found` }, name);
  }
});

test('links to outside pages go to the opener and the window stays where it is', async (t) => {
  const app = await startApp();
  t.after(() => app.quit());
  const targets = [
    'https://example.org/a?b=1',
    'mailto:someone@example.org',
    'http://example.com/',
    'ftp://example.org/f',
    'file:///etc/hostname',
  ];
  for (const href of targets) {
    await app.eval(`const a = document.createElement('a'); a.href = ${JSON.stringify(href)}; a.textContent = 'x';
      document.body.append(a); a.click(); a.remove(); return true`);
  }
  // The last navigation asked for is handled before this script runs (one loop, in order).
  await app.eval(`location.href = 'https://example.net/by-script'; return true`);
  const expected = [
    'https://example.org/a?b=1',
    'mailto:someone@example.org',
    'http://example.com/',
    'https://example.net/by-script',
  ];
  const opened = await waitFor(
    async () => {
      const { opener } = await app.records();
      return opener.length >= expected.length && opener;
    },
    { what: 'the opener to be asked' },
  );
  assert.deepEqual(
    opened,
    expected.map((target) => ({ kind: 'url', target })),
  );
  assert.equal(await app.eval('return location.href'), PAGE_URL);
  assert.deepEqual(
    (await app.windows()).map((w) => w.url),
    [PAGE_URL],
  );
});

test('a data: or blob: address opens no window of the shell, so no such page reaches the channel', async (t) => {
  const app = await startApp();
  t.after(() => app.quit());
  // Any page can make such an address with any content: it is never the application's own.
  for (const url of [
    'data:text/html,<p>data page</p>',
    'blob:vintrelle://localhost/1b4e28ba-2fa1-11d2-883f-0016d3cca427',
  ]) {
    assert.deepEqual(await app.invoke('open_page', { url }), { ok: true, value: null });
  }
  assert.deepEqual(
    (await app.windows()).map((w) => w.label),
    ['main'],
  );
  assert.deepEqual((await app.records()).opener, []);
});

test('two starts are two independent processes with a window each', async (t) => {
  const first = await startApp();
  t.after(() => first.quit());
  const second = await startApp();
  t.after(() => second.quit());
  assert.notEqual(first.pid, second.pid);
  assert.deepEqual(
    (await second.windows()).map((w) => w.label),
    ['main'],
  );
  await first.quit();
  assert.equal(first.exitCode, 0);
  assert.equal(await second.eval('return location.href'), PAGE_URL);
});

test('closing the last window ends the process with code 0', async (t) => {
  const app = await startApp();
  t.after(() => app.quit());
  await app.request({ op: 'close', window: 'main' });
  assert.equal(await app.exited, 0);
});

function runExecutable(args, input = '') {
  const home = makeHome();
  return new Promise((resolve) => {
    const child = spawn(APP, args, { env: isolatedEnv(home), stdio: ['pipe', 'pipe', 'pipe'] });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
    });
    child.stdin.end(input);
    const timer = setTimeout(() => child.kill('SIGKILL'), 10000);
    child.on('exit', (code, signal) => {
      clearTimeout(timer);
      resolve({ code, signal, out });
    });
  });
}

test('--mcp-bridge anywhere among the arguments runs the bridge, which ends with code 0 when its input ends', async () => {
  const home = makeHome();
  const file = join(home, 'lab.pexa');
  writeFileSync(file, '{}');
  for (const args of [['--mcp-bridge'], [file, '--mcp-bridge'], ['--mcp-bridge', '--MCP-BRIDGE', 'x']]) {
    const { code, out } = await runExecutable(args);
    assert.equal(code, 0, args.join(' '));
    assert.equal(out, '', args.join(' '));
  }
});

test('--MCP-BRIDGE in capitals starts the desktop application', async (t) => {
  const app = await startApp({ args: ['--MCP-BRIDGE'] });
  t.after(() => app.quit());
  assert.deepEqual(
    (await app.windows()).map((w) => w.label),
    ['main'],
  );
});

test('raw bytes from the page reach the shell as a bytes payload, not as keyed arguments', async (t) => {
  const app = await startApp();
  t.after(() => app.quit());
  const answer = await app.eval(`try {
      await window.__KX_IPC__.invoke('open_page', new TextEncoder().encode('{"url":"x"}'), { headers: { 'X-File-Name': 'a.pexa' } });
      return 'resolved';
    } catch (e) { return e.message; }`);
  assert.equal(
    answer,
    'invalid args `url` for command `open_page`: command open_page expected a value for key url but the IPC call used a bytes payload',
  );
});

test('a window prints its page to an A4 PDF without a dialog', async (t) => {
  const app = await startApp();
  t.after(() => app.quit());
  const url = 'vintrelle://localhost/help.html';
  assert.deepEqual(await app.invoke('open_page', { url }), { ok: true, value: null });
  await app.waitForLoad('page-0', url);
  await app.eval("document.body.innerHTML = '<h1>Silent print</h1>'", 'page-0');
  // A loaded document is not yet a drawn one: the first frame comes a few hundred milliseconds
  // later, and a print started before it can come out as a blank page.
  await app.eval(
    'await document.fonts.ready; await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))',
    'page-0',
  );
  const path = join(app.home, 'page.pdf');
  await app.request({ op: 'print-pdf', window: 'page-0', path });
  // The print operation ends before the file is complete; poppler reads it once it is.
  const info = await waitFor(
    () => {
      try {
        return execFileSync('pdfinfo', [path], { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
      } catch {
        return null;
      }
    },
    { what: 'a complete PDF' },
  );
  assert.match(info, /Page size:\s+595(\.\d+)? x 842(\.\d+)? pts \(A4\)/);
  assert.match(execFileSync('pdftotext', [path, '-']).toString(), /Silent print/);
});
