// The page's main module: every page module in registration order, then the page globals that the
// other scripts (bridge, assistant tools, the shell's one-line scripts) call.
import { Level } from './frame/level.js';
import { Nav, ShowHook, listenLevel, startRoute } from './frame/nav.js';
import './frame/routes.js';
import { Bench } from './frame/bench.js';
import { VIEWS } from './frame/grades.js';
import { setupFades, registerWorker } from './frame/sx.js';
import { Vintrix } from './beaker/vintrix.js';
import { Ident } from './beaker/ident.js';
import { Atom } from './atoms/atom.js';
import { Org } from './atoms/org.js';
import { Lab } from './beaker/lab.js';
import { Electro } from './physchem/electro.js';
import { ElUI } from './physchem/elui.js';
import { Equilibrium } from './physchem/equilibrium.js';
import { EqUI } from './physchem/eq-ui.js';
import { Solve } from './solver/solve.js';
import { SolveUI } from './solver/ui.js';
import { Share } from './sheets/share.js';
import { Route, startShare } from './sheets/route.js';

Object.assign(window, {
  Level,
  Nav,
  ShowHook,
  Bench,
  VIEWS,
  Vintrix,
  Ident,
  Atom,
  Org,
  Lab,
  Electro,
  ElUI,
  Equilibrium,
  EqUI,
  Solve,
  SolveUI,
  Share,
  Route,
});

// Benches mount once the document is parsed (this script runs inside it) and register their grade
// listeners then, in import order: the navigation's listener and the first drawing come after them.
function start() {
  listenLevel();
  setupFades();
  registerWorker();
  startRoute();
  startShare();
}
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start, { once: true });
else start();
