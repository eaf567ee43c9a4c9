// The update card of the desktop bridge script in chromium, behind a stand-in for the shell's
// channel whose update commands the test settles: the offer, the download with its bar, the
// failure with the download page, and the card's look in light and dark.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start } from './lib/browser.mjs';

let env;
before(async () => {
  env = await start();
});
after(async () => {
  await env?.close();
});

// update_check answers `offer`; update_install stays pending until the test settles it through
// window.__install.
function updateChannel(offer) {
  window.__sent = [];
  window.__KX_IPC__ = {
    invoke(cmd, args) {
      window.__sent.push([cmd, args]);
      if (cmd === 'update_check') return Promise.resolve(offer);
      if (cmd === 'update_install')
        return new Promise((resolve, reject) => {
          window.__install = { resolve, reject };
        });
      return Promise.resolve(null);
    },
  };
}

async function withCard(offer, fn, { dark = false } = {}) {
  const ctx = await env.browser.newContext({ colorScheme: dark ? 'dark' : 'light' });
  try {
    await ctx.addInitScript(updateChannel, offer);
    const page = await ctx.newPage();
    await page.clock.install();
    await page.goto(env.server.url);
    await page.waitForFunction(() => window.Nav?.v);
    // The laboratory's document handler asks once for documents from the command line as it
    // registers; the tests look at the update calls.
    await page.waitForFunction(() => window.__sent.some(([cmd]) => cmd === 'opened_files'));
    await page.evaluate(() => {
      window.__sent = window.__sent.filter(([cmd]) => cmd !== 'opened_files');
    });
    return await fn(page);
  } finally {
    await ctx.close();
  }
}

const card = (page) =>
  page.$eval('.kxu', (c) => ({
    role: c.getAttribute('role'),
    parts: [...c.children].map((e) => [
      e.tagName.toLowerCase(),
      e.className,
      e.tagName === 'DIV'
        ? [...e.children].map((b) => [b.tagName.toLowerCase(), b.className, b.textContent])
        : e.textContent,
    ]),
    focused: document.activeElement?.textContent ?? null,
  }));

const OFFER_TEXT =
  'Υπάρχει νεότερη έκδοση του Vintrelle (έχετε την 0.1.6). Με την ενημέρωση η εφαρμογή κλείνει και ξανανοίγει: αποθηκεύστε πρώτα ό,τι δουλεύετε.';

test('an offer fills the card: version, text, notes and the two buttons, Ενημέρωση focused', () =>
  withCard(['0.1.7', 'Νέο ποτήρι\nΔιορθώσεις'], async (page) => {
    await page.evaluate(() => __kxDesktop.checkUpdate(true));
    await page.waitForSelector('.kxu');
    assert.deepEqual(await card(page), {
      role: 'status',
      parts: [
        ['b', '', 'Νέα έκδοση 0.1.7'],
        ['p', '', OFFER_TEXT],
        ['p', 'kxu-notes', 'Νέο ποτήρι\nΔιορθώσεις'],
        [
          'div',
          'kxu-row',
          [
            ['button', '', 'Αργότερα'],
            ['button', 'kxu-ok', 'Ενημέρωση'],
          ],
        ],
      ],
      focused: 'Ενημέρωση',
    });
    // A second offer reuses the one card and the one style element.
    await page.evaluate(() => __kxDesktop.checkUpdate(true));
    await page.waitForFunction(() => window.__sent.length === 2);
    assert.deepEqual(
      await page.evaluate(() => [
        document.querySelectorAll('.kxu').length,
        document.querySelectorAll('#kxu-css').length,
      ]),
      [1, 1],
    );
    await page.click('.kxu button:not(.kxu-ok)');
    assert.equal(await page.$('.kxu'), null);
  }));

test('an offer without notes has no notes paragraph, and the automatic check shows it too', () =>
  withCard(['1.0.0', ''], async (page) => {
    await page.clock.runFor(5000);
    await page.waitForSelector('.kxu');
    assert.deepEqual(await page.evaluate(() => window.__sent), [['update_check', { auto: true }]]);
    assert.deepEqual(
      (await card(page)).parts.map((p) => p[1]),
      ['', '', 'kxu-row'],
    );
  }));

test('Ενημέρωση downloads with the bar, then says the application reopens', () =>
  withCard(['0.1.7', 'x'], async (page) => {
    await page.evaluate(() => __kxDesktop.checkUpdate(true));
    await page.click('.kxu button.kxu-ok');
    const state = () =>
      page.$eval('.kxu', (c) => ({
        title: c.querySelector('b').textContent,
        status: c.querySelector('p').textContent,
        width: c.querySelector('.kxu-bar > i')?.style.width ?? null,
      }));
    assert.deepEqual(await state(), { title: 'Ενημέρωση στην έκδοση 0.1.7', status: 'Κατεβαίνει…', width: '' });
    assert.deepEqual(await page.evaluate(() => window.__sent.at(-1)), ['update_install', {}]);
    const steps = [
      [0, 1000, 'Κατεβαίνει… 0%', '0%'],
      [333, 1000, 'Κατεβαίνει… 33%', '33%'],
      [994, 1000, 'Κατεβαίνει… 99%', '99%'],
      [996, 1000, 'Εγκαθίσταται…', '100%'], // rounds to 100
      [2000, 1000, 'Εγκαθίσταται…', '100%'],
      [0, 0, 'Κατεβαίνει… 0%', '0%'],
    ];
    for (const [got, total, status, width] of steps) {
      await page.evaluate(([g, t]) => __kxDesktop.updateProgress(g, t), [got, total]);
      const s = await state();
      assert.deepEqual([s.status, s.width], [status, width], `${got}/${total}`);
    }
    // Without a size the status counts megabytes with one decimal.
    await page.evaluate(() => __kxDesktop.updateProgress(3 * 1048576 + 524288, null));
    assert.equal((await state()).status, 'Κατεβαίνει… 3.5 MB');
    // An automatic check while installing leaves the card alone.
    await page.clock.runFor(6000);
    assert.equal((await state()).title, 'Ενημέρωση στην έκδοση 0.1.7');
    assert.equal(await page.evaluate(() => window.__sent.filter((s) => s[0] === 'update_check').length), 1);
    await page.evaluate(() => window.__install.resolve(null));
    await page.waitForFunction(() => document.querySelector('.kxu p').textContent === 'Η εφαρμογή ξανανοίγει…');
  }));

test('progress without a bar is ignored', () =>
  withCard(null, async (page) => {
    await page.evaluate(() => __kxDesktop.updateProgress(10, 100));
    assert.equal(await page.$('.kxu'), null);
  }));

test('a failed installation shows the reason and offers the download page', () =>
  withCard(['0.1.7', ''], async (page) => {
    await page.evaluate(() => __kxDesktop.checkUpdate(true));
    await page.click('.kxu button.kxu-ok');
    await page.evaluate(() =>
      window.__install.reject(new Error("the update was not installed: the package's signature does not verify")),
    );
    await page.waitForFunction(() => document.querySelector('.kxu b').textContent === 'Η ενημέρωση δεν έγινε');
    assert.deepEqual((await card(page)).parts, [
      ['b', '', 'Η ενημέρωση δεν έγινε'],
      ['p', 'bad', "the update was not installed: the package's signature does not verify"],
      ['p', '', 'Μπορείτε να κατεβάσετε τη νέα έκδοση από το downloads.qendo.gr/vintrelle.'],
      [
        'div',
        'kxu-row',
        [
          ['button', '', 'Κλείσιμο'],
          ['button', 'kxu-ok', 'Σελίδα λήψης'],
        ],
      ],
    ]);
    await page.click('.kxu button.kxu-ok');
    assert.equal(await page.$('.kxu'), null);
    assert.deepEqual(await page.evaluate(() => window.__sent.at(-1)), [
      'open_page',
      { url: 'https://downloads.qendo.gr/vintrelle' },
    ]);
  }));

// The computed look of the card's parts.
const look = (page) =>
  page.evaluate(() => {
    const c = document.querySelector('.kxu');
    const s = (e) => getComputedStyle(e);
    const k = s(c);
    const [later, ok] = c.querySelectorAll('button');
    const row = s(c.querySelector('.kxu-row'));
    const bold = s(c.querySelector('b'));
    return {
      card: [
        k.position,
        k.right,
        k.bottom,
        k.zIndex,
        k.backgroundColor,
        k.color,
        k.borderRadius,
        k.boxShadow,
        k.padding,
        k.fontSize,
        k.lineHeight,
      ],
      width: c.getBoundingClientRect().width,
      bold: [bold.display, bold.fontSize, bold.marginBottom],
      text: [s(c.querySelector('p')).color, s(c.querySelector('p')).marginBottom],
      notes: [
        s(c.querySelector('.kxu-notes')).whiteSpace,
        s(c.querySelector('.kxu-notes')).maxHeight,
        s(c.querySelector('.kxu-notes')).overflowY,
      ],
      row: [row.display, row.justifyContent, row.columnGap, row.marginTop],
      button: [s(later).padding, s(later).borderRadius, s(later).borderColor, s(later).backgroundColor],
      ok: [s(ok).backgroundColor, s(ok).color],
    };
  });

test('the card looks as designed, in light and dark', async () => {
  const common = {
    width: 360,
    bold: ['block', '15px', '4px'],
    row: ['flex', 'flex-end', '8px', '10px'],
    ok: ['rgb(47, 111, 222)', 'rgb(255, 255, 255)'],
  };
  const light = await withCard(['0.1.7', 'a\nb'], async (page) => {
    await page.evaluate(() => __kxDesktop.checkUpdate(true));
    await page.waitForSelector('.kxu');
    return look(page);
  });
  assert.deepEqual(light, {
    ...common,
    card: [
      'fixed',
      '16px',
      '16px',
      '2147482000',
      'rgb(255, 255, 255)',
      'rgb(20, 24, 38)',
      '14px',
      'rgba(0, 0, 0, 0.28) 0px 12px 36px 0px',
      '14px 16px',
      '14px',
      '20.3px',
    ],
    text: ['rgb(74, 85, 112)', '6px'],
    notes: ['pre-wrap', '120px', 'auto'],
    button: ['7px 13px', '9px', 'rgb(201, 207, 220)', 'rgb(244, 246, 250)'],
  });
  const dark = await withCard(
    ['0.1.7', 'a\nb'],
    async (page) => {
      await page.evaluate(() => __kxDesktop.checkUpdate(true));
      await page.waitForSelector('.kxu');
      return look(page);
    },
    { dark: true },
  );
  assert.deepEqual(dark, {
    ...common,
    card: [
      'fixed',
      '16px',
      '16px',
      '2147482000',
      'rgb(29, 34, 48)',
      'rgb(232, 236, 244)',
      '14px',
      'rgba(0, 0, 0, 0.28) 0px 12px 36px 0px',
      '14px 16px',
      '14px',
      '20.3px',
    ],
    text: ['rgb(169, 179, 200)', '6px'],
    notes: ['pre-wrap', '120px', 'auto'],
    button: ['7px 13px', '9px', 'rgb(58, 66, 86)', 'rgb(42, 49, 66)'],
  });
});

test('the bar and the failure text in light and dark', async () => {
  for (const dark of [false, true]) {
    const got = await withCard(
      ['0.1.7', ''],
      async (page) => {
        await page.evaluate(() => __kxDesktop.checkUpdate(true));
        await page.click('.kxu button.kxu-ok');
        await page.evaluate(() => __kxDesktop.updateProgress(50, 100));
        const bar = await page.evaluate(() => {
          const b = getComputedStyle(document.querySelector('.kxu-bar'));
          const i = getComputedStyle(document.querySelector('.kxu-bar > i'));
          return [
            b.height,
            b.borderRadius,
            b.backgroundColor,
            i.backgroundColor,
            i.transitionProperty,
            i.transitionDuration,
          ];
        });
        await page.evaluate(() => window.__install.reject(new Error('no')));
        await page.waitForSelector('.kxu .bad');
        return { bar, bad: await page.$eval('.kxu .bad', (e) => getComputedStyle(e).color) };
      },
      { dark },
    );
    assert.deepEqual(
      got,
      {
        bar: ['6px', '3px', dark ? 'rgb(42, 49, 66)' : 'rgb(227, 231, 239)', 'rgb(47, 111, 222)', 'width', '0.2s'],
        bad: 'rgb(179, 38, 30)',
      },
      dark ? 'dark' : 'light',
    );
  }
});
