// Starts the real application (build/vintrelle-test: the production start with scripted dialogs,
// a recording opener and a control socket) under the current display, in a temporary home, and
// drives it. See README.md in this folder.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = resolve(fileURLToPath(new URL('../../../', import.meta.url)));
export const BUILD = process.env.VINTRELLE_BUILD ? resolve(process.env.VINTRELLE_BUILD) : join(ROOT, 'build');
export const TEST_APP = join(BUILD, 'vintrelle-test');
export const APP = join(BUILD, 'vintrelle');
export const PAGE_URL = 'vintrelle://localhost/index.html';

// Unreferenced, so that a pending wait never keeps the test process alive.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms).unref());

/** Polls `check` (sync or async) until it returns a truthy value; that value is returned. */
export async function waitFor(check, { timeout = 15000, interval = 50, what = 'a condition' } = {}) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    try {
      last = await check();
      if (last) return last;
    } catch (e) {
      last = e;
    }
    await sleep(interval);
  }
  throw new Error(
    `timed out after ${timeout} ms waiting for ${what}` + (last instanceof Error ? `: ${last.message}` : ''),
  );
}

/** A fresh temporary folder with the per-user folders the application reads. */
export function makeHome(prefix = 'vintrelle-test-') {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  for (const sub of ['config', 'data', 'cache', 'home', 'appdata', 'runtime'])
    mkdirSync(join(dir, sub), { recursive: true, mode: 0o700 });
  return dir;
}

/** The environment that keeps a run away from the real user's files. */
export function isolatedEnv(dir, extra = {}) {
  return {
    ...process.env,
    HOME: join(dir, 'home'),
    XDG_CONFIG_HOME: join(dir, 'config'),
    XDG_DATA_HOME: join(dir, 'data'),
    XDG_CACHE_HOME: join(dir, 'cache'),
    XDG_RUNTIME_DIR: join(dir, 'runtime'),
    APPDATA: join(dir, 'appdata'),
    KX_MCP: '',
    ...extra,
  };
}

class Control {
  constructor(socket) {
    this.socket = socket;
    this.buffer = '';
    this.waiting = [];
    socket.setEncoding('utf8');
    socket.on('data', (chunk) => {
      this.buffer += chunk;
      let at;
      while ((at = this.buffer.indexOf('\n')) >= 0) {
        const line = this.buffer.slice(0, at);
        this.buffer = this.buffer.slice(at + 1);
        const next = this.waiting.shift();
        if (next) next.resolve(JSON.parse(line));
      }
    });
    const fail = (err) => {
      for (const w of this.waiting.splice(0)) w.reject(err);
    };
    socket.on('error', fail);
    socket.on('close', () => fail(new Error('the control socket closed (did the app exit?)')));
    this.closed = new Promise((resolve) => socket.on('close', resolve));
  }
  request(message) {
    return new Promise((resolve, reject) => {
      this.waiting.push({ resolve, reject });
      this.socket.write(JSON.stringify(message) + '\n');
    });
  }
  close() {
    this.socket.destroy();
  }
}

async function connect(path, timeout) {
  return waitFor(
    () =>
      new Promise((resolve) => {
        if (!existsSync(path)) return resolve(null);
        const s = net.createConnection(path);
        s.once('connect', () => resolve(s));
        s.once('error', () => resolve(null));
      }),
    { timeout, what: 'the control socket' },
  );
}

/**
 * Starts the test application.
 * options: args (command-line arguments after the program), env (added variables), home (a folder
 * from makeHome, made when absent), waitLoad (default true: wait until the main page has loaded),
 * timeout (ms for the start, default 30000), executable (default build/vintrelle-test).
 */
export async function startApp(options = {}) {
  if (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY)
    throw new Error('no display: run the desktop tests under xvfb-run (./dev.sh test does)');
  const executable = options.executable ?? TEST_APP;
  if (!existsSync(executable)) throw new Error(`${executable} is missing: build first (./dev.sh build)`);
  const home = options.home ?? makeHome();
  const socketPath = join(home, `control-${process.pid}-${Date.now()}.sock`);
  const child = spawn(executable, options.args ?? [], {
    env: isolatedEnv(home, { VINTRELLE_TEST_CONTROL: socketPath, ...(options.env ?? {}) }),
    cwd: options.cwd ?? home,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const app = new RunningApp(child, home, socketPath, !options.home);
  const timeout = options.timeout ?? 30000;
  const socket = await Promise.race([
    connect(socketPath, timeout),
    app.exited.then((code) => {
      throw new Error(`the app exited with ${code} before it answered; stderr: ${app.stderr}`);
    }),
  ]);
  app.control = new Control(socket);
  if (options.waitLoad !== false) await app.waitForLoad('main', PAGE_URL, { timeout });
  return app;
}

export class RunningApp {
  constructor(child, home, socketPath, ownsHome) {
    this.child = child;
    this.pid = child.pid;
    this.home = home;
    this.socketPath = socketPath;
    this.ownsHome = ownsHome;
    this.stdout = '';
    this.stderr = '';
    child.stdout.setEncoding('utf8').on('data', (d) => {
      this.stdout += d;
    });
    child.stderr.setEncoding('utf8').on('data', (d) => {
      this.stderr += d;
    });
    this.exitCode = undefined;
    this.exited = new Promise((resolve) =>
      child.on('exit', (code, signal) => {
        this.exitCode = code ?? signal;
        resolve(this.exitCode);
      }),
    );
  }

  async request(message) {
    const answer = await this.control.request(message);
    if (!answer.ok) throw new Error(answer.error);
    return answer.value;
  }

  /** Runs `script` as the body of an async function in the window's page; returns its value (JSON). */
  eval(script, window = 'main') {
    return this.request({ op: 'eval', window, script });
  }

  /**
   * Calls a shell command from the window's page through the framework's invoke function; resolves
   * with { ok: true, value } or { ok: false, error } (the rejection's message).
   */
  invoke(command, args = {}, window = 'main', options = undefined) {
    return this.eval(
      `try {
      const v = await window.__KX_IPC__.invoke(${JSON.stringify(command)}, ${JSON.stringify(args)}${options ? ', ' + JSON.stringify(options) : ''});
      return { ok: true, value: v === undefined ? null : v };
    } catch (e) { return { ok: false, error: e && e.message !== undefined ? e.message : String(e) }; }`,
      window,
    );
  }

  /** [{ label, url }] of the open windows, in the order they were opened. */
  windows() {
    return this.request({ op: 'windows' });
  }

  /** Queues scripted dialog answers: { dialog: 'open'|'save'|'message', path | cancel | button | error }. */
  dialogs(answers) {
    return this.request({ op: 'dialogs', answers });
  }

  /** What the doubles saw: { opener: [{ kind, target }], dialogs: [record, ...] }. */
  records() {
    return this.request({ op: 'records' });
  }

  /** Acts as if the menu item with this id was chosen. */
  menu(id) {
    return this.request({ op: 'menu', id });
  }

  /** The application menu as set: [{ caption, enabled, entries: [{ id, caption, enabled, accelerator } | { separator }] }]. */
  menuBar() {
    return this.request({ op: 'menu-bar' });
  }

  /** Waits until the window exists, shows `url` (when given; else anything but about:blank) and its document has loaded. */
  async waitForLoad(window = 'main', url = undefined, { timeout = 30000 } = {}) {
    await waitFor(
      async () => {
        const state = await this.eval('return [location.href, document.readyState]', window).catch(() => null);
        // A new web view's first empty document is complete at once; the page is not there yet.
        return state && state[1] === 'complete' && (url === undefined ? state[0] !== 'about:blank' : state[0] === url);
      },
      { timeout, what: `the page of window ${window} to load` + (url ? ` at ${url}` : '') },
    );
  }

  /**
   * After the program started again in the same process (an installed update): waits until the
   * connection to the old program has closed, connects to the new one and waits for its page.
   */
  async reconnected({ timeout = 30000 } = {}) {
    await this.control.closed;
    this.control = new Control(await connect(this.socketPath, timeout));
    await this.waitForLoad('main', PAGE_URL, { timeout });
  }

  /** Asks the app to exit (code 0) and waits for the process to end. */
  async quit() {
    if (this.exitCode === undefined) {
      await this.request({ op: 'quit' }).catch(() => {});
      await Promise.race([this.exited, sleep(10000)]);
      if (this.exitCode === undefined) this.child.kill('SIGKILL');
    }
    this.control?.close();
    // WebKit's helper processes may still be writing their caches for a moment.
    if (this.ownsHome) {
      try {
        rmSync(this.home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
      } catch {}
    }
    return this.exited;
  }
}
