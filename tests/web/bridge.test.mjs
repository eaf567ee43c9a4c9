// The desktop bridge script in chromium: left alone on the web, and inside a stand-in for the shell's
// channel (window.__KX_IPC__, which the shell injects before the page's scripts) that records the calls.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, open } from './lib/browser.mjs';

let env;
before(async () => {
  env = await start();
});
after(async () => {
  await env?.close();
});

// answers: command -> result, or { fail: text } for a rejection.
function shellChannel(answers) {
  window.__calls = [];
  window.__KX_IPC__ = {
    invoke(cmd, args, options) {
      const bytes = args instanceof Uint8Array ? [...args] : null;
      window.__calls.push({ cmd, args: bytes ? { bytes } : args, options });
      const a = answers[cmd];
      if (a && a.fail) return Promise.reject(new Error(a.fail));
      return Promise.resolve(a === undefined ? null : a);
    },
  };
}

async function inShell(answers, fn, { clock, init } = {}) {
  const ctx = await env.browser.newContext({ permissions: ['clipboard-read', 'clipboard-write'] });
  try {
    await ctx.addInitScript(shellChannel, answers);
    if (init) await ctx.addInitScript(init);
    await ctx.addInitScript(() =>
      addEventListener('load', () => {
        window.__loadAt = Date.now();
      }),
    );
    const page = await ctx.newPage();
    if (clock) await page.clock.install();
    await page.goto(env.server.url);
    await page.waitForFunction(() => window.Nav?.v);
    // The laboratory's document handler asks once for documents from the command line as it
    // registers; the tests look at what comes after.
    await page.waitForFunction(() => window.__calls.some((c) => c.cmd === 'opened_files'));
    await page.evaluate(() => {
      window.__calls = window.__calls.filter((c) => c.cmd !== 'opened_files');
    });
    return await fn(page);
  } finally {
    await ctx.close();
  }
}

const calls = (page) => page.evaluate(() => window.__calls);

// Counts the calls that reach the browser's own worker registration, and, from the load event on
// (when the page registers its worker), the calls to whatever stands in its place by then.
function registerSpy() {
  const proto = ServiceWorkerContainer.prototype;
  const native = proto.register;
  window.__register = { native: 0, page: 0 };
  proto.register = function (...a) {
    window.__register.native++;
    return native.apply(this, a);
  };
  addEventListener('load', () => {
    const current = proto.register;
    proto.register = function (...a) {
      window.__register.page++;
      return current.apply(this, a);
    };
  });
}

// Lets the page finish what its promises have queued: a message is a task of its own, and no clock delays it.
const settle = (page) =>
  page.evaluate(
    () =>
      new Promise((r) => {
        const c = new MessageChannel();
        c.port1.onmessage = () => r();
        c.port2.postMessage(0);
      }),
  );

test('on the web nothing is replaced and the desktop objects do not exist', async () => {
  const ctx = await env.browser.newContext();
  try {
    const page = await open(ctx, env.server.url);
    const got = await page.evaluate(async () => {
      const native = (f) => /\[native code\]/.test(Function.prototype.toString.call(f));
      await navigator.serviceWorker.ready;
      return {
        cls: document.documentElement.classList.contains('desktop-app'),
        objects: [typeof window.__kxDesktop, typeof window.KxDesktop],
        native: [
          window.alert,
          window.prompt,
          window.open,
          window.print,
          URL.createObjectURL,
          URL.revokeObjectURL,
          HTMLAnchorElement.prototype.click,
          ServiceWorkerContainer.prototype.register,
          Clipboard.prototype.writeText,
        ].every(native),
        worker: (await navigator.serviceWorker.getRegistrations()).length,
      };
    });
    assert.deepEqual(got, { cls: false, objects: ['undefined', 'undefined'], native: true, worker: 1 });
  } finally {
    await ctx.close();
  }
});

test('in the shell: desktop-app on the root, no service worker, no share sheet, the objects published', () =>
  inShell(
    {},
    async (page) => {
      // The page asks for its worker on the load event; in the shell that call never reaches the browser.
      await page.waitForFunction(() => window.__register.page > 0);
      const got = await page.evaluate(async () => ({
        cls: document.documentElement.classList.contains('desktop-app'),
        workers: (await navigator.serviceWorker.getRegistrations()).length,
        register: window.__register,
        share: [typeof navigator.share, Object.getOwnPropertyDescriptor(Navigator.prototype, 'share')?.value],
        desktop: Object.keys(window.__kxDesktop).sort(),
        kx: Object.keys(window.KxDesktop).sort(),
        app: window.KxDesktop.app === window.__KX_APP__,
      }));
      assert.deepEqual(got, {
        cls: true,
        workers: 0,
        register: { native: 0, page: 1 },
        share: ['undefined', undefined],
        desktop: [
          'checkUpdate',
          'exportPdf',
          'message',
          'openFile',
          'openWaiting',
          'plain',
          'saveFile',
          'showMcp',
          'toSite',
          'updateProgress',
        ],
        kx: ['app', 'file', 'makePdf', 'mcp', 'message', 'pdf', 'plain', 'toSite'],
        app: true,
      });
    },
    { init: registerSpy },
  ));

test("toSite turns the application's own addresses into the public site, also when copying", () =>
  inShell({}, async (page) => {
    const site = 'https://vintrelle.qendo.com/';
    const cases = [
      ['vintrelle://localhost/#s=j.abc', site + '#s=j.abc'],
      ['vintrelle://localhost#/l3/thermo', site + '#/l3/thermo'],
      ['http://vintrelle.localhost/index.html', site + 'index.html'],
      ['https://vintrelle.localhost:8443/x', site + 'x'],
      ['see vintrelle://localhost/a and vintrelle://localhost/b', `see ${site}a and ${site}b`],
      ['https://example.org/vintrelle://localhost', 'https://example.org/' + site],
      ['http://vintrelle.localhost.evil.org/', 'http://vintrelle.localhost.evil.org/'],
      ['https://example.org/', 'https://example.org/'],
    ];
    for (const [text, want] of cases) assert.equal(await page.evaluate((t) => __kxDesktop.toSite(t), text), want, text);
    assert.equal(await page.evaluate(() => __kxDesktop.toSite(42)), 42);
    const copied = await page.evaluate(async () => {
      await navigator.clipboard.writeText('vintrelle://localhost/#s=d.xyz');
      return navigator.clipboard.readText();
    });
    assert.equal(copied, site + '#s=d.xyz');
  }));

test('downloads go to save_file with the bytes and the renamed, percent-encoded name', () =>
  inShell({ save_file: true }, async (page) => {
    const names = [
      ['Τρίγωνο.sheet.json', 'Τρίγωνο.pexa'],
      ['ποτήρι.json', 'ποτήρι.pexa'],
      ['A.B.JSON', 'A.pexa'],
      ['data.v2.json', 'data.v2.pexa'],
      ['notes.txt', 'notes.txt'],
      ['', 'vintrelle'],
    ];
    await page.evaluate((list) => {
      for (const [name] of list) {
        const url = URL.createObjectURL(new Blob(['{"v":1,"n":"' + name + '"}'], { type: 'application/json' }));
        const a = document.createElement('a');
        a.href = url;
        a.download = name;
        a.click(); // not in the document, as pages usually do it
        URL.revokeObjectURL(url); // revoked at once: the bytes are still there
      }
    }, names);
    await page.waitForFunction((n) => window.__calls.length === n, names.length);
    const got = await calls(page);
    got.forEach((c, i) => {
      assert.equal(c.cmd, 'save_file');
      assert.equal(decodeURIComponent(c.options.headers['X-File-Name']), names[i][1], names[i][0]);
      assert.equal(c.options.headers['X-File-Name'], encodeURIComponent(names[i][1]));
      assert.equal(Buffer.from(c.args.bytes).toString('utf8'), '{"v":1,"n":"' + names[i][0] + '"}');
    });
    // A data: link clicked in the document goes the same way.
    await page.evaluate(() => {
      const a = document.createElement('a');
      a.href = 'data:application/json,%7B%7D';
      a.download = 'x.json';
      a.textContent = 'x';
      document.body.append(a);
    });
    await page.click('a[download="x.json"]');
    await page.waitForFunction((n) => window.__calls.length === n, names.length + 1);
    const last = (await calls(page)).at(-1);
    assert.deepEqual([last.options.headers['X-File-Name'], Buffer.from(last.args.bytes).toString()], ['x.pexa', '{}']);
    assert.equal(page.url(), env.server.url, 'the page did not navigate');
  }));

test('a failed save says so in a box', () =>
  inShell({ save_file: { fail: 'disk full' } }, async (page) => {
    await page.evaluate(() => {
      const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob(['x']));
      a.download = 'a.json';
      a.click();
    });
    await page.waitForSelector('.kxd-wrap');
    assert.equal(await page.$eval('.kxd p', (p) => p.textContent), 'Η αποθήκευση δεν έγινε: disk full');
  }));

test('alert and prompt show boxes; prompt offers the site address and returns null; one Escape closes them all', () =>
  inShell({}, async (page) => {
    const ret = await page.evaluate(() => {
      const r = [alert('πρώτο'), alert(null)];
      r.push(prompt('Αντίγραψε:', 'vintrelle://localhost/#s=j.q'));
      return r;
    });
    assert.deepEqual(
      ret,
      [null, null, null].map((v, i) => (i < 2 ? undefined : null)),
    );
    await page.waitForFunction(() => document.activeElement?.matches('.kxd input'));
    const boxes = await page.$$eval('.kxd-wrap', (ws) =>
      ws.map((w) => {
        const d = w.querySelector('.kxd');
        const f = d.querySelector('input');
        return {
          role: d.getAttribute('role'),
          modal: d.getAttribute('aria-modal'),
          text: d.querySelector('p').textContent,
          field: f && [f.value, f.readOnly, f.selectionStart, f.selectionEnd],
          ok: d.querySelector('button.kxd-ok').textContent,
        };
      }),
    );
    assert.deepEqual(boxes, [
      { role: 'dialog', modal: 'true', text: 'πρώτο', field: null, ok: 'OK' },
      { role: 'dialog', modal: 'true', text: '', field: null, ok: 'OK' },
      {
        role: 'dialog',
        modal: 'true',
        text: 'Αντίγραψε:',
        field: ['https://vintrelle.qendo.com/#s=j.q', true, 0, 'https://vintrelle.qendo.com/#s=j.q'.length],
        ok: 'OK',
      },
    ]);
    const style = await page.$eval('.kxd-wrap', (w) => {
      const s = getComputedStyle(w);
      return [s.position, s.zIndex];
    });
    assert.deepEqual(style, ['fixed', '2147483000']);
    assert.equal(await page.$$eval('#kxd-css', (s) => s.length), 1);
    await page.keyboard.press('Escape');
    assert.equal(await page.$$eval('.kxd-wrap', (w) => w.length), 0);
    // OK closes only its own box.
    await page.evaluate(() => {
      alert('a');
      alert('b');
    });
    await page.click('.kxd-wrap:last-child .kxd-ok');
    assert.deepEqual(await page.$$eval('.kxd p', (ps) => ps.map((p) => p.textContent)), ['a']);
  }));

test('new windows and links with target _blank open through open_page; print goes through print_page', () =>
  inShell(
    {},
    async (page) => {
      const r = await page.evaluate(() => {
        const w = window.open('help.html');
        window.open();
        const a = document.createElement('a');
        a.href = 'https://example.org/x';
        a.target = '_blank';
        a.textContent = 'out';
        document.body.append(a);
        return w;
      });
      assert.equal(r, null);
      await page.click('a[target="_blank"]');
      // The page gets its view back 1.5 s after the shell has answered: step the page's clock over it.
      // The page's time runs on while this call travels: stop it a little ahead, never in its past.
      await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 50);
      await page.evaluate(() => {
        window.__seen = [];
        addEventListener('beforeprint', () => window.__seen.push('before'));
        addEventListener('afterprint', () => window.__seen.push('after'));
        window.print();
      });
      await settle(page);
      const seen = () => page.evaluate(() => window.__seen);
      assert.deepEqual(await seen(), ['before']);
      await page.clock.runFor(1499);
      assert.deepEqual(await seen(), ['before']);
      await page.clock.runFor(1);
      assert.deepEqual(await seen(), ['before', 'after']);
      assert.deepEqual(
        (await calls(page)).map((c) => [c.cmd, c.args]),
        [
          ['open_page', { url: env.server.url + 'help.html' }],
          ['open_page', { url: 'https://example.org/x' }],
          ['print_page', {}],
        ],
      );
      assert.equal(page.url(), env.server.url);
    },
    { clock: true },
  ));

test('one automatic update check, 5 s after load, says nothing when there is no update', () =>
  inShell(
    { update_check: null },
    async (page) => {
      // Stop the page's clock, then step it to just before and just after 5 s from the load event.
      const now = (await page.evaluate(() => Date.now())) + 50;
      await page.clock.pauseAt(now);
      const loadAt = await page.evaluate(() => window.__loadAt);
      assert.ok(now - loadAt < 4000, 'paused soon after load');
      await page.clock.runFor(loadAt + 4900 - now);
      assert.deepEqual(await calls(page), []);
      await page.clock.runFor(200);
      assert.deepEqual(
        (await calls(page)).map((c) => [c.cmd, c.args]),
        [['update_check', { auto: true }]],
      );
      await page.clock.runFor(10000);
      assert.equal((await calls(page)).length, 1);
      assert.equal(await page.$$eval('.kxd-wrap', (w) => w.length), 0);
    },
    { clock: true },
  ));

test('a manual check reports the installed version, or the failure; a second call while one runs is dropped', async () => {
  await inShell({ update_check: null }, async (page) => {
    await page.evaluate(() => {
      __kxDesktop.checkUpdate(true);
      __kxDesktop.checkUpdate(true);
    });
    await page.waitForSelector('.kxd-wrap');
    assert.equal(await page.$eval('.kxd p', (p) => p.textContent), 'Έχετε την τελευταία έκδοση του Vintrelle (0.1.6).');
    assert.equal((await calls(page)).filter((c) => c.cmd === 'update_check').length, 1);
  });
  await inShell({ update_check: { fail: 'timeout' } }, async (page) => {
    await page.evaluate(() => __kxDesktop.checkUpdate(true));
    await page.waitForSelector('.kxd-wrap');
    assert.equal(
      await page.$eval('.kxd p', (p) => p.textContent),
      'Ο έλεγχος για ενημερώσεις δεν έγινε. Είστε συνδεδεμένοι στο internet;\n\ntimeout',
    );
  });
});

test('plain turns HTML into text: sup and sub marked, block ends as line breaks, blanks tidied', () =>
  inShell({}, async (page) => {
    const cases = [
      [null, ''],
      ['H<sub>2</sub>O και 10<sup>-3</sup>', 'H_2O και 10^-3'],
      ['x<sup>a\nb</sup>', 'xa\nb'],
      ['α<br>β<br/>γ<br />δ', 'α\nβ\nγ\nδ'],
      ['α<BR>β', 'αβ'],
      ['<p>α</p><div>β</div><ul><li>γ</li></ul><table><tr><td>δ</td></tr></table><h2>ε</h2>ζ', 'α\nβ\nγ\nδ\nε\nζ'],
      ['&amp; &lt;b&gt; &eacute;', '& <b> é'],
      ['α \t<br>β', 'α\nβ'],
      ['a</p></p></p></p>b', 'a\n\nb'],
      ['  <b>x</b>  ', 'x'],
      ['<img src=x onerror="window.__ran=1">ok', 'ok'],
    ];
    for (const [html, want] of cases) {
      assert.equal(
        await page
          .evaluate((h) => [__kxDesktop.plain(h), KxDesktop.plain === __kxDesktop.plain], html)
          .then(([t, same]) => (same ? t : 'not the same function')),
        want,
        String(html),
      );
    }
    assert.equal(await page.evaluate(() => window.__ran), undefined);
  }));

const STATUS = {
  enabled: true,
  error: null,
  exe: '/opt/Vintrelle Lab/vintrelle',
  key: '0123456789abcdef0123456789abcdef',
  listening: true,
  name: 'vintrelle',
  port: 8770,
};

// The dialog's fields and texts as the user sees them.
const dialogState = () => {
  const d = document.querySelector('.kxd');
  if (!d) return null;
  const fields = [...d.querySelectorAll('.kxd-copy textarea, .kxd-copy input')];
  return {
    heading: d.querySelector('h3').textContent,
    switch: d.querySelector('.kxd-sw input').checked,
    status: [d.querySelector('.kxd-st').textContent, d.querySelector('.kxd-st').classList.contains('bad')],
    labels: [...d.querySelectorAll('h4')].map((h) => h.textContent),
    copies: fields
      .slice(0, 3)
      .map((f) => [f.tagName.toLowerCase(), f.tagName === 'TEXTAREA' ? f.rows : 0, f.readOnly, f.value]),
    port: [fields[3].value, fields[3].inputMode],
    buttons: [...d.querySelectorAll('button')].map((b) => b.textContent),
  };
};

test('the MCP dialog shows the status and the three texts the clients take', () =>
  inShell({ mcp_settings: STATUS }, async (page) => {
    await page.evaluate(() => __kxDesktop.showMcp());
    await page.waitForSelector('.kxd');
    const got = await page.evaluate(dialogState);
    const desktop = JSON.stringify(
      { mcpServers: { vintrelle: { command: STATUS.exe, args: ['--mcp-bridge'] } } },
      null,
      2,
    );
    const http = JSON.stringify(
      { url: 'http://127.0.0.1:8770/mcp', headers: { Authorization: 'Bearer ' + STATUS.key } },
      null,
      2,
    );
    assert.deepEqual(got, {
      heading: 'Βοηθοί AI (MCP)',
      switch: true,
      status: ['Ακούει στο 127.0.0.1:8770', false],
      labels: ['Claude Desktop', 'Claude Code', 'Άλλοι βοηθοί (HTTP, π.χ. LM Studio)', 'Προχωρημένα'],
      copies: [
        ['textarea', 6, true, desktop],
        ['input', 0, true, 'claude mcp add vintrelle -- "/opt/Vintrelle Lab/vintrelle" --mcp-bridge'],
        ['textarea', 5, true, http],
      ],
      port: ['8770', 'numeric'],
      buttons: ['Αντιγραφή', 'Αντιγραφή', 'Αντιγραφή', 'Νέο κλειδί', 'Κλείσιμο'],
    });
    assert.match(
      await page.$eval('.kxd p', (p) => p.textContent),
      /^Βοηθοί AI όπως το Claude \(Desktop ή Code\) ή το LM Studio χρησιμοποιούν τον Vintrelle ως εργαλείο:/,
    );
    // The text goes to the clipboard, and the button says so.
    await page.locator('.kxd-copy button').nth(1).click();
    await page.waitForFunction(
      () => [...document.querySelectorAll('.kxd-copy button')][1].textContent === 'Αντιγράφηκε',
    );
    assert.equal(
      await page.evaluate(() => navigator.clipboard.readText()),
      'claude mcp add vintrelle -- "/opt/Vintrelle Lab/vintrelle" --mcp-bridge',
    );
    await page.click('.kxd-ok');
    assert.equal(await page.$$eval('.kxd-wrap', (w) => w.length), 0);
  }));

test('the MCP dialog sends only whole ports in range, and a failed change springs back with its reason', () =>
  inShell({ mcp_settings: STATUS, mcp_configure: { fail: 'no config folder' } }, async (page) => {
    await page.evaluate(() => __kxDesktop.showMcp());
    await page.waitForSelector('.kxd');
    const configures = () =>
      page.evaluate(() => window.__calls.filter((c) => c.cmd === 'mcp_configure').map((c) => c.args));
    const setPort = async (text) => {
      await page.evaluate((t) => {
        const f = document.querySelectorAll('.kxd-copy input')[1];
        f.value = t;
        f.dispatchEvent(new Event('change'));
      }, text);
    };
    for (const text of ['65535.5', 'abc', '', '  ', '1023.4', '-8770']) {
      await setPort(text);
      assert.equal((await page.evaluate(dialogState)).port[0], '8770', text);
    }
    assert.deepEqual(await configures(), []);
    await setPort('1023.6');
    await page.waitForFunction(() => document.querySelector('.kxd-st').classList.contains('bad'));
    assert.deepEqual(await configures(), [{ enabled: true, port: 1024, renew: false }]);
    let got = await page.evaluate(dialogState);
    assert.deepEqual([got.port[0], got.status], ['8770', ['no config folder', true]]);

    // Clearing the switch while saving fails leaves it ticked.
    await page.click('.kxd-sw input');
    await page.waitForFunction(() => window.__calls.filter((c) => c.cmd === 'mcp_configure').length === 2);
    await page.waitForFunction(() => document.querySelector('.kxd-sw input').checked);
    got = await page.evaluate(dialogState);
    assert.deepEqual([got.switch, got.status], [true, ['no config folder', true]]);
    await page.click('text=Νέο κλειδί');
    await page.waitForFunction(() => window.__calls.filter((c) => c.cmd === 'mcp_configure').length === 3);
    assert.deepEqual((await configures()).slice(1), [
      { enabled: false, port: 8770, renew: false },
      { enabled: true, port: 8770, renew: true },
    ]);
  }));

test('without the MCP server the dialog is a message saying why', () =>
  inShell({ mcp_settings: { fail: 'no MCP server' } }, async (page) => {
    await page.evaluate(() => __kxDesktop.showMcp());
    await page.waitForSelector('.kxd-wrap');
    assert.deepEqual(await page.$$eval('.kxd p', (ps) => ps.map((p) => p.textContent)), [
      'Ο διακομιστής MCP δεν είναι διαθέσιμος: no MCP server',
    ]);
    assert.equal(await page.$$eval('.kxd-sw', (s) => s.length), 0);
  }));
