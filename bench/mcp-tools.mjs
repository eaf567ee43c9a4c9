// The assistant tools through the real application's MCP server: tools/call of `element` and `mix`
// by 1, 8 and 64 concurrent clients, one request per connection as the bridge does. Every answer is
// checked against the same tool run here in Node on the same arguments, so a wrong or missing
// answer is counted, not just a late one. (What each tool's answer costs in the engines alone is
// in tool-reports.mjs.)
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { load, percentile, post, startApp, waitReady } from './lib/mcp-app.mjs';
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

if (!existsSync(exe)) {
  console.log(`mcp tools bench: ${exe} is not built; nothing measured`);
  process.exit(0);
}
const key = 'c'.repeat(32);
const { port, stop } = await startApp(exe, {
  prefix: 'vintrelle-bench-tools-',
  key,
  enabled: true,
  env: (home) => ({ KX_MCP: '', HOME: home }),
});

try {
  const listed = (a) => a.result.tools.some((t) => t.name === 'mix');
  const ready = await waitReady(
    port,
    key,
    JSON.stringify({ jsonrpc: '2.0', id: 'ready', method: 'tools/list' }),
    listed,
  );
  if (!ready) throw new Error('the laboratory did not list its tools within 60 s');
  console.log(`mcp tools bench: application on 127.0.0.1:${port}, ${REQUESTS} tools/call per row`);
  console.log('tool     clients  req/s    p50 ms   p99 ms   wrong  missing');
  let next = 0;
  for (const name of Object.keys(TOOLS)) {
    for (const clients of CLIENTS) {
      const row = await load(clients, REQUESTS, async (i) => {
        const id = `${name}-${clients}-${next++}`;
        const args = TOOLS[name](i);
        const r = await post(
          port,
          key,
          JSON.stringify({ jsonrpc: '2.0', id, method: 'tools/call', params: { name, arguments: args } }),
          60000,
        );
        if (r.status !== 200) return 'missing';
        let a;
        try {
          a = JSON.parse(r.body);
        } catch {
          return 'wrong';
        }
        const got = a.id === id && a.result && !a.result.isError && a.result.content[0].text;
        return got === (await expectedText(name, args)) ? r.ms : 'wrong';
      });
      console.log(
        [
          name.padEnd(8),
          String(clients).padEnd(8),
          row.perSecond.toFixed(0).padEnd(8),
          percentile(row.latencies, 0.5).toFixed(2).padEnd(8),
          percentile(row.latencies, 0.99).toFixed(2).padEnd(8),
          String(row.wrong).padEnd(6),
          String(row.missing),
        ].join(' '),
      );
    }
  }
} catch (error) {
  console.log(`mcp tools bench: ${error.message}`);
} finally {
  await stop();
}

process.exit(0);
