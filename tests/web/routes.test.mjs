import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, open, shown } from './lib/browser.mjs';

let env;
before(async () => {
  env = await start();
});
after(async () => {
  await env?.close();
});

async function fresh(fn) {
  const ctx = await env.browser.newContext();
  try {
    return await fn(ctx);
  } finally {
    await ctx.close();
  }
}

test('first start with no storage shows grade g and the beaker, and stores the grade', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url);
    assert.deepEqual(await shown(page), { grade: 'g', bench: ['potiri'], pressed: 'potiri', hash: '', stored: 'g' });
    const labels = await page.$$eval('#nav button', (bs) => bs.map((b) => b.textContent));
    assert.deepEqual(labels, ['Ποτήρι', 'Άτομο', 'Οργανική', 'Καύση', 'Λύτης', 'Φύλλα εργασίας']);
    assert.deepEqual(page.errors, []);
  }));

test('deep links at load: grade stored, fragment replaced without a history entry; malformed ones ignored', async () => {
  const cases = [
    ['#/l3/thermo', { grade: 'l3', bench: ['thermo'], pressed: 'thermo', hash: '#thermo', stored: 'l3' }],
    ['#/l2/atomo', { grade: 'l2', bench: ['organiki'], pressed: 'organiki', hash: '#organiki', stored: 'l2' }],
    ['#/b', { grade: 'b', bench: ['potiri'], pressed: 'potiri', hash: '#potiri', stored: 'b' }],
    ['#/l5/potiri', { grade: 'g', bench: ['potiri'], pressed: 'potiri', hash: '#/l5/potiri', stored: 'g' }],
    ['#/l3/Thermo', { grade: 'g', bench: ['potiri'], pressed: 'potiri', hash: '#/l3/Thermo', stored: 'g' }],
  ];
  const plain = await fresh(async (ctx) => (await open(ctx, env.server.url)).evaluate(() => history.length));
  for (const [frag, want] of cases) {
    await fresh(async (ctx) => {
      const page = await open(ctx, env.server.url + frag);
      assert.deepEqual(await shown(page), want, frag);
      assert.equal(await page.evaluate(() => history.length), plain, frag + ': no further history entry');
    });
  }
});

test('a bench fragment of another grade switches to the first of l3, l1, b that has it', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url);
    for (const [frag, grade] of [
      ['mpataria', 'l3'],
      ['meigma', 'b'],
      ['aeria', 'l1'],
      ['thermo', 'l3'],
    ]) {
      await page.evaluate((f) => {
        location.hash = f;
      }, frag);
      await page.waitForFunction((f) => window.Nav.v === f, frag);
      const s = await shown(page);
      assert.deepEqual([s.grade, s.bench, s.pressed, s.stored], [grade, [frag], frag, grade], frag);
    }
    // A bench the grade has keeps the grade.
    await page.evaluate(() => {
      location.hash = 'kafsi';
    });
    await page.waitForFunction(() => window.Nav.v === 'kafsi');
    assert.equal((await shown(page)).grade, 'l3');
  }));

test('the same bench fragment at load switches the grade too', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url + '#mpataria');
    assert.deepEqual(await shown(page), {
      grade: 'l3',
      bench: ['mpataria'],
      pressed: 'mpataria',
      hash: '#mpataria',
      stored: 'l3',
    });
  }));

test('a deep link while running replaces the fragment in place and changes grade', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url);
    const before = await page.evaluate(() => history.length);
    await page.evaluate(() => {
      location.hash = '/l1/aeria';
    });
    await page.waitForFunction(() => window.Nav.v === 'aeria');
    const s = await shown(page);
    assert.deepEqual([s.grade, s.hash, s.stored], ['l1', '#aeria', 'l1']);
    // Setting the fragment made one entry; the replacement made none.
    assert.equal(await page.evaluate(() => history.length), before + 1);
    await page.evaluate(() => {
      location.hash = '/l1/potiri';
    });
    await page.waitForFunction(() => window.Nav.v === 'potiri');
    assert.equal((await shown(page)).hash, '#potiri');
  }));

test("an unknown fragment, a snapshot and an empty one show the grade's first bench", () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url + '#/l3/thermo');
    for (const frag of ['nosuch', 's=j.e30', 'f=j.e30', '']) {
      await page.evaluate((f) => {
        location.hash = f;
      }, frag);
      await page.waitForFunction(() => window.Nav.v === 'potiri');
      assert.equal((await shown(page)).grade, 'l3', frag);
    }
  }));

test('grade buttons: a click changes grade; the current one again re-runs every listener', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url);
    await page.evaluate(() => {
      window.runs = [];
      Level.fn.unshift(() => runs.push('first:' + Level.id));
      Level.fn.push(() => runs.push('last:' + Level.id));
    });
    await page.click('#grd button[data-g="g"]');
    await page.click('#grd button[data-g="l2"]');
    assert.deepEqual(await page.evaluate(() => runs), ['first:g', 'last:g', 'first:l2', 'last:l2']);
    const s = await shown(page);
    assert.deepEqual([s.grade, s.bench, s.stored], ['l2', ['organiki'], 'l2']);
    const pressed = await page.$$eval('#grd button', (bs) =>
      bs.map((b) => [b.dataset.g, b.getAttribute('aria-pressed'), b.getAttribute('aria-label')]),
    );
    assert.deepEqual(pressed, [
      ['b', 'false', 'Β΄ Γυμνασίου'],
      ['g', 'false', 'Γ΄ Γυμνασίου'],
      ['l1', 'false', 'Α΄ Λυκείου'],
      ['l2', 'true', 'Β΄ Λυκείου'],
      ['l3', 'false', 'Γ΄ Λυκείου'],
    ]);
    await page.evaluate(() => Level.set('nope'));
    assert.equal((await page.evaluate(() => runs)).length, 4);
  }));

test('bench buttons set the fragment; fylla hides the share row; a bench change hides the share message', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url);
    await page.evaluate(() => {
      document.getElementById('shM').hidden = false;
    });
    await page.click('#nav button[data-b="potiri"]');
    assert.equal(await page.$eval('#shM', (e) => e.hidden), false, 'same bench keeps the message');
    await page.click('#nav button[data-b="fylla"]');
    const s = await shown(page);
    assert.deepEqual([s.hash, s.bench, s.pressed], ['#fylla', ['fylla'], 'fylla']);
    assert.deepEqual(await page.evaluate(() => [shr.hidden, shM.hidden]), [true, true]);
    await page.click('#nav button[data-b="kafsi"]');
    assert.equal(await page.$eval('#shr', (e) => e.hidden), false);
  }));

test('a grade with a single bench hides the bench bar', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url);
    await page.evaluate(() => {
      Level.CFG.l2.bench = ['potiri'];
      Level.set('l2');
    });
    assert.equal(await page.$eval('#nav', (e) => e.hidden), true);
    await page.evaluate(() => Level.set('g'));
    assert.equal(await page.$eval('#nav', (e) => e.hidden), false);
  }));

test('bench hooks and ShowHook run on navigation, in order', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url + '#/l3/potiri');
    const calls = await page.evaluate(() => {
      const log = [];
      window.KinUI = { show: () => log.push('kin.show'), hide: () => log.push('kin.hide') };
      window.HeatUI = { show: () => log.push('heat.show') };
      window.ElUI = { showG: () => log.push('el.G'), showY: () => log.push('el.Y') };
      ShowHook.leave.push((b) => log.push('leave:' + b));
      ShowHook.on.isorropia = () => log.push('on:isorropia');
      ShowHook.always.push((b) => log.push('always:' + b));
      for (const b of ['thermo', 'taxytita', 'mpataria', 'isorropia']) {
        location.hash = b;
        Nav();
      }
      return log;
    });
    assert.deepEqual(calls, [
      'kin.hide',
      'heat.show',
      'leave:thermo',
      'always:thermo',
      'kin.show',
      'leave:taxytita',
      'always:taxytita',
      'el.G',
      'kin.hide',
      'leave:mpataria',
      'always:mpataria',
      'kin.hide',
      'leave:isorropia',
      'on:isorropia',
      'always:isorropia',
    ]);
  }));

test('switching to b picks an allowed bath with a graphite anode and pours it afresh', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url + '#/l3/ilektrolysi');
    const got = await page.evaluate(() => {
      const sets = [];
      let y = { i: 2, an: 'Ag', U: 4.5, ind: true };
      window.Electro = {
        BATHS: [
          ['cuso4', 0.5],
          ['h2so4', 1],
          ['ki', 0.5],
          ['na2so4', 0.5],
          ['x', 0],
          ['water', 0],
        ],
      };
      window.ElUI = {
        getY: () => ({ ...y }),
        setY: (r) => {
          sets.push({ ...r });
          y = { ...r };
        },
      };
      Level.set('b');
      Level.set('l3');
      y.i = 3; // a bath b allows stays chosen
      y.an = 'Cu';
      Level.set('b');
      return sets;
    });
    assert.deepEqual(got, [
      { i: 1, an: 'C', U: 4.5, ind: true },
      { i: 1, an: 'C', U: 4.5, ind: true },
      { i: 3, an: 'C', U: 4.5, ind: true },
    ]);
  }));

test('the bench bar scrolls its pressed button to 60 px from its left edge', () =>
  fresh(async (ctx) => {
    const page = await ctx.newPage();
    await page.setViewportSize({ width: 480, height: 800 });
    await page.goto(env.server.url + '#/l3/isorropia');
    await page.waitForFunction(() => window.Nav && window.Nav.v === 'isorropia');
    await page.evaluate(() => document.fonts.ready);
    const offset = await page.$eval('#nav', (bar) => {
      const b = bar.querySelector('[aria-pressed="true"]');
      return b.getBoundingClientRect().left - bar.getBoundingClientRect().left;
    });
    assert.ok(Math.abs(offset - 60) <= 1, 'offset ' + offset);
  }));

test('storage that refuses every read and write leaves grades, routes and looks working for the page', () =>
  fresh(async (ctx) => {
    await ctx.addInitScript(() => {
      const no = () => {
        throw new DOMException('denied', 'SecurityError');
      };
      Storage.prototype.getItem = no;
      Storage.prototype.setItem = no;
    });
    const page = await open(ctx, env.server.url + '#/l3/thermo');
    const got = await page.evaluate(() => ({
      grade: Level.id,
      bench: Nav.v,
      hash: location.hash,
      look: document.documentElement.getAttribute('data-look'),
    }));
    assert.deepEqual(got, { grade: 'l3', bench: 'thermo', hash: '#thermo', look: 'notebook' });
    await page.click('#grd button[data-g="b"]');
    assert.equal(await page.evaluate(() => Level.id), 'b');
    await page.click('.lookbtn');
    await page.click('.lookmenu [data-look="aegean"]');
    assert.equal(await page.evaluate(() => document.documentElement.getAttribute('data-look')), 'aegean');
    assert.deepEqual(page.errors, []);
  }));

test("a bench this build does not have says so and offers the grade's benches that it has", () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url + '#/l2');
    assert.equal(await page.evaluate(() => Nav.v), 'organiki');
    const note = await page.$eval('#v-organiki .nobench', (n) => ({
      text: n.querySelector('p').textContent,
      links: [...n.querySelectorAll('a')].map((a) => [a.textContent, a.getAttribute('href')]),
    }));
    assert.equal(
      note.text,
      'Ο πάγκος «Οργανική» δεν υπάρχει σε αυτή την έκδοση του εργαστηρίου· σε αυτή την τάξη μπορείς να δουλέψεις στους πάγκους:',
    );
    assert.deepEqual(note.links, [
      ['Λύτης', '#solvo'],
      ['Ποτήρι', '#potiri'],
    ]);
    await page.click('#v-organiki .nobench a[href="#potiri"]');
    await page.waitForFunction(() => Nav.v === 'potiri');
    assert.equal(await page.$$eval('#v-potiri .nobench', (n) => n.length), 0, 'a bench that exists has no note');
    assert.deepEqual(page.errors, []);
  }));
