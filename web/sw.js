// The service worker: keeps the files of one build in a cache named by the
// site's scope and that build, and answers the page's requests for them from
// it, so the page loads and runs without a network. It answers nothing else:
// any other request of the origin goes to the network as if it were not here.
//
// The build writes its identity and the list of the site's files below, each
// with the digest of its bytes; a new build therefore gives a new worker,
// which the browser installs beside the old one.
const kBuild = '@BUILD@';
// { name, integrity, hashed }: './' is the page itself; a hashed file's name
// holds a digest of its bytes, so one name always means the same bytes.
const kFiles = [
  @FILES@
];
// Two copies of the site on one origin under different scopes keep caches
// of their own: a scope's URL holds no space, so one scope's prefix never
// starts another's.
const kScope = self.registration.scope;
const kCachePrefix = `tavrix ${kScope} `;
const kCache = kCachePrefix + kBuild;
const kPage = new URL('./', kScope).href;
const kFileUrls = new Set(kFiles.map(({ name }) => new URL(name, kScope).href));

// The URL of the site's file a request asks for, whatever its query, or
// null for anything else; the page at the scope is asked for as ./ or as
// index.html.
function siteFileOf(request) {
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  if (url.href === new URL('index.html', kScope).href) return kPage;
  return kFileUrls.has(url.href) ? url.href : null;
}

// The response to store for a file, checked against its digest. A file that
// a cache of this scope's builds holds already is taken from there: one
// whose name holds a digest always (the same name is the same bytes), the
// page and the manifest when their bytes are still the ones listed. Any
// other file is fetched: a hashed one from the browser's HTTP cache if the
// page has just fetched it, the page and the manifest always asked of the
// server, which answers "not modified" when they are.
async function fetchFile({ name, integrity, hashed }, keptCaches) {
  const url = new URL(name, kScope).href;
  for (const cache of keptCaches) {
    const kept = await cache.match(url, { ignoreVary: true });
    if (kept && (hashed || (await integrityOf(kept.clone())) === integrity)) return kept;
  }
  const response = await fetch(new Request(url, { cache: hashed ? 'force-cache' : 'no-cache', integrity }));
  if (!response.ok) throw new TypeError(`${name}: ${response.status} ${response.statusText}`);
  return response;
}

// A response's bytes in the form of the list's digests.
async function integrityOf(response) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-384', await response.arrayBuffer()));
  return `sha384-${btoa(String.fromCharCode(...digest))}`;
}

async function cachesOfThisScope() {
  const names = (await caches.keys()).filter((name) => name.startsWith(kCachePrefix));
  return Promise.all(names.map((name) => caches.open(name)));
}

// The files the browser asks for itself once a page has loaded: its icons
// and its manifest.
const kBrowserFiles = kFiles.filter(({ name }) => /\.(png|webmanifest)$/.test(name));

// A pattern that matches the URL of one of the site's files, and nothing else.
function filePattern(name) {
  const url = new URL(name, kScope);
  const literal = (text) => text.replace(/[\\:*?+(){}[\]]/g, '\\$&');
  return new URLPattern({
    protocol: url.protocol.slice(0, -1),
    hostname: literal(url.hostname),
    port: url.port,
    pathname: literal(url.pathname),
    search: '',
  });
}

// Every file, or none: a file still of another build, or missing, fails the
// install, and the build in use stays.
self.addEventListener('install', (event) => {
  // Where the browser can answer requests from a cache by rules given here
  // (Chromium), its own requests for the icons and the manifest come from
  // this build's cache without starting the worker. Chromium activates a new
  // build that skips waiting once the worker in use is idle, and stops that
  // worker at once to that end; the icon requests after a page's load would
  // start it again, and the new build would then wait for its ordinary idle
  // time, half a minute.
  if (event.addRoutes && globalThis.URLPattern) {
    event.waitUntil(
      event.addRoutes(
        kBrowserFiles.map(({ name }) => ({
          condition: { urlPattern: filePattern(name) },
          source: { cacheName: kCache },
        })),
      ),
    );
  }
  event.waitUntil(
    (async () => {
      // A cache of this build already there is the worker's in use, whose
      // files are these when only sw.js changed: it stays, whatever happens.
      const existed = await caches.has(kCache);
      const kept = await cachesOfThisScope();
      const responses = await Promise.all(kFiles.map((file) => fetchFile(file, kept)));
      const cache = await caches.open(kCache);
      try {
        await Promise.all(kFiles.map(({ name }, i) => cache.put(new URL(name, kScope).href, responses[i])));
      } catch (error) {
        if (!existed) await caches.delete(kCache);
        throw error;
      }
    })(),
  );
});

// The other pages of this scope, besides the one given.
async function otherPages(client) {
  const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  return pages.filter((page) => page.id !== client.id && page.url.startsWith(kScope));
}

// A page that has loaded its own core asks a waiting new build to take over.
// Taking over moves every page of the scope to this build's files, so it is
// done only for a page that is alone: another page of the old build may
// still be loading. With more pages open the new build waits until they are
// all closed. A request that brings a message port is answered on it with
// what was decided: 'taking over' or 'waiting'.
self.addEventListener('message', (event) => {
  if (event.data !== 'take-over' || !event.source) return;
  const [reply] = event.ports;
  event.waitUntil(
    otherPages(event.source).then(async (others) => {
      const takingOver = others.length === 0;
      // Some engines settle skipWaiting() only once the build has activated.
      const skipped = takingOver ? self.skipWaiting() : null;
      reply?.postMessage(takingOver ? 'taking over' : 'waiting');
      await skipped;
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
  return (await cache.match(kScope)) !== undefined;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const file = siteFileOf(request);
  if (file === null) return;
  event.respondWith(
    (async () => {
      // A server's Vary header names request headers that the worker's own
      // request did not send as the page does: it must not make a file miss.
      const cache = await caches.open(kCache);
      return (await cache.match(file, { ignoreVary: true })) || fetch(request);
    })(),
  );
});
