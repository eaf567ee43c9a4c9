// The shell calls the page's window.__kxDesktop methods by name: each one it calls is there.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startApp } from './lib/app.mjs';
import { AWAITING_PAGE_METHOD, PAGE_METHODS } from './lib/page-methods.mjs';

test('every __kxDesktop method the shell calls is a function of the page in the shell', async (t) => {
  const app = await startApp();
  t.after(() => app.quit());
  const kinds = await app.eval(`return Object.fromEntries(${JSON.stringify(PAGE_METHODS)}
    .map((m) => [m, typeof window.__kxDesktop?.[m]]))`);
  for (const name of AWAITING_PAGE_METHOD)
    assert.ok(PAGE_METHODS.includes(name), `${name} is awaited but the shell does not call it`);
  const missing = PAGE_METHODS.filter((m) => kinds[m] !== 'function' && !AWAITING_PAGE_METHOD.has(m));
  const arrived = PAGE_METHODS.filter((m) => kinds[m] === 'function' && AWAITING_PAGE_METHOD.has(m));
  assert.deepEqual(missing, [], 'the page lacks these methods that the shell calls');
  assert.deepEqual(arrived, [], 'the page defines these: take them out of AWAITING_PAGE_METHOD');
});
