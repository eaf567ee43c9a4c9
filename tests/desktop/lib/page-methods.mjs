// The methods of window.__kxDesktop that the shell calls by name: the shell's build reads the same
// list (shell/page_methods.json) and does not compile a call of a name that is not in it.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { ROOT } from './app.mjs';

export const PAGE_METHODS = JSON.parse(readFileSync(join(ROOT, 'shell', 'page_methods.json'), 'utf8'));

// Names the shell already calls whose page side is still being written. A name leaves this set in
// the change that defines it in the page: the contract test fails while a defined name is still
// here, and for every other name of the list that the page lacks.
export const AWAITING_PAGE_METHOD = new Set([]);
