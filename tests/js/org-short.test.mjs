import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Org } from '../../page/atoms/org.js';
import { assemble, chain } from '../../page/atoms/org/namer.js';
import { groups } from '../../page/atoms/org/groups.js';
import { shortCount } from '../../page/atoms/org/short.js';

/** The chain name without locants, as every isomer is named for the short-name test. */
const shortOf = (m) => {
  const ch = chain(m, groups(m));
  return ch && assemble(ch, false);
};

/** How many of the formula's isomers carry each short name, by naming every one of them. */
function fullSearch(counts) {
  const by = new Map();
  for (const m of Org.isomers(counts, true)) {
    const s = shortOf(m);
    if (s) by.set(s, [...(by.get(s) ?? []), m]);
  }
  return by;
}

test('the short-name test built from the name counts what naming every isomer counts', () => {
  const formulas = [
    { C: 5, H: 12 },
    { C: 6, H: 10 },
    { C: 7, H: 16 },
    { C: 8, H: 16 },
    { C: 8, H: 18 },
    { C: 5, H: 10, O: 1 },
    { C: 5, H: 10, O: 2 },
    { C: 5, H: 6, O: 2 },
    { C: 6, H: 12, O: 2 },
    { C: 6, H: 14, O: 1 },
    { C: 5, H: 11, N: 1 },
    { C: 5, H: 9, N: 1, O: 1 },
    { C: 5, H: 8, Cl: 1, N: 1 },
    { C: 4, H: 8, Br: 1, Cl: 1 },
    { C: 4, H: 9, I: 1, O: 1 },
  ];
  const wrong = [];
  const seen = [0, 0, 0];
  for (const f of formulas) {
    for (const [s, ms] of fullSearch(f)) {
      const want = Math.min(ms.length, 2);
      seen[want]++;
      // Asked from each isomer that carries the name, whatever its atom order.
      for (const m of ms) {
        const got = shortCount(m, s);
        if (got !== want) wrong.push(`${Org.formula(m)} ${s}: ${got} instead of ${want}`);
      }
    }
  }
  assert.deepEqual(wrong, []);
  // Both answers occur in the table, so that a test that always says one of them fails.
  assert.ok(seen[1] > 30 && seen[2] > 30, `unique ${seen[1]}, shared ${seen[2]}`);
});

test('salts and alkoxides, which are not grown as isomers, share their short name with no isomer', () => {
  for (const s of ['CC(C)C(=O)O[Na]', 'CC(Cl)C(=O)O[Na]', 'CC(C)CO[Na]', 'ClCC(C)O[Na]']) {
    const m = Org.parse(s);
    const short = shortOf(m);
    assert.ok(short, s);
    assert.equal(fullSearch(Org.count(m)).get(short), undefined, s);
    assert.equal(shortCount(m, short), 0, s);
  }
});
