// The application menu in the real window: its GTK items and accelerators, the page scripts they
// send to "main", the help window, the manuals and the About box.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { ROOT, startApp, waitFor } from './lib/app.mjs';
import { AWAITING_PAGE_METHOD, PAGE_METHODS } from './lib/page-methods.mjs';

const VERSION = JSON.parse(readFileSync(join(ROOT, 'package.json'), 'utf8')).version;
// Replaces the page's methods that the shell calls by recorders of the calls. A method the page
// should have and lacks fails here; only one still awaited in the page is put in by the test. The
// MCP dialog is the page's own and opens as well; the others would reach out (the update check to
// the network) and only record.
const RECORD_CALLS = `
  window.__menuCalls = [];
  const d = window.__kxDesktop;
  const awaited = ${JSON.stringify([...AWAITING_PAGE_METHOD])};
  for (const m of ${JSON.stringify(PAGE_METHODS)}) {
    const real = d?.[m];
    if (typeof real !== 'function' && !awaited.includes(m)) throw new Error('the page lacks __kxDesktop.' + m);
    d[m] = (...args) => { window.__menuCalls.push([m, ...args]); return m === 'showMcp' ? real(...args) : undefined; };
  }
  return true;`;

describe('the application menu', () => {
  let app;
  before(async () => {
    app = await startApp();
    await app.eval(RECORD_CALLS);
  });
  after(() => app?.quit());

  const op = (message) => app.request(message);
  const calls = () => app.eval('return window.__menuCalls.splice(0)');
  const labels = async () => (await app.windows()).map((w) => w.label);
  const records = async () => app.records();

  test('the page items send their script to main, by widget and by accelerator', async () => {
    const cases = [
      [{ op: 'activate-menu-item', window: 'main', id: 'open' }, ['openFile']],
      [{ op: 'activate-menu-item', window: 'main', id: 'save' }, ['saveFile']],
      [{ op: 'activate-menu-item', window: 'main', id: 'pdf' }, ['exportPdf']],
      [{ op: 'activate-menu-item', window: 'main', id: 'mcp' }, ['showMcp']],
      [{ op: 'activate-menu-item', window: 'main', id: 'update' }, ['checkUpdate', true]],
      [{ op: 'key', window: 'main', accelerator: 'CmdOrCtrl+O' }, ['openFile']],
      [{ op: 'key', window: 'main', accelerator: 'CmdOrCtrl+S' }, ['saveFile']],
      [{ op: 'key', window: 'main', accelerator: 'CmdOrCtrl+E' }, ['exportPdf']],
    ];
    for (const [message, call] of cases) {
      await op(message);
      const got = await waitFor(
        async () => {
          const c = await calls();
          return c.length ? c : null;
        },
        { timeout: 5000, what: JSON.stringify(message) },
      );
      assert.deepEqual(got, [call], JSON.stringify(message));
      if (call[0] === 'showMcp') {
        // The page's own dialog opened; Escape closes it before the next item.
        await waitFor(() => app.eval('return document.querySelector(".kxd h3")?.textContent === "Βοηθοί AI (MCP)"'), {
          what: 'the MCP dialog',
        });
        await op({ op: 'key', window: 'main', accelerator: 'Escape' });
        await waitFor(() => app.eval('return document.querySelectorAll(".kxd-wrap").length === 0'), {
          what: 'the MCP dialog to close',
        });
      }
    }
    // A key without a menu accelerator does nothing: keys are handled in order, so once the
    // Ctrl+O pressed after it has arrived, Ctrl+Q would have arrived before it.
    await op({ op: 'key', window: 'main', accelerator: 'CmdOrCtrl+Q' });
    await op({ op: 'key', window: 'main', accelerator: 'CmdOrCtrl+O' });
    const got = await waitFor(
      async () => {
        const c = await calls();
        return c.length ? c : null;
      },
      { timeout: 5000, what: 'the call of Ctrl+O' },
    );
    assert.deepEqual(got, [['openFile']]);
  });

  test('F1 opens one help window, retitled, and brings the same one back', async () => {
    await op({ op: 'key', window: 'main', accelerator: 'F1' });
    await app.waitForLoad('help', 'vintrelle://localhost/help.html');
    const help = (await app.windows()).find((w) => w.label === 'help');
    assert.equal(help.title, 'Vintrelle: Οδηγός χρήσης');
    assert.deepEqual(await app.eval('return [innerWidth, innerHeight]', 'help'), [900, 860]);
    assert.equal((await app.windows()).find((w) => w.label === 'main').title, 'Vintrelle');

    await app.eval('window.__sameHelp = true; return true', 'help');
    await op({ op: 'minimize', window: 'help' });
    await op({ op: 'key', window: 'main', accelerator: 'F1' });
    await op({ op: 'key', window: 'help', accelerator: 'F1' });
    // The control channel answers a key once GTK has handled it, window opening included.
    assert.deepEqual(await labels(), ['main', 'help']);
    assert.equal(await app.eval('return window.__sameHelp === true', 'help'), true);

    await op({ op: 'close', window: 'help' });
    await waitFor(async () => !(await labels()).includes('help'), { what: 'the help window to close' });
    await op({ op: 'activate-menu-item', window: 'main', id: 'help' });
    await app.waitForLoad('help', 'vintrelle://localhost/help.html');
    assert.equal(await app.eval('return window.__sameHelp === undefined', 'help'), true);
  });

  test('the manuals open in the system browser', async () => {
    const before = (await records()).opener.length;
    await op({ op: 'activate-menu-item', window: 'main', id: 'help-manual' });
    await op({ op: 'activate-menu-item', window: 'help', id: 'help-quick' });
    const opened = (await records()).opener.slice(before);
    assert.equal(opened.length, 2);
    assert.equal(opened[0].kind, 'url');
    assert.match(opened[0].target, /^https:\/\/[^/]+\/vintrelle\/Vintrelle-egxeiridio\.pdf$/);
    assert.match(opened[1].target, /^https:\/\/[^/]+\/vintrelle\/Vintrelle-grigoros-odigos\.pdf$/);
  });

  test('About shows the version over main', async () => {
    const before = (await records()).dialogs.length;
    await op({ op: 'activate-menu-item', window: 'main', id: 'about' });
    const boxes = (await records()).dialogs.slice(before);
    assert.equal(boxes.length, 1);
    const { dialog, parent, title, message, kind, buttons } = boxes[0];
    assert.deepEqual(
      { dialog, parent, title, kind, buttons },
      { dialog: 'message', parent: 'main', title: 'Vintrelle', kind: 'info', buttons: 'ok' },
    );
    // The version, two line breaks and the maker's bare web address.
    assert.match(message, new RegExp(`^Έκδοση ${VERSION.replaceAll('.', '\\.')}\\n\\n[a-z0-9.-]+\\.[a-z]+$`));
  });

  test('with main closed the page items do nothing and About has no parent', async () => {
    await op({ op: 'close', window: 'main' });
    await waitFor(async () => !(await labels()).includes('main'), { what: 'main to close' });
    const before = await records();
    for (const id of ['open', 'save', 'pdf', 'mcp', 'update'])
      await op({ op: 'activate-menu-item', window: 'help', id });
    await op({ op: 'key', window: 'help', accelerator: 'CmdOrCtrl+S' });
    await op({ op: 'activate-menu-item', window: 'help', id: 'about' });
    const after = await records();
    assert.deepEqual(await labels(), ['help']);
    assert.equal(after.opener.length, before.opener.length);
    const boxes = after.dialogs.slice(before.dialogs.length);
    assert.equal(boxes.length, 1);
    assert.equal(boxes[0].parent, null);
    assert.equal(boxes[0].title, 'Vintrelle');
  });
});
