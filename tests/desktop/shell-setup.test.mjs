// Documents named on the command line: which of them are queued for the page, and how the page
// reads the queue (once) with opened_files.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startApp } from './lib/app.mjs';

test('only documents are queued, in order, and the queue is read once', async (t) => {
  // The documents live apart from the app's home, which its web processes may still be writing
  // to while they end.
  const dir = mkdtempSync(join(tmpdir(), 'vintrelle-docs-'));
  let app;
  t.after(async () => {
    await app?.quit();
    rmSync(dir, { recursive: true, force: true });
  });
  const file = (name, bytes) => { const p = join(dir, name); writeFileSync(p, bytes); return p; };
  const report = file('report.PEXA', '{"app":"vintrelle","v":1,"l":"g","b":"potiri","s":{"t":"Χλώριο"}}\n');
  const notes = file('notes.txt', 'notes');
  const hidden = file('.pexa', '{}');
  const backup = file('lab.pexa.bak', '{}');
  const five = file('lab.pexa5', '{}');
  const second = file('second.pexa', '{}');
  const latin1 = file('latin1.Pexa', Buffer.from([0x7b, 0xe9, 0x7d]));
  mkdirSync(join(dir, 'folder.pexa'));

  app = await startApp({
    args: [report, notes, hidden, backup, five, join(dir, 'missing.pexa'), join(dir, 'folder.pexa'), second, latin1],
  });

  // The second document goes away after the start: its entry carries the system's error.
  rmSync(second);
  const first = await app.invoke('opened_files');
  assert.equal(first.ok, true, first.error);
  assert.equal(first.value.length, 3, JSON.stringify(first.value));
  assert.deepEqual(first.value[0], ['report.PEXA', '{"app":"vintrelle","v":1,"l":"g","b":"potiri","s":{"t":"Χλώριο"}}\n', '']);
  assert.equal(first.value[1][0], second);
  assert.equal(first.value[1][1], '');
  assert.ok(first.value[1][2].length > 0, 'a missing document names its error');
  assert.deepEqual(first.value[2], [latin1, '', 'stream did not contain valid UTF-8']);

  assert.deepEqual(await app.invoke('opened_files'), { ok: true, value: [] });
});

test('a start without documents queues nothing', async (t) => {
  const app = await startApp({ args: ['--verbose', 'notes.txt'] });
  t.after(() => app.quit());
  assert.deepEqual(await app.invoke('opened_files'), { ok: true, value: [] });
  assert.deepEqual((await app.windows()).map((w) => w.label), ['main']);
});
