// The service worker: the whole game in one cache named after its build, filled at the first
// visit and served from then on, offline too. A new build's worker fills its own cache and, once
// no page of the old build is open, removes the old one.
const build = '@BUILD@';
const cacheName = 'grumbcar-' + build;
// The large icons are the installer's, fetched when the game is installed.
const files = ['./', 'index.js.gz', 'index.wasm.gz', 'index.data.gz', 'manifest.webmanifest',
               'icon-192.png', 'favicon.png'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    await cache.addAll(files.map((f) => new Request(f, { cache: 'reload' })));
    // The first build takes its page at once; a newer one waits for the old pages to close, so
    // no page runs one build's module with another's resources.
    if (!self.registration.active) await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('grumbcar-') && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const page = request.mode === 'navigate';
    const hit = await cache.match(page ? './' : request, { ignoreSearch: true });
    if (hit) return hit;
    const got = await fetch(request);
    // Whatever else the page takes (the plain files of a browser that cannot unpack) is kept too.
    if (got.ok && !page) await cache.put(request, got.clone());
    return got;
  })());
});
