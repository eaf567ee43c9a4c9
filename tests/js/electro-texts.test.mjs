// The number, voltage, duration and mass texts of the battery and electrolysis benches.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { num, volts, duration, mass } from '../../page/physchem/el/texts.js';

test('numbers: decimal comma, no trailing zeros, a true minus sign, 0 for what rounds away', () => {
  const cases = [
    [[1.1], '1,1'],
    [[1.1, 4], '1,1'],
    [[0.9795123, 4], '0,9795'],
    [[2, 3], '2'],
    [[0.001, 3], '0,001'],
    [[0.0004, 3], '0'],
    [[0.0005, 3], '0,001'],
    [[-0.76], '−0,76'],
    [[-0.004], '0'],
    [[6253.4, 0], '6253'],
    [[0.5, 0], '1'],
    [[0.49, 0], '0'],
    [[4.75, 1], '4,8'],
    [[-0.0001, 1], '0'],
    [[12, 1], '12'],
  ];
  for (const [args, want] of cases) assert.equal(num(...args), want, JSON.stringify(args));
});

test('voltmeter: two decimals always, 0,00 below half a millivolt', () => {
  for (const [E, want] of [
    [1.1, '1,10 V'],
    [0.0004, '0,00 V'],
    [0.0005, '0,00 V'],
    [0.0592, '0,06 V'],
    [2.71, '2,71 V'],
  ]) {
    assert.equal(volts(E), want, String(E));
  }
});

test('durations in seconds, minutes and hours', () => {
  const cases = [
    [0, '0 s'],
    [45, '45 s'],
    [60, '1 λεπτό'],
    [90, '1,5 λεπτά'],
    [600, '10 λεπτά'],
    [3599, '60 λεπτά'],
    [3600, '1 ώρα'],
    [3660, '1 ώρα'],
    [3960, '1,1 ώρες'],
    [5400, '1,5 ώρες'],
    [36000, '10 ώρες'],
    [360000, '100 ώρες'],
  ];
  for (const [s, want] of cases) assert.equal(duration(s), want, String(s));
});

test('masses: three decimals, and a word for less than a milligram', () => {
  for (const [g, want] of [
    [10, '10 g'],
    [9.8657, '9,866 g'],
    [0.0005, '0,001 g'],
    [0.0004, 'λιγότερο από 1 mg'],
    [0, 'λιγότερο από 1 mg'],
  ]) {
    assert.equal(mass(g), want, String(g));
  }
});
