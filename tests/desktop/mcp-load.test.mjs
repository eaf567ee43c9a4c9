// The MCP server of the real application under slow connections that never finish their request:
// more of them than the server serves at once must leave a valid request answered at once and the
// application's own pages whole, even with the descriptors of a process kept few.
import assert from 'node:assert/strict';
import net from 'node:net';
import { test } from 'node:test';
import { TEST_APP, makeHome, startApp, waitFor } from './lib/app.mjs';
import { freePort, mcpRequest, removeHome, writeSettings } from './lib/mcp.mjs';

const KEY = '0f1e2d3c4b5a69788796a5b4c3d2e1f0';
// Descriptors the application may hold: room for itself and the server's cap, not for one more
// connection per slow peer.
const DESCRIPTORS = 640;
const SLOW = DESCRIPTORS;

/** One POST with this test's key; resolves with { status, body, ms }. */
const post = (port, body) => mcpRequest(port, body, { key: KEY, timeout: 5000 });

test('more slow connections than the server serves at once leave a valid request answered within a second and the page whole', async (t) => {
  const home = makeHome();
  const port = await freePort();
  writeSettings(home, { enabled: false, key: KEY, port });
  const app = await startApp({
    home,
    env: { KX_MCP: '1' },
    executable: '/bin/sh',
    args: ['-c', `ulimit -n ${DESCRIPTORS} && exec "$0"`, TEST_APP],
  });
  const sockets = [];
  t.after(async () => {
    for (const s of sockets) s.destroy();
    await app.quit();
    removeHome(home);
  });

  const pageBytes = `return (await (await fetch('vintrelle://localhost/index.html')).arrayBuffer()).byteLength`;
  const whole = await app.eval(pageBytes);
  assert.ok(whole > 100000, `index.html is ${whole} bytes`);

  // Each sends half a head and then nothing.
  let connected = 0;
  await Promise.all(
    Array.from(
      { length: SLOW },
      () =>
        new Promise((resolve) => {
          const s = net.connect(port, '127.0.0.1');
          sockets.push(s);
          s.on('connect', () => {
            connected++;
            s.write('POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ', resolve);
          });
          s.on('error', resolve);
          s.on('close', resolve);
        }),
    ),
  );
  assert.equal(connected, SLOW);

  const answered = await post(port, JSON.stringify({ jsonrpc: '2.0', id: 'valid', method: 'ping' }));
  assert.equal(answered.status, 200);
  assert.equal(JSON.parse(answered.body).id, 'valid');
  assert.ok(answered.ms < 1000, `answered after ${answered.ms} ms`);

  assert.equal(await app.eval(pageBytes), whole);
  await app.eval('location.reload(); return true');
  await app.waitForLoad('main', 'vintrelle://localhost/index.html');
  assert.equal(await waitFor(() => app.eval('return window.Nav && Nav.v'), { what: 'the page to be drawn' }), 'potiri');
});
