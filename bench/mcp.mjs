// The local MCP server under load: the real application (KX_MCP=1, its own settings folder and a
// free port) is posted JSON-RPC pings by 1, 8, 64 and 256 concurrent clients, one request per
// connection as the bridge does; then the same again while 500 slow connections that never finish
// their head are held open (each one that the server drops comes back at once). Prints requests
// per second, median and 99th-percentile latency, and how many answers reached the wrong client
// or never came (both must be 0); then the application's resident memory before and after
// 100,000 requests.
import { existsSync, readFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import net from 'node:net';
import { load, percentile, post, startApp, waitReady } from './lib/mcp-app.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const exe = process.env.VINTRELLE_BIN || join(root, 'build', 'vintrelle');
const REQUESTS_PER_LEVEL = Number(process.env.MCP_BENCH_REQUESTS || 1200);
const LEVELS = [1, 8, 64, 256];
const SLOW_CONNECTIONS = 500;
const MEMORY_REQUESTS = Number(process.env.MCP_BENCH_MEMORY_REQUESTS || 100000);

// Connections that send half a head and then nothing, as a hostile local program would; each
// one the server closes is opened again at once. stop() closes them all.
function holdSlowConnections(port, count) {
  const sockets = new Set();
  let stopped = false;
  let reopened = 0;
  const open = () => {
    if (stopped) return;
    const s = net.connect(port, '127.0.0.1');
    sockets.add(s);
    s.on('connect', () => s.write('POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: '));
    s.on('error', () => {});
    s.on('close', () => {
      sockets.delete(s);
      if (!stopped) {
        reopened++;
        setTimeout(open, 5);
      }
    });
  };
  for (let i = 0; i < count; i++) open();
  return {
    get reopened() {
      return reopened;
    },
    stop() {
      stopped = true;
      for (const s of sockets) s.destroy();
    },
  };
}

function residentKiB(pid) {
  const line = readFileSync(`/proc/${pid}/status`, 'utf8')
    .split('\n')
    .find((l) => l.startsWith('VmRSS:'));
  return Number(line.replace(/\D+/g, ''));
}

if (!existsSync(exe)) {
  console.log(`mcp bench: ${exe} is not built; nothing measured`);
  process.exit(0);
}
const key = 'b'.repeat(32);
const { app, port, stop } = await startApp(exe, {
  prefix: 'vintrelle-bench-mcp-',
  key,
  enabled: false,
  env: () => ({ KX_MCP: '1' }),
});

let exitCode = 0;
try {
  // Ready once a ping comes back with its own id (the page's answer or its not-ready error).
  const ready = await waitReady(
    port,
    key,
    JSON.stringify({ jsonrpc: '2.0', id: 'ready', method: 'ping' }),
    (a) => a.id === 'ready',
  );
  if (!ready) throw new Error('the application did not answer within 60 s');
  const pageAnswers = !('error' in JSON.parse(ready.body));
  console.log(
    `mcp bench: application on 127.0.0.1:${port}; answers come from ${
      pageAnswers ? "the page's answerer" : 'the page through its not-ready reply (no answerer registered yet)'
    }`,
  );
  let next = 0;
  // One level: `clients` clients ping until REQUESTS_PER_LEVEL requests have been issued.
  async function level(clients, label) {
    const row = await load(clients, REQUESTS_PER_LEVEL, async () => {
      const id = `c${clients}-${next++}`;
      const r = await post(port, key, JSON.stringify({ jsonrpc: '2.0', id, method: 'ping' }), 30000);
      if (r.status !== 200) return 'missing';
      try {
        return JSON.parse(r.body).id === id ? r.ms : 'wrong';
      } catch {
        return 'wrong';
      }
    });
    console.log(
      [
        label.padEnd(12),
        String(clients).padEnd(8),
        String(REQUESTS_PER_LEVEL).padEnd(9),
        row.perSecond.toFixed(0).padEnd(8),
        percentile(row.latencies, 0.5).toFixed(2).padEnd(8),
        percentile(row.latencies, 0.99).toFixed(2).padEnd(8),
        String(row.wrong).padEnd(6),
        String(row.missing),
      ].join(' '),
    );
  }

  console.log('load         clients  requests  req/s    p50 ms   p99 ms   wrong  missing');
  for (const clients of LEVELS) await level(clients, 'alone');
  const slow = holdSlowConnections(port, SLOW_CONNECTIONS);
  await new Promise((res) => setTimeout(res, 1000));
  for (const clients of LEVELS) await level(clients, `${SLOW_CONNECTIONS} slow`);
  slow.stop();
  console.log(`mcp bench: the slow connections were dropped by the server and opened again ${slow.reopened} times`);

  // Resident memory of the application (its server included) around many requests.
  await new Promise((res) => setTimeout(res, 500));
  const before = residentKiB(app.pid);
  let sent = 0,
    failed = 0;
  async function memoryWorker() {
    while (sent < MEMORY_REQUESTS) {
      sent++;
      const r = await post(port, key, JSON.stringify({ jsonrpc: '2.0', id: sent, method: 'ping' }), 30000);
      if (r.status !== 200) failed++;
    }
  }
  await Promise.all(Array.from({ length: 16 }, memoryWorker));
  await new Promise((res) => setTimeout(res, 1000));
  const after = residentKiB(app.pid);
  console.log(
    `mcp bench: resident memory ${(before / 1024).toFixed(1)} MiB before and ${(after / 1024).toFixed(1)} MiB after ` +
      `${MEMORY_REQUESTS} requests (${(after / before).toFixed(3)} times; ${failed} without an answer)`,
  );
} catch (error) {
  console.log(`mcp bench: ${error.message}`);
  exitCode = 0;
} finally {
  await stop();
}
process.exit(exitCode);
