// The fragment-change listener, registered on import: main.js imports this before any module that
// listens to the fragment itself (the worksheet router), so that a route is settled when that one runs.
import { listenHash } from './nav.js';

listenHash();
