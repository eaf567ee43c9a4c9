// The stdio bridge (`--mcp-bridge`) with the official MCP SDK client: it reaches a running
// application, launches one when none answers (once per run, with KX_MCP=1), and keeps its
// output to one line per answer and nothing on standard error.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { copyFileSync, existsSync, readFileSync, readdirSync, readlinkSync, realpathSync, unlinkSync } from 'node:fs';
import net from 'node:net';
import { join } from 'node:path';
import { test } from 'node:test';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { APP, PAGE_URL, TEST_APP, isolatedEnv, makeHome, startApp, waitFor } from './lib/app.mjs';
import { bridgeClient, freePort, refused, removeHome, writeSettings } from './lib/mcp.mjs';

const KEY = '0a1b2c3d4e5f60718293a4b5c6d7e8f9';
const NOT_RUNNING =
  'Vintrelle is not running with its MCP server on: open the app, then its menu «Βοηθοί AI» → «Διακομιστής MCP…» and switch it on.';

// A small MCP answerer in the page, standing in for the laboratory's: its answers are
// pretty-printed, so every answer spans several lines until the bridge folds it.
const STUB_ANSWERER = `
  window.__bodies = [];
  window.__kxMCP = (id, body) => {
    window.__bodies.push(body);
    const m = JSON.parse(body);
    let result;
    if (m.method === 'initialize') {
      result = { protocolVersion: m.params.protocolVersion, capabilities: { tools: { listChanged: false } },
                 serverInfo: { name: 'vintrelle', version: '0' } };
    } else if (m.method === 'tools/list') {
      result = { tools: [{ name: 'echo', description: 'Επιστρέφει ό,τι πήρε.', inputSchema: { type: 'object', properties: {} } }] };
    } else if (m.method === 'tools/call') {
      result = { content: [{ type: 'text', text: JSON.stringify(m.params.arguments) + '\\nδεύτερη γραμμή' }], isError: false };
    } else {
      result = {};
    }
    const answer = 'id' in m ? JSON.stringify({ jsonrpc: '2.0', id: m.id, result }, null, 2) : null;
    window.__KX_IPC__.invoke('mcp_reply', { id, body: answer });
  };
  return true;`;

async function runningApp(t) {
  const home = makeHome();
  const port = await freePort();
  writeSettings(home, { enabled: false, key: KEY, port });
  const app = await startApp({ home, env: { KX_MCP: '1' } });
  t.after(async () => {
    await app.quit();
    removeHome(home);
  });
  await app.eval(STUB_ANSWERER);
  return { app, home, port };
}

/** Runs the bridge on the given input lines; resolves with its stdout, stderr and exit code. */
function bridgeRun(executable, env, input) {
  return new Promise((resolve) => {
    const child = spawn(executable, ['--mcp-bridge'], { env, stdio: ['pipe', 'pipe', 'pipe'] });
    let stdout = '',
      stderr = '';
    child.stdout.setEncoding('utf8').on('data', (d) => {
      stdout += d;
    });
    child.stderr.setEncoding('utf8').on('data', (d) => {
      stderr += d;
    });
    child.on('exit', (code) => resolve({ stdout, stderr, code }));
    child.stdin.end(input);
  });
}

test('the SDK client reaches the running application through the bridge', async (t) => {
  const { app, home } = await runningApp(t);
  const { client, stderr } = await bridgeClient(t, APP, home);
  assert.equal(client.getServerVersion().name, 'vintrelle');
  const { tools } = await client.listTools();
  assert.deepEqual(
    tools.map((tool) => tool.name),
    ['echo'],
  );
  assert.equal(tools[0].description, 'Επιστρέφει ό,τι πήρε.');
  const called = await client.callTool({ name: 'echo', arguments: { formula: 'H2SO4', n: 2 } });
  assert.deepEqual(called.content, [{ type: 'text', text: '{"formula":"H2SO4","n":2}\nδεύτερη γραμμή' }]);
  await client.ping();

  // initialize, the initialized notification, tools/list, tools/call and ping: each one request.
  const methods = (await app.eval('return window.__bodies')).map((b) => JSON.parse(b).method);
  assert.deepEqual(methods, ['initialize', 'notifications/initialized', 'tools/list', 'tools/call', 'ping']);
  assert.equal(stderr(), '');
});

test('blank lines produce nothing, a notification no line, and each answer exactly one line', async (t) => {
  const { app, home } = await runningApp(t);
  const { stdout, stderr, code } = await bridgeRun(
    APP,
    isolatedEnv(home),
    [
      '',
      '   \t ',
      '{"jsonrpc":"2.0","method":"notifications/initialized"}',
      '{"jsonrpc":"2.0","id":1,"method":"tools/list"}\r',
      '  {"jsonrpc":"2.0","id":"b","method":"ping"}  ',
      '',
    ].join('\n'),
  );
  assert.equal(code, 0);
  assert.equal(stderr, '');
  const lines = stdout.split('\n');
  assert.equal(lines.pop(), '');
  assert.equal(lines.length, 2);
  assert.equal(JSON.parse(lines[0]).id, 1);
  assert.equal(JSON.parse(lines[0]).result.tools[0].name, 'echo');
  assert.deepEqual(JSON.parse(lines[1]), { jsonrpc: '2.0', id: 'b', result: {} });
  // The "\r" and the blanks were not sent along.
  assert.deepEqual(await app.eval('return window.__bodies'), [
    '{"jsonrpc":"2.0","method":"notifications/initialized"}',
    '{"jsonrpc":"2.0","id":1,"method":"tools/list"}',
    '{"jsonrpc":"2.0","id":"b","method":"ping"}',
  ]);
});

test("a wrong key reaches the assistant as an error line with the server's message", async (t) => {
  const { home, port } = await runningApp(t);
  writeSettings(home, { enabled: false, key: 'f'.repeat(32), port });
  const { stdout, stderr } = await bridgeRun(APP, isolatedEnv(home), '{"jsonrpc":"2.0","id":5,"method":"ping"}\n');
  assert.equal(stderr, '');
  assert.deepEqual(JSON.parse(stdout), {
    error: {
      code: -32000,
      message:
        "Vintrelle: HTTP 401 Vintrelle: wrong or missing key (Authorization: Bearer …). The app's menu «Βοηθοί AI» shows it.",
    },
    id: 5,
    jsonrpc: '2.0',
  });
});

/** Processes of this executable (not bridges) whose environment holds `marker`. */
function launchedBy(marker, executable) {
  const found = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readlinkSync(`/proc/${entry}/exe`) !== realpathSync(executable)) continue;
      const cmdline = readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0');
      if (cmdline.includes('--mcp-bridge')) continue;
      if (/^State:\s+Z/m.test(readFileSync(`/proc/${entry}/status`, 'utf8'))) continue;
      const env = readFileSync(`/proc/${entry}/environ`, 'utf8').split('\0');
      if (env.includes(marker)) found.push({ pid: Number(entry), env });
    } catch {}
  }
  return found;
}

/** Sends one request to a control socket; resolves with its one-line JSON answer. */
function control(socketPath, request) {
  return new Promise((resolve, reject) => {
    const s = net.createConnection(socketPath);
    let line = '';
    s.once('connect', () => s.write(JSON.stringify(request) + '\n'));
    s.setEncoding('utf8').on('data', (d) => {
      line += d;
      if (!line.includes('\n')) return;
      s.destroy();
      resolve(JSON.parse(line.slice(0, line.indexOf('\n'))));
    });
    s.once('error', reject);
    // An application told to quit may close the socket before it answers: that ends the call too.
    s.once('close', () => resolve(null));
  });
}

test('with the application closed, the first request launches it once with KX_MCP=1; later ones get the not-running reply', async (t) => {
  const home = makeHome();
  const port = await freePort();
  writeSettings(home, { enabled: false, key: KEY, port });
  // The launched program inherits the bridge's environment: with a control socket named there,
  // the test application started by the bridge can be found and told to quit.
  const socketPath = join(home, 'launched.sock');
  const marker = `VINTRELLE_TEST_CONTROL=${socketPath}`;
  const transport = new StdioClientTransport({
    command: TEST_APP,
    args: ['--mcp-bridge'],
    stderr: 'pipe',
    env: isolatedEnv(home, { VINTRELLE_TEST_CONTROL: socketPath }),
  });
  let stderr = '';
  transport.stderr.on('data', (d) => {
    stderr += d;
  });
  const answers = [];
  transport.onmessage = (message) => answers.push(message);
  t.after(async () => {
    await transport.close();
    for (const { pid } of launchedBy(marker, TEST_APP)) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {}
    }
    removeHome(home);
  });
  await transport.start();

  await transport.send({ jsonrpc: '2.0', id: 1, method: 'ping' });
  // Whether the launched page had its answerer yet when the first request came is a matter of
  // timing, so here only the arrival of an answer counts; the launched instance's own answering is
  // checked below, once its page is known to have loaded.
  const first = await waitFor(() => answers.find((a) => a.id === 1), {
    timeout: 70000,
    what: 'the answer to the first request',
  });
  assert.notDeepEqual(first, { error: { code: -32000, message: NOT_RUNNING }, id: 1, jsonrpc: '2.0' });

  const launched = launchedBy(marker, TEST_APP);
  assert.equal(launched.length, 1);
  assert.ok(launched[0].env.includes('KX_MCP=1'));
  await waitFor(() => existsSync(socketPath), { what: 'the control socket of the launched app' });
  // A new web view's first empty document is complete at once: the page must be the laboratory's.
  const loaded = {
    op: 'eval',
    window: 'main',
    script: `return location.href === '${PAGE_URL}' && document.readyState === 'complete'`,
  };
  await waitFor(async () => (await control(socketPath, loaded))?.value === true, { what: 'the launched page to load' });
  assert.deepEqual(await control(socketPath, { op: 'eval', window: 'main', script: STUB_ANSWERER }), {
    ok: true,
    value: true,
  });
  await transport.send({ jsonrpc: '2.0', id: 3, method: 'ping' });
  const third = await waitFor(() => answers.find((a) => a.id === 3), {
    timeout: 10000,
    what: "the launched page's answer",
  });
  assert.deepEqual(third, { jsonrpc: '2.0', id: 3, result: {} });
  await control(socketPath, { op: 'quit' });
  await waitFor(() => launchedBy(marker, TEST_APP).length === 0, { timeout: 20000, what: 'the launched app to end' });
  // Until its last thread is gone the ending process may still hold the listening socket.
  await waitFor(() => refused(port), { timeout: 20000, what: 'the port to close' });

  const before = Date.now();
  await transport.send({ jsonrpc: '2.0', id: 2, method: 'tools/list' });
  const second = await waitFor(() => answers.find((a) => a.id === 2), {
    timeout: 10000,
    what: 'the answer to the second request',
  });
  assert.deepEqual(second, { error: { code: -32000, message: NOT_RUNNING }, id: 2, jsonrpc: '2.0' });
  assert.ok(Date.now() - before < 5000);
  assert.equal(launchedBy(marker, TEST_APP).length, 0);
  assert.equal(stderr, '');
});

test('a line that is not JSON, sent while nothing answers, produces no output', async (t) => {
  const home = makeHome();
  t.after(() => removeHome(home));
  writeSettings(home, { enabled: false, key: KEY, port: await freePort() });
  // A copy of the program removed once it runs cannot start itself again, so the launch fails at
  // once instead of waiting a minute for a server.
  const copy = join(home, 'vintrelle-copy');
  copyFileSync(APP, copy);
  const env = isolatedEnv(home);
  const child = spawn(copy, ['--mcp-bridge'], { env, stdio: ['pipe', 'pipe', 'pipe'] });
  let stdout = '',
    stderr = '';
  child.stdout.setEncoding('utf8').on('data', (d) => {
    stdout += d;
  });
  child.stderr.setEncoding('utf8').on('data', (d) => {
    stderr += d;
  });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  await new Promise((r) => child.once('spawn', r));
  unlinkSync(copy);
  child.stdin.end(
    [
      'this is not json',
      '{"jsonrpc":"2.0","method":"notifications/initialized"}',
      '{"jsonrpc":"2.0","id":null,"method":"ping"}',
      '',
      '{"jsonrpc":"2.0","id":9,"method":"ping"}',
      '',
    ].join('\n'),
  );
  assert.equal(await exited, 0);
  assert.equal(stderr, '');
  assert.equal(stdout, JSON.stringify({ error: { code: -32000, message: NOT_RUNNING }, id: 9, jsonrpc: '2.0' }) + '\n');
});
