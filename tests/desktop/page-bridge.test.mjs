// The laboratory page inside the real shell: the bridge script's desktop behaviour in WebKitGTK.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { ROOT, startApp, waitFor } from './lib/app.mjs';

// The public site has one home, package.json; the page's copy is checked against it in the C++ tests.
const SITE = JSON.parse(readFileSync(join(ROOT, 'package.json'), 'utf8')).homepage + '/';

test('in the shell the page is a desktop app without a service worker, drawn at its default grade', async (t) => {
  const app = await startApp();
  t.after(() => app.quit());
  const got = await app.eval(`
    // The page asks for its worker in its load handler: past it, the bridge must have stopped that.
    if (document.readyState !== 'complete') await new Promise(r => addEventListener('load', r));
    const sw = navigator.serviceWorker;
    return {
      cls: document.documentElement.classList.contains('desktop-app'),
      workers: sw && sw.getRegistrations ? (await sw.getRegistrations()).length : 0,
      register: !sw || !/\\[native code\\]/.test(Function.prototype.toString.call(sw.register)),
      desktop: typeof window.__kxDesktop, kx: typeof window.KxDesktop,
      share: typeof navigator.share,
      grade: Level.id, bench: Nav.v,
    }`);
  assert.deepEqual(got, {
    cls: true,
    workers: 0,
    register: true,
    desktop: 'object',
    kx: 'object',
    share: 'undefined',
    grade: 'g',
    bench: 'potiri',
  });
  // The home link starts the laboratory afresh inside the window, at the grade kept from before.
  await app.eval(`Level.set('l1'); location.hash = 'aeria'; document.querySelector('a.orlalink').click(); return true`);
  await app.waitForLoad('main', 'vintrelle://localhost/index.html');
  await waitFor(() => app.eval('return window.Nav && Nav.v'), { what: 'the page to be drawn' });
  assert.deepEqual(await app.eval('return [Level.id, Nav.v, location.href]'), [
    'l1',
    'potiri',
    'vintrelle://localhost/index.html',
  ]);
});

test('a download named Τρίγωνο.sheet.json is saved through save_file as Τρίγωνο.pexa', async (t) => {
  const app = await startApp();
  t.after(() => app.quit());
  const target = join(app.home, 'home', 'saved.pexa');
  await app.dialogs([{ dialog: 'save', path: target }]);
  // The shell's channel is sealed against the page, so the call is judged by what the shell did
  // with it: the dialog it showed and the file it wrote.
  await app.eval(`
    const url = URL.createObjectURL(new Blob(['{"app":"vintrelle","v":1}'], { type: 'application/json' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = 'Τρίγωνο.sheet.json';
    a.click();
    URL.revokeObjectURL(url);
    return true`);
  const saved = await waitFor(() => app.records().then((r) => r.dialogs.find((d) => d.dialog === 'save')), {
    what: 'the save dialog',
  });
  assert.equal(saved.file_name, 'Τρίγωνο.pexa');
  await waitFor(() => existsSync(target) && readFileSync(target, 'utf8').length > 0, { what: 'the saved file' });
  assert.equal(readFileSync(target, 'utf8'), '{"app":"vintrelle","v":1}');
});

test('copied addresses of the page scheme become the public site; one Escape closes every box', async (t) => {
  const app = await startApp();
  t.after(() => app.quit());
  const copied = await app.eval(`
    const raw = 'vintrelle://localhost/#s=j.eyJ2IjoxfQ';
    await navigator.clipboard.writeText(raw);
    const clip = await navigator.clipboard.readText();
    const back = prompt('Αντίγραψε τον σύνδεσμο:', raw);
    alert('δεύτερο');
    alert('τρίτο');
    return { clip, back, field: document.querySelector('.kxd input').value, toSite: __kxDesktop.toSite(location.href) }`);
  assert.equal(copied.back, null);
  assert.equal(copied.field, SITE + '#s=j.eyJ2IjoxfQ');
  assert.equal(copied.toSite, SITE + 'index.html');
  assert.equal(copied.clip, SITE + '#s=j.eyJ2IjoxfQ');
  assert.equal(await app.eval(`return document.querySelectorAll('.kxd-wrap').length`), 3);
  await app.request({ op: 'key', window: 'main', accelerator: 'Escape' });
  await waitFor(() => app.eval(`return document.querySelectorAll('.kxd-wrap').length === 0`), {
    what: 'the boxes to close',
    timeout: 5000,
  });
});
