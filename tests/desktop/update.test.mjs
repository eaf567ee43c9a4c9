// Updates with the real application against an update server on 127.0.0.1 that this test runs,
// with a throwaway minisign key: the offer card, the download with its bar, the installation
// into a copy of the program in a temporary folder and the restart from it, a bad signature, the
// automatic check from another window, and the two texts of a manual check that finds nothing.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import {
  chmodSync,
  copyFileSync,
  mkdtempSync,
  readFileSync,
  readlinkSync,
  rmSync,
  statSync,
  writeFileSync,
} from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PAGE_URL, TEST_APP, startApp, waitFor } from './lib/app.mjs';

const MANIFEST = '/vintrelle/update.json';
let keys;

before(() => {
  keys = mkdtempSync(join(tmpdir(), 'vintrelle-update-keys-'));
  execFileSync('minisign', ['-G', '-W', '-p', join(keys, 'k.pub'), '-s', join(keys, 'k.key')], { stdio: 'ignore' });
});
after(() => rmSync(keys, { recursive: true, force: true }));

const pubkey = () => readFileSync(join(keys, 'k.pub')).toString('base64');

function sign(bytes, comment = 'version:0.1.7') {
  const file = join(keys, `package-${process.hrtime.bigint()}`);
  writeFileSync(file, bytes);
  execFileSync('minisign', ['-S', '-s', join(keys, 'k.key'), '-m', file, '-t', comment], { stdio: 'ignore' });
  return readFileSync(file + '.minisig', 'utf8');
}

// Serves the manifest and the package; `hold()` makes the package answer stop after 60.5 % of its
// bytes until `release()`.
async function updateServer({
  version = '0.1.7',
  notes = 'Νέο ποτήρι\nΔιορθώσεις',
  bytes = Buffer.alloc(0),
  signature = '',
} = {}) {
  const counts = new Map();
  let held = null;
  let releaseHeld = () => {};
  const server = http.createServer((req, res) => {
    counts.set(req.url, (counts.get(req.url) ?? 0) + 1);
    if (req.url === MANIFEST) {
      const entry = { url: `http://127.0.0.1:${server.address().port}/pkg`, signature };
      res.setHeader('Content-Type', 'application/json');
      res.end(
        JSON.stringify({ version, notes, pub_date: '2026-12-01T10:00:00Z', platforms: { 'linux-x86_64': entry } }),
      );
      return;
    }
    if (req.url === '/pkg') {
      res.writeHead(200, { 'Content-Length': bytes.length, 'Content-Type': 'application/octet-stream' });
      const part = Math.floor(bytes.length * 0.605); // well inside 60 %
      if (!held) return res.end(bytes);
      res.write(bytes.subarray(0, part));
      held.then(() => res.end(bytes.subarray(part)));
      return;
    }
    res.writeHead(404).end();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    endpoint: `http://127.0.0.1:${server.address().port}${MANIFEST}`,
    count: (path) => counts.get(path) ?? 0,
    hold() {
      held = new Promise((resolve) => {
        releaseHeld = resolve;
      });
    },
    release: () => releaseHeld(),
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(resolve);
      }),
  };
}

// A copy of the test program in a folder of its own, as an installed program would stand.
function installCopy(t) {
  const dir = mkdtempSync(join(tmpdir(), 'vintrelle-installed-'));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  const file = join(dir, 'vintrelle-test');
  copyFileSync(TEST_APP, file);
  chmodSync(file, 0o755);
  return file;
}

const cardText = (app) =>
  app.eval(`const c = document.querySelector('.kxu');
  return c && [...c.children].map((e) => e.tagName === 'DIV' ? [...e.querySelectorAll('button')].map((b) => b.textContent) : e.textContent)`);

test('Ενημέρωση downloads with the bar moving, replaces the installed copy and the program restarts from it', async (t) => {
  const installed = installCopy(t);
  // The package is the program itself with a few bytes more, so that the new copy is told apart.
  const bytes = Buffer.concat([readFileSync(TEST_APP), Buffer.from('\nthe new release\n')]);
  const server = await updateServer({ bytes, signature: sign(bytes) });
  t.after(() => server.close());
  const app = await startApp({
    executable: installed,
    env: { VINTRELLE_TEST_UPDATE_ENDPOINT: server.endpoint, VINTRELLE_TEST_UPDATE_PUBKEY: pubkey() },
  });
  t.after(() => app.quit());

  await app.menu('update');
  await waitFor(() => cardText(app).then((c) => c && c[0] === 'Νέα έκδοση 0.1.7'), { what: 'the offer card' });
  assert.deepEqual(await cardText(app), [
    'Νέα έκδοση 0.1.7',
    'Υπάρχει νεότερη έκδοση του Vintrelle (έχετε την 0.1.6). Με την ενημέρωση η εφαρμογή κλείνει και ξανανοίγει: αποθηκεύστε πρώτα ό,τι δουλεύετε.',
    'Νέο ποτήρι\nΔιορθώσεις',
    ['Αργότερα', 'Ενημέρωση'],
  ]);

  server.hold();
  await app.eval(`const show = window.__kxDesktop.updateProgress;
    window.__widths = [];
    window.__kxDesktop.updateProgress = (got, total) => { show(got, total); window.__widths.push(document.querySelector('.kxu-bar > i').style.width); };
    document.querySelector('.kxu button.kxu-ok').click();
    return true`);
  await waitFor(
    () => app.eval(`return document.querySelector('.kxu p').textContent`).then((s) => s === 'Κατεβαίνει… 60%'),
    { what: '60 % of the download' },
  );
  const widths = (await app.eval('return window.__widths')).map((w) => parseInt(w, 10));
  // Each whole percentage once, in order: the bar moved with the download.
  assert.deepEqual(
    widths,
    Array.from({ length: 61 }, (_, i) => i),
  );
  assert.equal(server.count('/pkg'), 1);
  assert.deepEqual(readFileSync(installed), readFileSync(TEST_APP), 'untouched while downloading');

  server.release();
  await app.reconnected();
  // The same process now runs the new file, which stands where the old one stood, with its mode.
  assert.equal(readlinkSync(`/proc/${app.pid}/exe`), installed);
  assert.ok(readFileSync(installed).equals(bytes));
  assert.equal(statSync(installed).mode & 0o777, 0o755);
  assert.equal(app.exitCode, undefined);
  assert.equal(await app.eval('return location.href'), PAGE_URL);
});

test('a bad signature is refused with its reason, the card offers the download page, the copy stays as it was', async (t) => {
  const installed = installCopy(t);
  const bytes = Buffer.from('not the program that was signed');
  const server = await updateServer({ bytes, signature: sign(Buffer.from('another package')) });
  t.after(() => server.close());
  const app = await startApp({
    executable: installed,
    env: { VINTRELLE_TEST_UPDATE_ENDPOINT: server.endpoint, VINTRELLE_TEST_UPDATE_PUBKEY: pubkey() },
  });
  t.after(() => app.quit());

  await app.menu('update');
  await waitFor(() => cardText(app).then((c) => c && c[0] === 'Νέα έκδοση 0.1.7'), { what: 'the offer card' });
  await app.eval(`document.querySelector('.kxu button.kxu-ok').click(); return true`);
  await waitFor(() => cardText(app).then((c) => c && c[0] === 'Η ενημέρωση δεν έγινε'), { what: 'the failure card' });
  assert.deepEqual(await cardText(app), [
    'Η ενημέρωση δεν έγινε',
    "the update was not installed: the package's signature does not verify",
    'Μπορείτε να κατεβάσετε τη νέα έκδοση από το downloads.qendo.gr/vintrelle.',
    ['Κλείσιμο', 'Σελίδα λήψης'],
  ]);
  assert.equal(await app.eval(`return document.querySelector('.kxu .bad').textContent.length > 0`), true);
  assert.ok(readFileSync(installed).equals(readFileSync(TEST_APP)), 'the installed copy is byte for byte unchanged');

  await app.eval(`document.querySelector('.kxu button.kxu-ok').click(); return true`);
  await waitFor(async () => (await app.records()).opener.length > 0, { what: 'the download page' });
  assert.deepEqual((await app.records()).opener, [{ kind: 'url', target: 'https://downloads.qendo.gr/vintrelle' }]);
  assert.equal(await app.eval(`return document.querySelector('.kxu')`), null);
  // The failed installation took the update: a second one needs a new check.
  assert.deepEqual(await app.invoke('update_install'), { ok: false, error: 'no update to install: check first' });
});

test('only the main window checks by itself; a manual check says there is nothing new, or that the server is down', async (t) => {
  const server = await updateServer({ version: '0.1.6' });
  let closed = false;
  t.after(() => closed || server.close());
  const app = await startApp({
    env: { VINTRELLE_TEST_UPDATE_ENDPOINT: server.endpoint, VINTRELLE_TEST_UPDATE_PUBKEY: pubkey() },
  });
  t.after(() => app.quit());

  // The main window's own check, 5 s after its page loaded.
  await waitFor(() => server.count(MANIFEST) === 1, { timeout: 20000, what: "the main window's automatic check" });
  assert.deepEqual(await app.invoke('open_page', { url: PAGE_URL }), { ok: true, value: null });
  await app.waitForLoad('page-0', PAGE_URL);
  assert.deepEqual(await app.invoke('update_check', { auto: true }, 'page-0'), { ok: true, value: null });
  assert.equal(server.count(MANIFEST), 1, 'no request from page-0');

  const lastMessage = () =>
    app.eval(`const p = [...document.querySelectorAll('.kxd p')].at(-1); return p ? p.textContent : null`);
  await app.menu('update');
  await waitFor(() => lastMessage().then((m) => m !== null), { what: 'the answer of the manual check' });
  assert.equal(await lastMessage(), 'Έχετε την τελευταία έκδοση του Vintrelle (0.1.6).');
  assert.equal(server.count(MANIFEST), 2);
  assert.equal(await app.eval('return document.querySelector(".kxu")'), null);

  const port = new URL(server.endpoint).port;
  await server.close();
  closed = true;
  await app.eval(`document.querySelectorAll('.kxd-wrap').forEach((w) => w.remove()); return true`);
  await app.menu('update');
  await waitFor(() => lastMessage().then((m) => m !== null), { what: 'the failure of the manual check' });
  const text = await lastMessage();
  const head = 'Ο έλεγχος για ενημερώσεις δεν έγινε. Είστε συνδεδεμένοι στο internet;\n\n';
  assert.ok(text.startsWith(head + `Failed to connect to 127.0.0.1 port ${port}`), text);
});
