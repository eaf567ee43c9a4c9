// Loads the desktop page scripts (bridge and assistant tools) in Node, inside a small stand-in for
// the shell's page: a window with the shell's channel that records mcp_reply, a location whose hash
// can be watched, and a clock that the test drives.
import { readFileSync } from 'node:fs';
import vm from 'node:vm';
import { Vintrix } from '../../page/beaker/vintrix.js';
import { Atom } from '../../page/atoms/atom.js';
import { Org } from '../../page/atoms/org.js';
import { Level } from '../../page/frame/level.js';
import { Solve } from '../../page/solver/solve.js';

const read = (name) => readFileSync(new URL(`../../page/desktop/${name}`, import.meta.url), 'utf8');
const APP_JS = read('kx-app.js');
const DESKTOP_JS = read('kx-desktop.js');
const MCP_JS = read('kx-mcp.js');

const noop = () => {};

/**
 * A page with the bridge script (and, unless `tools` is false, the laboratory's tools).
 * options.engines: globals put on the window before the tools load (default: the real engines and
 * a recording Lab); options.channel: answers of the other shell commands, command → value or
 * { fail: text }; options.queued: bodies handed to the page before the tools' script runs.
 */
export function desktopPage({ tools = true, engines = {}, channel = {}, queued = [] } = {}) {
  const replies = [];
  const calls = [];
  const timers = [];
  const labSets = [];
  const hashes = [];
  let hash = '';
  const location = {
    protocol: 'vintrelle:',
    hostname: 'localhost',
    href: 'vintrelle://localhost/index.html',
    get hash() {
      return hash;
    },
    set hash(v) {
      hash = v;
      hashes.push(v);
    },
  };
  const classList = { add: noop };
  const document = {
    documentElement: { classList },
    addEventListener: noop,
    removeEventListener: noop,
    getElementById: () => null,
  };
  const window = {
    location,
    document,
    addEventListener: noop,
    dispatchEvent: noop,
    setTimeout: (f, ms) => {
      timers.push({ f, ms });
      return timers.length;
    },
    __KX_IPC__: {
      invoke(cmd, args) {
        calls.push({ cmd, args });
        if (cmd === 'mcp_reply') {
          replies.push(args);
          return Promise.resolve(null);
        }
        const a = channel[cmd];
        if (a && a.fail) return Promise.reject(new Error(a.fail));
        return Promise.resolve(a === undefined ? null : a);
      },
    },
    Vintrix,
    Atom,
    Org,
    Level,
    Solve,
    // Records cross the context as JSON, so that they compare with the test's own values.
    Lab: {
      set(rec) {
        labSets.push(JSON.parse(JSON.stringify(rec)));
      },
    },
    ...engines,
  };
  window.window = window;
  const ctx = vm.createContext(window);
  vm.runInContext(APP_JS, ctx, { filename: 'kx-app.js' });
  vm.runInContext(DESKTOP_JS, ctx, { filename: 'kx-desktop.js' });
  let def = null;
  const register = window.KxDesktop.mcp;
  // The tools' definition is kept as registered, so that tests reach its text helpers.
  window.KxDesktop.mcp = (d) => {
    def = d;
    register(d);
  };
  // Requests that reach the page before its last script has run, under ids 1001, 1002, …
  queued.forEach((body, i) => window.__kxMCP(1001 + i, body));
  if (tools) vm.runInContext(MCP_JS, ctx, { filename: 'kx-mcp.js' });
  window.KxDesktop.mcp = register;

  let next = 1;
  const page = {
    window,
    replies,
    calls,
    timers,
    labSets,
    hashes,
    get def() {
      return def;
    },
    /** Hands a body to the page as the shell does; resolves with the reply record for that id. */
    send(body) {
      const id = next++;
      window.__kxMCP(id, typeof body === 'string' ? body : JSON.stringify(body));
      return page.replyOf(id);
    },
    async replyOf(id, { turns = 200 } = {}) {
      for (let i = 0; i < turns; i++) {
        const r = replies.find((x) => x.id === id);
        if (r) return r;
        await new Promise((res) => setImmediate(res));
      }
      throw new Error(`no mcp_reply for request ${id}`);
    },
    /** The JSON-RPC answer of one message, parsed. */
    async ask(method, params, id = 1) {
      const r = await page.send({ jsonrpc: '2.0', id, method, ...(params === undefined ? {} : { params }) });
      return JSON.parse(r.body);
    },
    /** A tool's MCP result. */
    async call(name, args) {
      return (await page.ask('tools/call', { name, arguments: args })).result;
    },
    /** Runs the waits that are due, as the page's clock would. */
    tick() {
      for (const t of timers.splice(0)) t.f();
    },
  };
  return page;
}

/** The one text of a tool result that did not fail. */
export function textOf(result) {
  if (result.isError) throw new Error('the tool failed: ' + result.content[0].text);
  if (result.content.length !== 1 || result.content[0].type !== 'text')
    throw new Error('not one text: ' + JSON.stringify(result));
  return result.content[0].text;
}
