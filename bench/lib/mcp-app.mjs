// The real application with its MCP server, for the MCP benches: a home of its own holding the
// server's settings, the program started there, requests that never throw, and the load of many
// clients that each send one request after the other.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { freePort, mcpRequest } from '../../tests/desktop/lib/mcp.mjs';

/** One POST on a fresh connection: status, body and latency (ms), or status 0 where none came. */
export function post(port, key, body, timeoutMs) {
  return mcpRequest(port, body, { key, timeout: timeoutMs }).catch(() => ({ status: 0, body: '', ms: 0 }));
}

/**
 * Starts the application in a new home whose settings give the server `key` on a spare port.
 * @param {string} exe the program
 * @param {{ prefix: string, key: string, enabled: boolean, env: (home: string) => Record<string, string> }} o
 *   the home's name prefix, the key, whether the settings switch the server on, and the variables
 *   to start it with besides its configuration folder
 */
export async function startApp(exe, { prefix, key, enabled, env }) {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  const port = await freePort();
  mkdirSync(join(dir, 'com.qendo.vintrelle.desktop'), { recursive: true, mode: 0o700 });
  writeFileSync(join(dir, 'com.qendo.vintrelle.desktop', 'mcp.json'), JSON.stringify({ enabled, key, port }), {
    mode: 0o600,
  });
  const app = spawn(exe, [], {
    env: { ...process.env, XDG_CONFIG_HOME: dir, APPDATA: '', ...env(dir) },
    stdio: 'ignore',
  });
  return {
    app,
    port,
    /** Ends the application and removes its home. */
    async stop() {
      app.kill('SIGTERM');
      await new Promise((res) => {
        app.once('exit', res);
        setTimeout(res, 3000);
      });
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

/**
 * Sends `body` every 250 ms for up to 60 s until `ready` accepts the answer.
 * @returns {Promise<{ status: number, body: string, ms: number } | null>} that answer, or null
 */
export async function waitReady(port, key, body, ready) {
  const deadline = Date.now() + 60000;
  while (Date.now() < deadline) {
    const r = await post(port, key, body, 3000);
    try {
      if (r.status === 200 && ready(JSON.parse(r.body))) return r;
    } catch {
      // not an answer yet
    }
    await new Promise((res) => setTimeout(res, 250));
  }
  return null;
}

/**
 * `clients` clients send `requests` requests between them, each one after its last has been
 * answered. `send(i)` sends request i and says what came back: its latency in ms, or 'wrong' or
 * 'missing'.
 * @param {number} clients @param {number} requests
 * @param {(i: number) => Promise<number | 'wrong' | 'missing'>} send
 */
export async function load(clients, requests, send) {
  const latencies = [];
  let wrong = 0;
  let missing = 0;
  let issued = 0;
  const started = performance.now();
  const client = async () => {
    while (issued < requests) {
      const r = await send(issued++);
      if (r === 'wrong') wrong++;
      else if (r === 'missing') missing++;
      else latencies.push(r);
    }
  };
  await Promise.all(Array.from({ length: clients }, client));
  latencies.sort((a, b) => a - b);
  return { perSecond: requests / ((performance.now() - started) / 1000), latencies, wrong, missing };
}

/** The p-quantile of sorted numbers (NaN for none). */
export function percentile(sorted, p) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] : NaN;
}
