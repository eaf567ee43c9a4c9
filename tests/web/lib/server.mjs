// A small static server for the browser tests: one folder on 127.0.0.1 at a free port.
// Switches let a test take the network away, slow the page down or pretend a new build is out.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
  '.jpg': 'image/jpeg',
};

/**
 * Serves `root`. The returned object:
 *   url            http://localhost:<port>/ (the page registers its worker only on localhost or https)
 *   down           true: every request fails at the socket, as when the network is gone
 *   pageHeld       a promise: the page itself ("/" or "/index.html") is answered once it settles
 *   swVersion      when set, sw.js is served with this build identifier (a new build)
 *   swPageWait     when set, sw.js gives the network this many ms before it shows the stored page
 *   log            every request as "METHOD /path"
 */
export async function serve(root) {
  const state = { down: false, pageHeld: null, swVersion: null, swPageWait: null, log: [], sockets: new Set() };
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    state.log.push(req.method + ' ' + path);
    if (state.down) {
      req.socket.destroy();
      return;
    }
    if (req.method === 'POST') {
      const chunks = [];
      for await (const c of req) chunks.push(c);
      res.writeHead(200, { 'content-type': 'text/plain' });
      res.end('posted ' + Buffer.concat(chunks).length);
      return;
    }
    const rel = path.endsWith('/') ? path + 'index.html' : path;
    const file = normalize(join(root, rel));
    if (!file.startsWith(normalize(root) + sep)) {
      res.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = await readFile(file);
    } catch {
      res.writeHead(404, { 'content-type': 'text/plain' }).end('not found');
      return;
    }
    if (rel === '/index.html' && state.pageHeld) await state.pageHeld;
    if (rel === '/sw.js' && (state.swVersion || state.swPageWait)) {
      let text = body.toString('utf8');
      if (state.swVersion)
        text = text.replace(/const VERSION = '[0-9a-f]{12}'/, `const VERSION = '${state.swVersion}'`);
      if (state.swPageWait) text = text.replace(/const PAGE_WAIT = \d+;/, `const PAGE_WAIT = ${state.swPageWait};`);
      body = Buffer.from(text);
    }
    res.writeHead(200, {
      'content-type': TYPES[extname(file)] ?? 'application/octet-stream',
      'cache-control': 'no-cache',
    });
    res.end(body);
  });
  server.on('connection', (s) => {
    state.sockets.add(s);
    s.on('close', () => state.sockets.delete(s));
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const port = server.address().port;
  state.url = `http://localhost:${port}/`;
  state.port = port;
  state.close = () =>
    new Promise((r) => {
      for (const s of state.sockets) s.destroy();
      server.close(r);
    });
  return state;
}
