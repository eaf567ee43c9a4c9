// Debian's chromium through playwright-core, and the built page in dist/.
import { chromium } from 'playwright-core';
import { fileURLToPath } from 'node:url';

export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
export const DIST = fileURLToPath(new URL('../../../dist', import.meta.url));

export function launch() {
  // "localhost" must reach the server on 127.0.0.1 whatever the resolver prefers.
  return chromium.launch({ executablePath: CHROMIUM, args: ['--host-resolver-rules=MAP localhost 127.0.0.1'] });
}
