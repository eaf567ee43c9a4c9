// Who may use the command channel in the real application: pages at local http addresses never
// get a window of the shell, and a frame inside a page never reaches the channel, not even one of
// the page's own origin.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { startApp, waitFor } from './lib/app.mjs';
import { freePort } from './lib/mcp.mjs';

describe('the command channel belongs to the pages of the application alone', () => {
  let app;
  before(async () => {
    app = await startApp();
  });
  after(() => app?.quit());

  const openerUrls = async () => (await app.records()).opener.filter((e) => e.kind === 'url').map((e) => e.target);

  test('a page at http://ipc.localhost or http://vintrelle.localhost on any port goes to the system browser, never into a window', async () => {
    const port = await freePort();
    const addresses = [`http://ipc.localhost:${port}/probe.html`, `http://vintrelle.localhost:${port}/index.html`];
    for (const url of addresses) {
      assert.deepEqual(await app.invoke('open_page', { url }), { ok: true, value: null });
      // window.open and a navigation of the page itself take the same way out.
      await app.eval(`window.open(${JSON.stringify(url)}); return true`);
      await app.eval(`location.href = ${JSON.stringify(url)}; return true`);
    }
    await waitFor(async () => (await openerUrls()).length >= addresses.length * 3, {
      what: 'the opener to get every address',
    });
    assert.deepEqual((await openerUrls()).sort(), addresses.flatMap((u) => [u, u, u]).sort());
    assert.deepEqual(
      (await app.windows()).map((w) => [w.label, w.url]),
      [['main', 'vintrelle://localhost/index.html']],
    );
  });

  test('a frame inside the page has no channel, and a message it posts itself is refused', async () => {
    const got = await app.eval(`
      const frame = document.createElement('iframe');
      // A page of the application itself: the frame's origin is the page's own.
      frame.src = 'vintrelle://localhost/help.html';
      const loaded = new Promise((r) => frame.addEventListener('load', r, { once: true }));
      document.body.append(frame);
      await loaded;
      const inner = frame.contentWindow;
      // WebKit gives every frame the message handler itself: what the frame posts through it must
      // be refused by the shell.
      let posted;
      try {
        posted = { ok: true, value: await inner.webkit.messageHandlers.__kx_ipc.postMessage(JSON.stringify({ cmd: 'mcp_settings', args: {} })) };
      } catch (e) { posted = { ok: false, error: e.message }; }
      frame.remove();
      return { channel: typeof inner.__KX_IPC__, posted };`);
    assert.deepEqual(got, { channel: 'undefined', posted: { ok: false, error: 'not allowed' } });
    // The page's own channel still works.
    assert.deepEqual(await app.invoke('opened_files'), { ok: true, value: [] });
  });
});
