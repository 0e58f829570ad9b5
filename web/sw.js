// The service worker: keeps the files of one build in a cache named by that
// build, and answers the page's requests from it, so the page loads and runs
// without a network.
//
// The build writes its identity and the list of the site's files below; a
// new build therefore gives a new worker, which the browser installs beside
// the old one.
const kBuild = '@BUILD@';
const kFiles = ['./', @FILES@];
const kCache = `tavrix-${kBuild}`;

self.addEventListener('install', (event) => {
  // Every file fresh from the server, never from the HTTP cache, so the
  // cache holds one build only.
  event.waitUntil(
    caches.open(kCache).then((cache) => cache.addAll(kFiles.map((file) => new Request(file, { cache: 'reload' })))),
  );
});

// A page that has loaded its own core asks a waiting new build to take over.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name !== kCache && name.startsWith('tavrix-')) await caches.delete(name);
      }
      await self.clients.claim();
    })(),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(kCache);
      const cached =
        (await cache.match(request, { ignoreSearch: true })) ||
        (request.mode === 'navigate' ? await cache.match('./') : undefined);
      return cached || fetch(request);
    })(),
  );
});
