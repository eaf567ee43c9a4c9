// Offline cache of the web version: one cache per build, the page network-first, the rest cache-first.
const VERSION = '__BUILD_ID__';
const CACHE = 'vintrelle-' + VERSION;
const FILES = [
  './',
  'favicon.svg',
  'fonts/commissioner-greek-wght-normal.woff2',
  'fonts/commissioner-latin-wght-normal.woff2',
  'fonts/playpen-sans-greek-wght-normal.woff2',
  'fonts/playpen-sans-latin-wght-normal.woff2',
  'icons/apple-touch-icon.png',
  'icons/icon-192.png',
  'icons/icon-512.png',
  'icons/maskable-512.png',
  'manifest.webmanifest',
  'themes.css',
  'themes.js',
  'xmas.css',
  'xmas.js',
];
const PAGE_WAIT = 4000; // ms the network gets before the stored page is shown

self.addEventListener('install', (e) => {
  e.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (e) => {
  e.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith('vintrelle-') && name !== CACHE) await caches.delete(name);
      }
      await self.clients.claim();
    })(),
  );
});

function page(e) {
  const net = fetch(e.request);
  // Stored also when it arrives after the stored page was already shown.
  e.waitUntil(
    net
      .then(async (res) => {
        if (!res.ok) return;
        const copy = res.clone();
        await (await caches.open(CACHE)).put('./', copy);
      })
      .catch(() => {}),
  );
  return (async () => {
    const late = new Promise((resolve) => setTimeout(resolve, PAGE_WAIT, null));
    const first = await Promise.race([net.catch(() => null), late]);
    if (first) return first;
    const stored = await caches.match('./', { cacheName: CACHE, ignoreSearch: true });
    return stored || net;
  })();
}

async function asset(req) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(req, { ignoreSearch: true });
  if (hit) return hit;
  const res = await fetch(req);
  if (res.ok && res.type === 'basic') await cache.put(req, res.clone());
  return res;
}

self.addEventListener('fetch', (e) => {
  const req = e.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  if (req.mode === 'navigate') e.respondWith(page(e));
  else e.respondWith(asset(req));
});
