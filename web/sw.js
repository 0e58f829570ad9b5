// The service worker: keeps the files of one build in a cache named by the
// site's scope and that build, and answers the page's requests from it, so
// the page loads and runs without a network.
//
// The build writes its identity and the list of the site's files below, each
// with the digest of its bytes; a new build therefore gives a new worker,
// which the browser installs beside the old one.
const kBuild = '@BUILD@';
const kFiles = [@FILES@]; // [name, integrity]; './' is the page itself
// Two copies of the site on one origin under different scopes keep caches
// of their own: a scope's URL holds no space, so one scope's prefix never
// starts another's.
const kCachePrefix = `tavrix ${self.registration.scope} `;
const kCache = kCachePrefix + kBuild;
const kFileUrls = new Set([
  self.location.href,
  ...kFiles.map(([file]) => new URL(file, self.registration.scope).href),
]);

self.addEventListener('install', (event) => {
  // Every file fresh from the server, never from the HTTP cache, and with
  // the bytes the build wrote: a file still of another build, or missing,
  // fails the install, and the build in use stays.
  const requests = kFiles.map(([file, integrity]) => new Request(file, { cache: 'reload', integrity }));
  event.waitUntil(
    (async () => {
      const cache = await caches.open(kCache);
      try {
        await cache.addAll(requests);
      } catch (error) {
        // addAll stores all files or none. A cache left empty goes; one
        // that holds files is the worker's in use, whose files are these
        // when only sw.js changed.
        if ((await cache.keys()).length === 0) await caches.delete(kCache);
        throw error;
      }
    })(),
  );
});

// The other pages of this scope, besides the one given.
async function otherPages(client) {
  const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  return pages.filter((page) => page.id !== client.id && page.url.startsWith(self.registration.scope));
}

// A page that has loaded its own core asks a waiting new build to take over.
// Taking over moves every page of the scope to this build's files, so it is
// done only for a page that is alone: another page of the old build may
// still be loading. With more pages open the new build waits until they are
// all closed.
self.addEventListener('message', (event) => {
  if (event.data !== 'take-over' || !event.source) return;
  event.waitUntil(
    otherPages(event.source).then((others) => {
      if (others.length === 0) return self.skipWaiting();
    }),
  );
});

// No clients.claim(): a page this worker did not answer came from the
// network, and taking it over while it loads would mix its files with the
// cache's. Such a page uses the worker from its next load on.
self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (await isEarlierCacheOfThisScope(name)) await caches.delete(name);
      }
    })(),
  );
});

// Builds before caches were named by scope named them 'tavrix-' and the
// build alone; such a cache is this scope's when it holds this scope's page.
async function isEarlierCacheOfThisScope(name) {
  if (name.startsWith(kCachePrefix)) return name !== kCache;
  if (!/^tavrix-[0-9a-f]+$/.test(name)) return false;
  const cache = await caches.open(name);
  return (await cache.match(self.registration.scope)) !== undefined;
}

// A navigation inside the scope to something that is not one of the site's
// files (a deep link) goes to the page at the scope: the page's scripts are
// named relative to it.
function isDeepLink(request) {
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  return request.mode === 'navigate' && !kFileUrls.has(url.href);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (isDeepLink(request)) {
    event.respondWith(Response.redirect(self.registration.scope, 302));
    return;
  }
  event.respondWith(
    (async () => {
      const cache = await caches.open(kCache);
      return (await cache.match(request, { ignoreSearch: true })) || fetch(request);
    })(),
  );
});
