import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Share } from '../../page/sheets/share.js';
import { Vintrix } from '../../page/beaker/vintrix.js';

const b64url = (s) => Buffer.from(s, 'utf8').toString('base64url');
const snap = (s, over = {}) => ({ v: 1, l: 'g', b: 'potiri', s, ...over });

async function bad(promiseOrFn, message) {
  const run = typeof promiseOrFn === 'function' ? Promise.resolve().then(promiseOrFn) : promiseOrFn;
  await assert.rejects(run, (e) => {
    assert.ok(e instanceof Share.Bad, 'a Share.Bad, not ' + e);
    if (message !== undefined) assert.equal(e.message, message);
    return true;
  });
}

test('packed text round-trips Greek text, large records and both prefixes', async () => {
  const big = {
    v: 1,
    l: 'l3',
    b: 'potiri',
    s: { s: Array.from({ length: 1500 }, (_, i) => (i % 7 ? ['hcl', i + 0.5] : ['t', 40])) },
  };
  const records = [{ t: 'Χρυσή βροχή: ιωδιούχος μόλυβδος ΐΰ', n: [1, -2.5e-9, null, true] }, big, {}, 'μόνο κείμενο'];
  for (const rec of records) {
    for (const plain of [false, true]) {
      const text = await Share.pack(rec, { plain });
      assert.equal(text.slice(0, 2), plain ? 'j.' : 'd.');
      assert.match(text.slice(2), /^[A-Za-z0-9_-]*$/, 'base64url without "="');
      assert.deepEqual(await Share.unpack(text), rec);
    }
  }
  // The "j." form is exactly base64url of the JSON; the compressed one is smaller for a large state.
  assert.equal(await Share.pack({ a: 'é' }, { plain: true }), 'j.' + b64url('{"a":"é"}'));
  const d = await Share.pack(big);
  const j = await Share.pack(big, { plain: true });
  assert.ok(d.length * 5 < j.length, `compressed ${d.length} vs plain ${j.length}`);
});

test('damaged packed text is refused with Share.Bad', async () => {
  const good = await Share.pack({ a: 1 });
  const cases = [
    undefined,
    42,
    '',
    'd.',
    'x.' + b64url('{}'),
    'j.' + b64url('{'),
    'j.' + b64url('{}') + '=',
    'j.a+b/',
    'j.abcde',
    good.slice(0, -3),
    good.slice(0, 2) + 'A' + good.slice(3),
    'j.' + Buffer.from([0xff, 0xfe, 0x22]).toString('base64url'),
    'd.' + b64url('{"a":1}'),
  ];
  for (const text of cases) await bad(Share.unpack(text), Share.MSG.packed);
});

test('a small packed text that inflates beyond the limit is refused as too large', async () => {
  const huge = 'j.' + 'A'.repeat(12 * 1024 * 1024);
  await bad(Share.unpack(huge), Share.MSG.big);
  const bomb = await Share.pack({ z: '0'.repeat(9 * 1024 * 1024) });
  assert.ok(bomb.length < 64 * 1024, 'the bomb itself is small: ' + bomb.length);
  await bad(Share.unpack(bomb), Share.MSG.big);
});

test('Share.state keeps only the bench form and copies it', () => {
  const steps = [
    ['hcl', 25],
    ['naoh', 10],
    ['t', 55],
    ['Zn/Cl/0.1', 5],
    ['ph', 3],
  ];
  const input = snap({ s: steps, extra: '<b>' }, { junk: 1, app: 'vintrelle' });
  const out = Share.state(input);
  assert.deepEqual(out, { v: 1, l: 'g', b: 'potiri', s: { s: steps } });
  out.s.s[0][1] = 99;
  assert.equal(steps[0][1], 25, 'the cleaned record is a copy');
  assert.deepEqual(Share.state(snap({ s: [] })), { v: 1, l: 'g', b: 'potiri', s: { s: [] } });
  const others = [
    [
      { l: 'l3', b: 'mpataria', s: { a: ['Mg', 0.001], b: ['Ag', 2], c: 1 } },
      { a: ['Mg', 0.001], b: ['Ag', 2] },
    ],
    [
      { l: 'l3', b: 'ilektrolysi', s: { i: 0, an: 'Cu', U: 4.5, ind: true, st: {} } },
      { i: 0, an: 'Cu', U: 4.5, ind: true },
    ],
    [
      { l: 'b', b: 'ilektrolysi', s: { i: 1, an: 'C', U: 9, ind: false } },
      { i: 1, an: 'C', U: 9, ind: false },
    ],
    [{ l: 'l3', b: 'isorropia', s: { id: 'no2', t: 5 } }, { id: 'no2' }],
  ];
  for (const [input, state] of others) {
    assert.deepEqual(Share.state({ v: 1, ...input }), { v: 1, l: input.l, b: input.b, s: state }, input.b);
  }
});

test("Share.state refuses what is not a grade, a bench of it with a state, or that bench's form", async () => {
  const M = Share.MSG;
  const cases = [
    [null, M.snap],
    [[], M.snap],
    ['potiri', M.snap],
    [snap({ s: [] }, { v: 2 }), M.version],
    [{ l: 'g', b: 'potiri', s: { s: [] } }, M.version],
    [snap({ s: [] }, { l: 'l4' }), M.grade],
    [snap({ s: [] }, { l: undefined }), M.grade],
    [snap({ s: [] }, { l: 'constructor' }), M.grade],
    [snap({ s: [] }, { l: '<script>alert(1)</script>' }), M.grade],
    [snap({ s: [] }, { b: 'nosuch' }), M.bench],
    [snap({ s: [] }, { b: 'fylla' }), M.bench],
    [snap({ s: [] }, { b: 'toString' }), M.bench],
    [snap({ s: [] }, { b: undefined }), M.bench],
    [snap({ s: [] }, { b: 'mpataria' }), M.notInGrade],
    [snap({ id: 'x' }, { l: 'l3', b: 'isorropia' }), M.state],
    [snap({ id: 'toString' }, { l: 'l3', b: 'isorropia' }), M.state],
    [snap({ a: ['Zn', 1], b: ['Xx', 1] }, { l: 'l3', b: 'mpataria' }), M.state],
    [snap({ a: ['Zn', 0.5], b: ['Cu', 1] }, { l: 'l3', b: 'mpataria' }), M.state],
    [snap({ a: ['Zn', 1] }, { l: 'l3', b: 'mpataria' }), M.state],
    [snap({ a: ['Zn', '1'], b: ['Cu', 1] }, { l: 'l3', b: 'mpataria' }), M.state],
    [snap({ i: 99, an: 'C', U: 9, ind: false }, { l: 'l3', b: 'ilektrolysi' }), M.state],
    [snap({ i: 0.5, an: 'C', U: 9, ind: false }, { l: 'l3', b: 'ilektrolysi' }), M.state],
    [snap({ i: 0, an: 'Au', U: 9, ind: false }, { l: 'l3', b: 'ilektrolysi' }), M.state],
    [snap({ i: 0, an: 'C', U: 5, ind: false }, { l: 'l3', b: 'ilektrolysi' }), M.state],
    [snap({ i: 0, an: 'C', U: 9 }, { l: 'l3', b: 'ilektrolysi' }), M.state],
    // The lower-secondary grade offers only its own baths, always with a graphite anode.
    [snap({ i: 0, an: 'C', U: 9, ind: false }, { l: 'b', b: 'ilektrolysi' }), M.state],
    [snap({ i: 1, an: 'Cu', U: 9, ind: false }, { l: 'b', b: 'ilektrolysi' }), M.state],
    [snap({ fuel: 'ch4' }, { b: 'kafsi' }), M.noForm],
    [snap(undefined), M.state],
    [snap([['hcl', 1]]), M.state],
    [snap({ s: 'hcl' }), M.state],
    [snap({ s: Array.from({ length: 2001 }, () => ['hcl', 1]) }), M.steps],
    [snap({ s: [['hcl', -5]] }), M.step(1)],
    [
      snap({
        s: [
          ['hcl', 1],
          ['hcl', 0],
        ],
      }),
      M.step(2),
    ],
    [snap({ s: [['hcl', Infinity]] }), M.step(1)],
    [snap({ s: [['hcl', NaN]] }), M.step(1)],
    [snap({ s: [['hcl', '25']] }), M.step(1)],
    [snap({ s: [['hcl', null]] }), M.step(1)],
    [snap({ s: [['hcl']] }), M.step(1)],
    [snap({ s: [['hcl', 1, 2]] }), M.step(1)],
    [snap({ s: ['hcl'] }), M.step(1)],
    [snap({ s: [['t', 101]] }), M.step(1)],
    [snap({ s: [['t', -1]] }), M.step(1)],
    [snap({ s: [['t', '50']] }), M.step(1)],
    [snap({ s: [['nosuch', 5]] }), M.reagent(1)],
    [
      snap({
        s: [
          ['hcl', 5],
          ['<img src=x onerror=alert(1)>', 5],
        ],
      }),
      M.reagent(2),
    ],
    [snap({ s: [['Xx/Cl/0.1', 5]] }), M.reagent(1)],
    [snap({ s: [['Zn/Cl/0', 5]] }), M.reagent(1)],
    [snap({ s: [['Zn/Cl/1e3', 5]] }), M.reagent(1)],
    [snap({ s: [[{ id: 'hcl' }, 5]] }), M.reagent(1)],
  ];
  for (const [input, message] of cases) {
    await bad(() => Share.state(input), message);
  }
});

test("a document is refused when it is another app's or lacks its bench or state", async () => {
  const doc = { app: 'vintrelle', v: 1, l: 'l1', b: 'potiri', s: { s: [['hcl', 10]] } };
  assert.deepEqual(Share.doc(doc, 'vintrelle'), { v: 1, l: 'l1', b: 'potiri', s: { s: [['hcl', 10]] } });
  const M = Share.MSG;
  const cases = [
    [{ ...doc, app: 'other' }, M.app],
    [{ ...doc, app: undefined }, M.app],
    ['{}', M.app],
    [null, M.app],
    [{ app: 'vintrelle', v: 1, l: 'g', s: { s: [] } }, M.missing],
    [{ app: 'vintrelle', v: 1, l: 'g', b: 'potiri' }, M.missing],
    [{ ...doc, s: { s: [['hcl', -1]] } }, M.step(1)],
  ];
  for (const [input, message] of cases) await bad(() => Share.doc(input, 'vintrelle'), message);
});

test('Share.reag gives shelf reagents and made ones, and nothing for text it cannot make', () => {
  assert.equal(
    Share.reag('hcl'),
    Vintrix.SHELF.find((r) => r.id === 'hcl'),
  );
  const made = Share.reag('Zn/Cl/0.1');
  assert.equal(made.kind, 'l');
  assert.equal(made.M, 0.1);
  assert.equal(made.mk, 'Zn/Cl/0.1');
  assert.deepEqual(made.c, Vintrix.make('Zn', 'Cl', 0.1).c);
  for (const id of [
    '',
    'HCL',
    'Zn/Cl',
    'Zn/Cl/',
    'Zn/Cl/-1',
    'Zn/Cl/0.1/2',
    'constructor/Cl/0.1',
    'Zn/toString/1',
    'x'.repeat(41),
    42,
    null,
    undefined,
    ['hcl'],
  ]) {
    assert.equal(Share.reag(id), null, String(id));
  }
});

test('script-like strings stay inert: refused, never evaluated, never in the cleaned record', async () => {
  globalThis.__hit = 0;
  const evil = '"><img src=x onerror="globalThis.__hit=1">';
  const text = await Share.pack({ v: 1, l: 'g', b: 'potiri', s: { s: [['hcl', 5]], t: evil, toString: evil } });
  const out = Share.state(await Share.unpack(text));
  assert.deepEqual(out, { v: 1, l: 'g', b: 'potiri', s: { s: [['hcl', 5]] } });
  assert.ok(!JSON.stringify(out).includes('img'));
  const proto = JSON.parse('{"v":1,"l":"g","b":"potiri","s":{"s":[]},"__proto__":{"polluted":1}}');
  Share.state(proto);
  assert.equal({}.polluted, undefined);
  assert.equal(globalThis.__hit, 0);
});
