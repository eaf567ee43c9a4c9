// Debian's chromium through playwright-core, and the built page in dist/.
import { chromium } from 'playwright-core';
import { fileURLToPath } from 'node:url';
import { serve } from './server.mjs';

export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// LAB_DIST points the tests at a page built elsewhere (node tools/build.mjs --out <dir>).
export const DIST = process.env.LAB_DIST || fileURLToPath(new URL('../../../dist', import.meta.url));

export function launch() {
  // "localhost" must reach the server on 127.0.0.1 whatever the resolver prefers.
  return chromium.launch({ executablePath: CHROMIUM, args: ['--host-resolver-rules=MAP localhost 127.0.0.1'] });
}

/** One browser and the built page served on localhost, for a test file: close() ends both. */
export async function start(root = DIST) {
  const server = await serve(root);
  const browser = await launch();
  return {
    server,
    browser,
    close: async () => {
      await browser.close();
      await server.close();
    },
  };
}

/**
 * Opens a path of the served page and waits until the navigation has drawn it.
 * `init` is a script that runs in the page before any of its own.
 */
export async function open(context, url, { init } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  if (init) await page.addInitScript(init);
  await page.goto(url);
  await page.waitForFunction(() => window.Nav && window.Nav.v);
  return page;
}

/** The grade and bench on show, as the user sees them. */
export function shown(page) {
  return page.evaluate(() => ({
    grade: document.querySelector('#grd [aria-pressed="true"]')?.dataset.g,
    bench: [...document.querySelectorAll('section.view')].filter((v) => !v.hidden).map((v) => v.id.slice(2)),
    pressed: document.querySelector('#nav [aria-pressed="true"]')?.dataset.b,
    hash: location.hash,
    stored: localStorage.getItem('pexaLevel'),
  }));
}
