// Shared steps of the beaker bench's browser tests: one browser, the built page, a seeded random source.
import { start, open as openPage } from '../lib/browser.mjs';

export { start };

// A fixed random sequence (a small linear congruential generator), so that exercises are repeatable.
const SEED = `(() => { let s = 12345; Math.random = () => { s = (s * 1103515245 + 12345) % 2147483648; return s / 2147483648; }; })();`;

/** A fresh page at a grade's beaker bench. */
export async function open(env, grade, { width = 1280, height = 900, seed = true } = {}) {
  const ctx = await env.browser.newContext({
    viewport: { width, height },
    reducedMotion: 'reduce',
    serviceWorkers: 'block',
  });
  const page = await openPage(ctx, env.server.url + '#/' + grade + '/potiri', { init: seed ? SEED : undefined });
  await page.waitForSelector('#v-potiri .lab');
  await page.waitForFunction(() => !document.getElementById('v-potiri').hidden);
  page.done = () => ctx.close();
  return page;
}

/** Picks a reagent on its tab, chooses an amount and pours, all through the buttons. */
export async function pour(page, tab, id, amount) {
  await page.click(`#v-potiri [data-tab="${tab}"]`);
  await page.click(`#v-potiri [data-r="${id}"]`);
  if (amount !== undefined) await page.click(`#v-potiri #amts [data-am="${amount}"]`);
  await page.click('#v-potiri #bPour');
}

/** The log as plain data: title, text and the equations of each entry, newest first. */
export function logOf(page) {
  return page.$$eval('#v-potiri #log .lab-e', (els) =>
    els.map((e) => ({
      title: e.querySelector('h4')?.textContent ?? '',
      txt: e.querySelector('.lab-txt')?.textContent ?? '',
      eqs: [...e.querySelectorAll('.lab-eq')].map((x) => x.textContent),
      what: [...e.querySelectorAll('.lab-what')].map((x) => x.textContent),
      notes: [...e.querySelectorAll('.lab-note')].map((x) => x.textContent),
      bad: [...e.querySelectorAll('.lab-bad')].map((x) => x.textContent),
    })),
  );
}

export const text = (page, id) => page.textContent('#v-potiri #' + id);
