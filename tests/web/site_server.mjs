// A small static web server for the page's tests, bound to 127.0.0.1. What a
// test needs of the network is done here, so that it works the same in every
// browser engine: the folder it serves can be swapped (a new build), a file
// can be refused, dropped or delayed, and the whole server can go offline.
// It caches as a deployed site should: a file whose name holds a digest of
// its bytes may be kept for a year, anything else is revalidated (an ETag,
// and "not modified" when it matches). Run alone, it serves a folder until
// stopped:
//   node site_server.mjs SITE [PORT]
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// A name with a digest of its bytes in it (style.0123456789ab.css), as the
// site's build names every file but the page, its manifest and its worker.
export const kHashedName = /\.[0-9a-f]{12}\.[a-z0-9]+$/;
export const cacheControlFor = (urlPath) =>
  kHashedName.test(urlPath) ? 'public, max-age=31536000, immutable' : 'no-cache';

// A rule's match: a path ending ('.wasm', '/core.js') or a function of the path.
const matches = (match, urlPath) => (typeof match === 'function' ? match(urlPath) : urlPath.endsWith(match));

export async function startSiteServer(root, port = 0) {
  let served = root;
  let offline = false;
  let rules = [];
  let extraHeaders = {};
  const requested = [];
  const responses = [];
  const answer = (urlPath, response, status, headers = {}, body = undefined) => {
    response.writeHead(status, headers).end(body);
    responses.push({ path: urlPath, status, bytes: body?.length ?? 0 });
  };
  const server = createServer(async (request, response) => {
    const urlPath = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    if (offline) {
      request.socket.destroy();
      return;
    }
    requested.push(urlPath);
    const rule = rules.find((candidate) => matches(candidate.match, urlPath));
    if (rule?.drop) {
      request.socket.destroy();
      return;
    }
    if (rule?.refuse) {
      answer(urlPath, response, rule.refuse);
      return;
    }
    if (rule?.delayMs) await sleep(rule.delayMs);
    const relative = path.normalize(urlPath.endsWith('/') ? `${urlPath}index.html` : urlPath);
    const file = path.join(served, relative);
    if (!file.startsWith(path.resolve(served) + path.sep)) {
      answer(urlPath, response, 403);
      return;
    }
    let body;
    try {
      body = rule?.rewrite ? Buffer.from(rule.rewrite(await readFile(file, 'utf8'))) : await readFile(file);
    } catch {
      answer(urlPath, response, 404);
      return;
    }
    const etag = `"${createHash('sha256').update(body).digest('base64url')}"`;
    const headers = { 'Cache-Control': cacheControlFor(urlPath), ETag: etag, ...extraHeaders };
    if (request.headers['if-none-match'] === etag) {
      answer(urlPath, response, 304, headers);
      return;
    }
    headers['Content-Type'] = kTypes[path.extname(file)] ?? 'application/octet-stream';
    answer(urlPath, response, 200, headers, body);
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    serve(folder) {
      served = folder;
    },
    // handle(match, { refuse: status } | { drop: true } | { delayMs } |
    // { rewrite: (text) => text }, the file's text changed on its way): the
    // first rule whose match fits a request's path decides; clearRules()
    // serves every file again.
    handle(match, action) {
      rules.push({ match, ...action });
    },
    clearRules() {
      rules = [];
    },
    // Headers sent with every answer from now on, besides the server's own.
    sendHeaders(headers) {
      extraHeaders = headers;
    },
    // Offline: every request's connection is closed without an answer, as
    // when the network is gone, and the server stays where it is.
    setOffline(on) {
      offline = on;
      if (on) server.closeAllConnections();
    },
    // The paths requested so far, in order; and each answer given:
    // { path, status, bytes }, bytes being the body's.
    requested,
    responses,
    close() {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [site, port = '8080'] = process.argv.slice(2);
  if (!site) {
    console.error('usage: node site_server.mjs SITE [PORT]');
    process.exit(2);
  }
  const server = await startSiteServer(path.resolve(site), Number(port));
  console.log(`serving ${site} at ${server.url}`);
}
