// The page's main module: every page module in registration order, then the page globals that the
// other scripts (bridge, assistant tools, the shell's one-line scripts) call.
import { Level } from './frame/level.js';
import { Nav, ShowHook, listenHash, listenLevel, startRoute } from './frame/nav.js';
import { Bench } from './frame/bench.js';
import { VIEWS } from './frame/grades.js';
import { setupFades, registerWorker } from './frame/sx.js';

Object.assign(window, { Level, Nav, ShowHook, Bench, VIEWS });

// Before the worksheet router, so that a route is settled when it runs.
listenHash();

// (Bench modules register their grade listeners here, in order: beaker bench, worksheet panel.)

listenLevel();
setupFades();
registerWorker();
startRoute();
