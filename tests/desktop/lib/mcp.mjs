// Helpers of the MCP desktop tests: a spare loopback port, the settings file in a test home, and
// the server's own texts that several tests compare with, one request to the server, and the
// SDK client through the stdio bridge.
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { join } from 'node:path';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { isolatedEnv } from './app.mjs';

export const NOT_READY = 'Vintrelle is not ready (its window is loading, or closed); try again in a moment.';

/** A loopback port that was free a moment ago (the system picks it). */
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

/** Resolves true when nothing accepts connections on the port. */
export function refused(port) {
  return new Promise((resolve) => {
    const s = net.connect(port, '127.0.0.1');
    s.once('connect', () => {
      s.destroy();
      resolve(false);
    });
    s.once('error', () => resolve(true));
  });
}

/** Removes a home of makeHome(); WebKit's helper processes may still write their caches for a moment after the application quit. */
export function removeHome(home) {
  try {
    rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  } catch {}
}

/** The MCP settings file of a home of makeHome(). */
export function settingsFile(home) {
  return join(home, 'appdata', 'com.qendo.vintrelle.desktop', 'mcp.json');
}

/** Writes the MCP settings file of a home of makeHome(). */
export function writeSettings(home, settings) {
  mkdirSync(join(home, 'appdata', 'com.qendo.vintrelle.desktop'), { recursive: true, mode: 0o700 });
  writeFileSync(settingsFile(home), JSON.stringify(settings));
}

/**
 * One request to the MCP server on its own connection. Resolves with the status, headers, body
 * and the time it took (ms); rejects when the connection fails or no answer comes in `timeout` ms.
 * @param {number} port
 * @param {string} body
 * @param {{ key: string, path?: string, method?: string, timeout?: number }} options
 */
export function mcpRequest(port, body, { key, path = '/mcp', method = 'POST', timeout = 20000 }) {
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const req = http.request(
      {
        host: '127.0.0.1',
        port,
        path,
        method,
        agent: false,
        headers: {
          Authorization: `Bearer ${key}`,
          'Content-Type': 'application/json',
          'Content-Length': Buffer.byteLength(body),
        },
      },
      (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () =>
          resolve({
            status: res.statusCode,
            headers: res.headers,
            body: Buffer.concat(chunks).toString('utf8'),
            ms: performance.now() - started,
          }),
        );
        res.on('error', reject);
      },
    );
    req.setTimeout(timeout, () => req.destroy(new Error(`no answer within ${timeout} ms`)));
    req.on('error', reject);
    req.end(body);
  });
}

/**
 * The official SDK client, connected to the application through `app --mcp-bridge` run in the
 * test home, and closed after the test; `stderr()` is what the bridge has written there so far.
 * @param {import('node:test').TestContext} t @param {string} app @param {string} home
 */
export async function bridgeClient(t, app, home) {
  const transport = new StdioClientTransport({
    command: app,
    args: ['--mcp-bridge'],
    env: isolatedEnv(home),
    stderr: 'pipe',
  });
  let stderr = '';
  transport.stderr.on('data', (d) => {
    stderr += d;
  });
  const client = new Client({ name: 'desktop-test', version: '1.0.0' });
  t.after(() => client.close());
  await client.connect(transport);
  return { client, stderr: () => stderr };
}
