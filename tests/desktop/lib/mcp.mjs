// Helpers of the MCP desktop tests: a spare loopback port, the settings file in a test home, and
// the server's own texts that several tests compare with.
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import net from 'node:net';
import { join } from 'node:path';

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
