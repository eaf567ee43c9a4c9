// The MCP server of the real application: requests over HTTP reach the page in the window "main"
// and come back with the page's answer, or with the not-ready answer when the page has no
// answerer or the window is closed; the settings commands from the page.
import assert from 'node:assert/strict';
import { readFileSync, realpathSync, statSync } from 'node:fs';
import net from 'node:net';
import { join } from 'node:path';
import { test } from 'node:test';
import { TEST_APP, makeHome, startApp, waitFor } from './lib/app.mjs';
import { NOT_READY, freePort, mcpRequest, refused, removeHome, settingsFile, writeSettings } from './lib/mcp.mjs';

const KEY = '4f3c2b1a09f8e7d6c5b4a39281706f5e';

/** One request to the server with this test's key unless another is given. */
const post = (port, body, options = {}) => mcpRequest(port, body, { key: KEY, ...options });

async function startWithServer(t, extra = {}) {
  const home = makeHome();
  const port = await freePort();
  writeSettings(home, { enabled: false, key: KEY, port, ...extra });
  const app = await startApp({ home, env: { KX_MCP: '1' } });
  t.after(async () => {
    await app.quit();
    removeHome(home);
  });
  return { app, home, port };
}

// A stand-in answerer: answers each request with what it saw, after the delay the request asks
// for, through the same command the laboratory's answerer uses.
const STUB_ANSWERER = `
  window.__seen = [];
  window.__kxMCP = (id, body) => {
    const m = JSON.parse(body);
    window.__seen.push(id);
    const answer = 'id' in m ? JSON.stringify({ jsonrpc: '2.0', id: m.id, result: { method: m.method, shell: id } }) : null;
    setTimeout(() => window.__KX_IPC__.invoke('mcp_reply', { id, body: answer }), (m.params && m.params.delay) || 0);
  };
  return true;`;

test('requests reach the page in the window "main" and each answer goes back to its own client', async (t) => {
  const { app, port } = await startWithServer(t);
  await app.eval(STUB_ANSWERER);

  const slow = post(port, JSON.stringify({ jsonrpc: '2.0', id: 'slow', method: 'tools/call', params: { delay: 800 } }));
  // The quick request goes out once the slow one is in the page, so that each has its known place.
  await waitFor(async () => (await app.eval('return window.__seen.length')) === 1, {
    what: 'the slow request in the page',
  });
  const fastDone = [];
  const fast = post(port, JSON.stringify({ jsonrpc: '2.0', id: 7, method: 'ping' })).then((r) => {
    fastDone.push('fast');
    return r;
  });
  const slowDone = slow.then((r) => {
    fastDone.push('slow');
    return r;
  });
  const [a, b] = await Promise.all([slowDone, fast]);

  assert.equal(a.status, 200);
  assert.equal(a.headers['content-type'], 'application/json');
  assert.equal(a.headers.connection, 'close');
  assert.deepEqual(JSON.parse(a.body), { jsonrpc: '2.0', id: 'slow', result: { method: 'tools/call', shell: 1 } });
  assert.deepEqual(JSON.parse(b.body), { jsonrpc: '2.0', id: 7, result: { method: 'ping', shell: 2 } });
  // The quick answer overtook the slow one.
  assert.deepEqual(fastDone, ['fast', 'slow']);

  const note = await post(port, JSON.stringify({ jsonrpc: '2.0', method: 'notifications/initialized' }));
  assert.equal(note.status, 202);
  assert.equal(note.body, '');
  assert.equal(note.headers['content-length'], '0');
  assert.deepEqual(await app.eval('return window.__seen'), [1, 2, 3]);
});

test('a page without an answerer gets the not-ready answer at once, keyed by the request id', async (t) => {
  const { app, port } = await startWithServer(t);
  await app.eval('window.__kxMCP = undefined; return true');
  const started = Date.now();
  const answer = await post(port, JSON.stringify({ jsonrpc: '2.0', id: 7, method: 'tools/list' }));
  assert.equal(answer.status, 200);
  assert.equal(answer.body, JSON.stringify({ error: { code: -32000, message: NOT_READY }, id: 7, jsonrpc: '2.0' }));
  for (const body of [
    { jsonrpc: '2.0', method: 'notifications/initialized' },
    { jsonrpc: '2.0', id: null, method: 'ping' },
  ]) {
    const r = await post(port, JSON.stringify(body));
    assert.deepEqual([r.status, r.body], [202, ''], JSON.stringify(body));
  }
  assert.ok(Date.now() - started < 10000);
});

test('with the window "main" closed, requests get the not-ready answer', async (t) => {
  const { app, port } = await startWithServer(t);
  // The help window keeps the application running once "main" is gone.
  await app.menu('help');
  await waitFor(async () => (await app.windows()).some((w) => w.label === 'help'), { what: 'the help window' });
  await app.request({ op: 'close', window: 'main' });
  await waitFor(async () => !(await app.windows()).some((w) => w.label === 'main'), { what: 'main to close' });

  const answer = await post(port, JSON.stringify({ jsonrpc: '2.0', id: 7, method: 'ping' }));
  assert.equal(answer.status, 200);
  assert.equal(answer.body, JSON.stringify({ error: { code: -32000, message: NOT_READY }, id: 7, jsonrpc: '2.0' }));
  const note = await post(port, JSON.stringify({ jsonrpc: '2.0', method: 'notifications/initialized' }));
  assert.deepEqual([note.status, note.body], [202, '']);
  // The checks before the hand-off still hold.
  const wrong = await post(port, '{}', { key: 'nope' });
  assert.equal(wrong.status, 401);
  const get = await post(port, '', { method: 'GET' });
  assert.deepEqual([get.status, get.headers.allow], [405, 'POST']);
});

test('the settings commands show the server and change it, saving every change', async (t) => {
  const { app, home, port } = await startWithServer(t);
  const status = await app.invoke('mcp_settings');
  assert.equal(status.ok, true);
  assert.deepEqual(Object.keys(status.value), ['enabled', 'error', 'exe', 'key', 'listening', 'name', 'port']);
  assert.deepEqual(status.value, {
    enabled: true,
    error: null,
    exe: realpathSync(TEST_APP),
    key: KEY,
    listening: true,
    name: 'vintrelle',
    port,
  });

  assert.deepEqual(await app.invoke('mcp_configure', { enabled: true, port: 1023 }), {
    ok: false,
    error: 'Θύρα από 1024 έως 65535.',
  });
  assert.deepEqual(JSON.parse(readFileSync(settingsFile(home), 'utf8')), { enabled: false, key: KEY, port });

  const other = await freePort();
  const moved = await app.invoke('mcp_configure', { enabled: true, port: other, renew: true });
  assert.equal(moved.ok, true, moved.error);
  assert.equal(moved.value.listening, true);
  assert.equal(moved.value.port, other);
  assert.match(moved.value.key, /^[0-9a-f]{32}$/);
  assert.notEqual(moved.value.key, KEY);
  assert.equal(readFileSync(settingsFile(home), 'utf8'), `{"enabled":true,"key":"${moved.value.key}","port":${other}}`);
  assert.equal(await refused(port), true);

  await app.eval(STUB_ANSWERER);
  assert.equal((await post(other, '{"id":1}')).status, 401);
  assert.equal((await post(other, '{"id":1}', { key: moved.value.key })).status, 200);

  const off = await app.invoke('mcp_configure', { enabled: false, port: other });
  assert.deepEqual([off.value.listening, off.value.enabled, off.value.key], [false, false, moved.value.key]);
  assert.equal(await refused(other), true);
});

test('a port already in use shows in the status, and the application runs on', async (t) => {
  const blocker = net.createServer();
  const port = await new Promise((resolve) => blocker.listen(0, '127.0.0.1', () => resolve(blocker.address().port)));
  t.after(() => blocker.close());
  const home = makeHome();
  writeSettings(home, { enabled: true, key: KEY, port });
  const app = await startApp({ home });
  t.after(async () => {
    await app.quit();
    removeHome(home);
  });
  const status = await app.invoke('mcp_settings');
  assert.equal(status.value.error, `Η θύρα ${port} χρησιμοποιείται ήδη (από άλλη εφαρμογή;)`);
  assert.equal(status.value.listening, false);
  assert.equal(status.value.enabled, true);
});

test('the first start makes a key and saves it privately; the server stays off without KX_MCP', async (t) => {
  const home = makeHome();
  const app = await startApp({ home });
  t.after(async () => {
    await app.quit();
    removeHome(home);
  });
  const saved = readFileSync(settingsFile(home), 'utf8');
  const { key } = JSON.parse(saved);
  assert.match(key, /^[0-9a-f]{32}$/);
  assert.equal(saved, `{"enabled":false,"key":"${key}","port":8770}`);
  assert.equal(statSync(settingsFile(home)).mode & 0o777, 0o600);
  assert.equal(statSync(join(home, 'appdata', 'com.qendo.vintrelle.desktop')).mode & 0o777, 0o700);
  const status = await app.invoke('mcp_settings');
  assert.deepEqual([status.value.enabled, status.value.listening, status.value.key], [false, false, key]);
});
