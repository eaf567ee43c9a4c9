import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Org } from '../../page/atoms/org.js';

test('a text whose brackets leave atoms unbonded does not change the names of the molecules named after it', () => {
  // "(CC)C" reads as ethane and a lone carbon; its name must not be kept for methane.
  const forest = Org.parse('(CC)C');
  assert.equal(forest.b.length, 1);
  assert.equal(Org.name(forest), 'αιθάνιο');
  assert.equal(Org.name(Org.parse('C')), 'μεθάνιο');
  // Ethanol beside ethane: whatever it is called, ethane and ethanol keep their own names.
  Org.name(Org.parse('(CCO)CC'));
  assert.equal(Org.name(Org.parse('CCO')), 'αιθανόλη');
  assert.equal(Org.name(Org.parse('CC')), 'αιθάνιο');
});
