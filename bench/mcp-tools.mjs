// The assistant tools through the real application's MCP server: tools/call of `element` and `mix`
// by 1, 8 and 64 concurrent clients, one request per connection as the bridge does. Every answer is
// checked against the same tool run here in Node on the same arguments, so a wrong or missing
// answer is counted, not just a late one. (What each tool's answer costs in the engines alone is
// in tool-reports.mjs.)
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { freePort } from '../tests/desktop/lib/mcp.mjs';
import { desktopPage } from '../tests/js/desktop-page-fixture.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const exe = process.env.VINTRELLE_BIN || join(root, 'build', 'vintrelle');
const REQUESTS = Number(process.env.MCP_TOOLS_BENCH_REQUESTS || 400);
const CLIENTS = [1, 8, 64];

// The arguments of request i, and the answer the tool gives them here.
const local = desktopPage();
const TOOLS = {
  element: (i) => ({ element: String((i % 118) + 1) }),
  mix: (i) => ({
    steps: [
      { id: 'hcl', amount: 5 + (i % 17) },
      { id: 'ph', amount: 2 },
      { id: 'naoh', amount: 10 },
      { heat: 40 + (i % 5) },
    ],
  }),
};
const expected = new Map();
async function expectedText(name, args) {
  const k = name + JSON.stringify(args);
  if (!expected.has(k)) expected.set(k, (await local.call(name, args)).content[0].text);
  return expected.get(k);
}

function post(port, key, body, timeoutMs) {
  return new Promise((resolve) => {
    const started = process.hrtime.bigint();
    const req = http.request(
      {
        host: '127.0.0.1',
        port,
        path: '/mcp',
        method: 'POST',
        agent: false,
        headers: {
          'Content-Type': 'application/json',
          Authorization: `Bearer ${key}`,
          'Content-Length': Buffer.byteLength(body),
        },
      },
      (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () =>
          resolve({
            status: res.statusCode,
            body: Buffer.concat(chunks).toString('utf8'),
            ms: Number(process.hrtime.bigint() - started) / 1e6,
          }),
        );
        res.on('error', () => resolve({ status: 0, body: '', ms: 0 }));
      },
    );
    req.setTimeout(timeoutMs, () => req.destroy());
    req.on('error', () => resolve({ status: 0, body: '', ms: 0 }));
    req.end(body);
  });
}

const at = (sorted, p) => (sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] : NaN);

if (!existsSync(exe)) {
  console.log(`mcp tools bench: ${exe} is not built; nothing measured`);
  process.exit(0);
}
const dir = mkdtempSync(join(tmpdir(), 'vintrelle-bench-tools-'));
const port = await freePort();
const key = 'c'.repeat(32);
mkdirSync(join(dir, 'com.qendo.vintrelle.desktop'), { recursive: true, mode: 0o700 });
writeFileSync(join(dir, 'com.qendo.vintrelle.desktop', 'mcp.json'), JSON.stringify({ enabled: true, key, port }), {
  mode: 0o600,
});
const app = spawn(exe, [], {
  env: { ...process.env, KX_MCP: '', XDG_CONFIG_HOME: dir, APPDATA: '', HOME: dir },
  stdio: 'ignore',
});

try {
  const deadline = Date.now() + 60000;
  let ready = false;
  while (!ready && Date.now() < deadline) {
    const r = await post(port, key, JSON.stringify({ jsonrpc: '2.0', id: 'ready', method: 'tools/list' }), 3000);
    try {
      ready = r.status === 200 && JSON.parse(r.body).result.tools.some((t) => t.name === 'mix');
    } catch {
      ready = false;
    }
    if (!ready) await new Promise((res) => setTimeout(res, 250));
  }
  if (!ready) throw new Error('the laboratory did not list its tools within 60 s');
  console.log(`mcp tools bench: application on 127.0.0.1:${port}, ${REQUESTS} tools/call per row`);
  console.log('tool     clients  req/s    p50 ms   p99 ms   wrong  missing');
  let next = 0;
  for (const name of Object.keys(TOOLS)) {
    for (const clients of CLIENTS) {
      const latencies = [];
      let wrong = 0,
        missing = 0,
        issued = 0;
      const started = process.hrtime.bigint();
      const worker = async () => {
        while (issued < REQUESTS) {
          const i = issued++;
          const id = `${name}-${clients}-${next++}`;
          const args = TOOLS[name](i);
          const r = await post(
            port,
            key,
            JSON.stringify({ jsonrpc: '2.0', id, method: 'tools/call', params: { name, arguments: args } }),
            60000,
          );
          if (r.status !== 200) {
            missing++;
            continue;
          }
          let a;
          try {
            a = JSON.parse(r.body);
          } catch {
            wrong++;
            continue;
          }
          const got = a.id === id && a.result && !a.result.isError && a.result.content[0].text;
          if (got !== (await expectedText(name, args))) {
            wrong++;
            continue;
          }
          latencies.push(r.ms);
        }
      };
      await Promise.all(Array.from({ length: clients }, worker));
      const seconds = Number(process.hrtime.bigint() - started) / 1e9;
      latencies.sort((x, y) => x - y);
      console.log(
        [
          name.padEnd(8),
          String(clients).padEnd(8),
          (REQUESTS / seconds).toFixed(0).padEnd(8),
          at(latencies, 0.5).toFixed(2).padEnd(8),
          at(latencies, 0.99).toFixed(2).padEnd(8),
          String(wrong).padEnd(6),
          String(missing),
        ].join(' '),
      );
    }
  }
} catch (error) {
  console.log(`mcp tools bench: ${error.message}`);
} finally {
  app.kill('SIGTERM');
  await new Promise((res) => {
    app.once('exit', res);
    setTimeout(res, 3000);
  });
  rmSync(dir, { recursive: true, force: true });
}

process.exit(0);
