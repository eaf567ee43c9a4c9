// Documents named on the command line: which of them are queued for the page, and that the page
// reads the queue once, by itself, with opened_files.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startApp, waitFor } from './lib/app.mjs';

test('only documents are queued, in order, and the queue is read once', async (t) => {
  // The documents live apart from the app's home, which its web processes may still be writing
  // to while they end.
  const dir = mkdtempSync(join(tmpdir(), 'vintrelle-docs-'));
  let app;
  t.after(async () => {
    await app?.quit();
    rmSync(dir, { recursive: true, force: true });
  });
  const file = (name, bytes) => {
    const p = join(dir, name);
    writeFileSync(p, bytes);
    return p;
  };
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

  // The page takes the queue itself once its document handler is registered, and says what became
  // of each document: a read error at once, the others once the document handler has looked at them.
  const messages = await waitFor(
    async () => {
      const shown = await app.eval(`return [...document.querySelectorAll('.kxd p')].map((p) => p.textContent)`);
      return shown.length >= 3 && shown;
    },
    { what: 'the three documents to be answered' },
  );
  assert.deepEqual(messages, [
    'Το «' + latin1 + '» δεν διαβάστηκε: stream did not contain valid UTF-8',
    'Το «report.PEXA» δεν άνοιξε: Η κατάσταση του πάγκου δεν είναι σωστή.',
    'Το «second.pexa» δεν άνοιξε: Δεν είναι αρχείο πειράματος αυτής της εφαρμογής.',
  ]);
  assert.deepEqual(await app.invoke('opened_files'), { ok: true, value: [] });
});

test('a start without documents queues nothing', async (t) => {
  const app = await startApp({ args: ['--verbose', 'notes.txt'] });
  t.after(() => app.quit());
  assert.deepEqual(await app.invoke('opened_files'), { ok: true, value: [] });
  assert.deepEqual(
    (await app.windows()).map((w) => w.label),
    ['main'],
  );
});
