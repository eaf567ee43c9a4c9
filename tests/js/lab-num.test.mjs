import { test } from 'node:test';
import assert from 'node:assert/strict';
import { num, sci, grams, readNum, sup, fixed } from '../../page/beaker/lab/num.js';

test('num writes fixed decimals with a comma, the true minus and no trailing zeros', () => {
  const cases = [
    [[1.5], '1,5'],
    [[2], '2'],
    [[2.004], '2'],
    [[2.005, 3], '2,005'],
    [[-3.25], '−3,25'],
    [[0.004], '0'],
    [[0.005], '0,01'],
    [[-0.004], '0'],
    [[12.345, 1], '12,3'],
    [[100, 0], '100'],
    [[7.0001, 1], '7'],
    [[0.25, 3], '0,25'],
    [[1234.5], '1234,5'],
    [[NaN], '–'],
    [[Infinity], '–'],
  ];
  for (const [args, want] of cases) assert.equal(num(...args), want, `num(${args.join(', ')})`);
});

test('sci keeps small values readable with a superscript power of ten', () => {
  const cases = [
    [0.5, '0,5'],
    [0.0123456, '0,012'],
    [0.00512, '0,0051'],
    [0.001, '0,001'],
    [1.234, '1,234'],
    [0.00098, '9,8·10⁻⁴'],
    [2.5e-7, '2,5·10⁻⁷'],
    [1e-10, '1·10⁻¹⁰'],
    [3.04e-12, '3·10⁻¹²'],
    // the mantissa never shows as 10: it carries into the exponent
    [9.96e-5, '1·10⁻⁴'],
    [0, '0'],
  ];
  for (const [x, want] of cases) assert.equal(sci(x), want, `sci(${x})`);
});

test('grams: a trace word below 0.01 g, two decimals below 1 g, one above, then a no-break space', () => {
  const cases = [
    [0.004, 'ίχνη'],
    [0.01, '0,01\u00a0g'],
    [0.456, '0,46\u00a0g'],
    [1.26, '1,3\u00a0g'],
    [12, '12\u00a0g'],
    [0.999, '1\u00a0g'],
  ];
  for (const [g, want] of cases) assert.equal(grams(g), want, `grams(${g})`);
});

test('readNum accepts a decimal comma or point and refuses anything else', () => {
  const ok = [
    ['0,45', 0.45],
    [' 0.45 ', 0.45],
    ['1', 1],
    [',5', 0.5],
    ['−2,5', -2.5],
    ['3,', 3],
  ];
  for (const [t, want] of ok) assert.equal(readNum(t), want, t);
  for (const t of ['', 'abc', '0,4,5', '1e3', '0.4 M', null, '--1']) assert.ok(Number.isNaN(readNum(t)), String(t));
});

test('sup writes negative exponents in superscript', () => {
  assert.equal(sup(-14), '⁻¹⁴');
  assert.equal(sup(3), '³');
});

test('fixed decimals keep the zeros a meter shows', () => {
  const cases = [
    [7, 1, '7,0'],
    [6.95, 1, '7,0'],
    [12.349, 1, '12,3'],
    [-0.04, 1, '0,0'],
    [-1.25, 2, '−1,25'],
    [NaN, 1, '–'],
  ];
  for (const [x, d, want] of cases) assert.equal(fixed(x, d), want, `${x}`);
});
