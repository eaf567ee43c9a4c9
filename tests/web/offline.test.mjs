import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve } from './lib/server.mjs';
import { start, DIST } from './lib/browser.mjs';

let env, other;
before(async () => {
  env = await start();
  other = await serve(DIST); // another origin (another port)
});
after(async () => {
  await env?.close();
  await other?.close();
});

// One visit that leaves the worker in control with its cache filled.
async function visited(fn, { swPageWait = null } = {}) {
  env.server.down = false;
  env.server.pageHeld = null;
  env.server.swVersion = null;
  env.server.swPageWait = swPageWait;
  const ctx = await env.browser.newContext();
  try {
    const page = await ctx.newPage();
    await page.goto(env.server.url);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
      }
    });
    return await fn(page, ctx);
  } finally {
    env.server.down = false;
    env.server.pageHeld = null;
    env.server.swPageWait = null;
    await ctx.close();
  }
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

// Polls an asynchronous check in the page (waitForFunction takes a returned promise for a truthy answer).
async function until(page, fn, arg, ms = 8000) {
  const end = Date.now() + ms;
  for (;;) {
    if (await page.evaluate(fn, arg)) return;
    if (Date.now() > end) throw new Error('timed out waiting for ' + fn);
    await new Promise((r) => setTimeout(r, 50));
  }
}

test('after one visit the page, fonts, icons and styles come from the cache, also with ?look= in the address', () =>
  visited(async (page) => {
    const names = await cacheNames(page);
    assert.equal(names.length, 1);
    assert.match(names[0], /^vintrelle-[0-9a-f]{12}$/);
    const stored = await page.evaluate(
      async (n) => (await (await caches.open(n)).keys()).map((r) => new URL(r.url).pathname),
      names[0],
    );
    assert.deepEqual(
      stored.sort(),
      [
        '/',
        '/favicon.svg',
        '/fonts/commissioner-greek-wght-normal.woff2',
        '/fonts/commissioner-latin-wght-normal.woff2',
        '/fonts/playpen-sans-greek-wght-normal.woff2',
        '/fonts/playpen-sans-latin-wght-normal.woff2',
        '/icons/apple-touch-icon.png',
        '/icons/icon-192.png',
        '/icons/icon-512.png',
        '/icons/maskable-512.png',
        '/manifest.webmanifest',
        '/themes.css',
        '/themes.js',
        '/xmas.css',
        '/xmas.js',
      ].sort(),
    );

    env.server.down = true;
    const seen = env.server.log.length;
    for (const query of ['', '?look=aegean', '?xmas=0&look=sticker']) {
      await page.goto(env.server.url + query);
      await page.waitForFunction(() => window.Nav?.v === 'potiri');
      const got = await page.evaluate(async () => {
        await document.fonts.ready;
        const icon = await fetch('icons/icon-192.png?v=2');
        return {
          title: document.title,
          themes: [...document.styleSheets].some((s) => s.href?.includes('themes.css') && s.cssRules.length > 10),
          font:
            document.fonts.check('16px Commissioner', 'Αβγ') &&
            [...document.fonts].some((f) => f.family === 'Commissioner' && f.status === 'loaded'),
          icon: icon.ok && (await icon.blob()).type,
          look: document.documentElement.getAttribute('data-look'),
        };
      });
      assert.equal(got.title, 'Vintrelle: εργαστήριο χημείας', query);
      assert.equal(got.themes, true, query);
      assert.equal(got.font, true, query);
      assert.equal(got.icon, 'image/png', query);
    }
    // Only the page itself and the scripts outside the stored list tried the network meanwhile.
    const tried = [...new Set(env.server.log.slice(seen))].sort();
    assert.ok(tried.includes('GET /'));
    assert.deepEqual(
      tried.filter((r) => !['GET /', 'GET /kx-app.js', 'GET /kx-desktop.js', 'GET /kx-mcp.js'].includes(r)),
      [],
    );
  }));

test('a POST and a request to another origin pass the worker untouched', () =>
  visited(async (page) => {
    const got = await page.evaluate(async (otherUrl) => {
      const post = await fetch('manifest.webmanifest', { method: 'POST', body: 'abc' });
      await fetch(otherUrl + 'themes.css', { mode: 'no-cors' });
      const names = await caches.keys();
      const keys = (await (await caches.open(names[0])).keys()).map((r) => r.url);
      return { post: await post.text(), keys };
    }, other.url);
    assert.equal(got.post, 'posted 3');
    assert.ok(env.server.log.includes('POST /manifest.webmanifest'));
    assert.ok(other.log.includes('GET /themes.css'));
    assert.ok(
      got.keys.every((u) => u.startsWith(env.server.url)),
      'nothing of the other origin stored',
    );
  }));

test('after a new build only its cache remains among the vintrelle- caches; other caches are kept', () =>
  visited(async (page) => {
    const [old] = await cacheNames(page);
    await page.evaluate(async () => {
      await (await caches.open('someone-else')).put('x', new Response('x'));
    });
    env.server.swVersion = 'abcdef012345';
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await until(page, async () => {
      const names = await caches.keys();
      return names.includes('vintrelle-abcdef012345') && names.length === 2;
    });
    const names = (await cacheNames(page)).sort();
    assert.deepEqual(names, ['someone-else', 'vintrelle-abcdef012345']);
    assert.notEqual(old, 'vintrelle-abcdef012345');
  }));

// The worker's wait for the network is shortened for this test (its own value is a named constant in
// sw.js), and the network holds the page back until the stored one has shown: no race with a clock.
const SHORT_WAIT = 150;
test('with a page that does not come in time the stored page shows, and the late page still refreshes the cache', () =>
  visited(
    async (page) => {
      const [name] = await cacheNames(page);
      assert.match(
        await page.evaluate(async () => (await fetch('sw.js')).text()),
        new RegExp(`const PAGE_WAIT = ${SHORT_WAIT};`),
      );
      // Mark the stored copy so that it can be told from the fresh one.
      await page.evaluate(async (n) => {
        const c = await caches.open(n);
        const text = (await (await c.match('./')).text()).replace('<title>', '<title>stored ');
        await c.put('./', new Response(text, { headers: { 'content-type': 'text/html; charset=utf-8' } }));
      }, name);
      let release;
      env.server.pageHeld = new Promise((r) => {
        release = r;
      });
      const asked = env.server.log.length;
      await page.goto(env.server.url, { waitUntil: 'commit' });
      // The network has not answered: the marked page can only be the stored one.
      await page.waitForFunction(() => document.title.startsWith('stored '));
      assert.ok(env.server.log.slice(asked).includes('GET /'), 'the worker asked the network first');
      release();
      await until(
        page,
        async (n) => {
          const r = await (await caches.open(n)).match('./');
          return r && !(await r.text()).includes('<title>stored ');
        },
        name,
        5000,
      );
    },
    { swPageWait: SHORT_WAIT },
  ));
