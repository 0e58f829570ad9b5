// Copies of the built site for the service worker's tests, each marked with
// a name and stamped anew as the build does, so a page can tell which build
// each of its parts came from: core.js, the loader tavrix-core.js and the
// module tavrix-core.wasm (a custom section of its own).
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after } from 'node:test';

import { kEngine, onlyIn, openPage } from './browser.mjs';
import { kSite } from './support.mjs';

const kMakeSite = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../web/make_site.py');
const kMarkSection = 'tavrix-test-build';

const scratch = mkdtempSync(path.join(os.tmpdir(), 'tavrix-builds-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

// An unsigned LEB128 number, as the module's sizes are written.
function leb128(value) {
  const bytes = [];
  do {
    let byte = value & 0x7f;
    value >>>= 7;
    if (value) byte |= 0x80;
    bytes.push(byte);
  } while (value);
  return Buffer.from(bytes);
}

function customSection(name, payload) {
  const body = Buffer.concat([leb128(name.length), Buffer.from(name), Buffer.from(payload)]);
  return Buffer.concat([Buffer.from([0]), leb128(body.length), body]);
}

// The loader notes its own build and the mark of the module it compiles,
// whichever build that module came from.
const loaderMark = (name) => `globalThis.tavrixTestLoader = ${JSON.stringify(name)};
for (const kind of ['instantiate', 'instantiateStreaming']) {
  const original = WebAssembly[kind];
  WebAssembly[kind] = async function (...args) {
    const result = await original.apply(this, args);
    if (result.module) {
      const [mark] = WebAssembly.Module.customSections(result.module, ${JSON.stringify(kMarkSection)});
      globalThis.tavrixTestModule = mark ? new TextDecoder().decode(mark) : null;
    }
    return result;
  };
}
`;

export function stamp(site) {
  execFileSync('python3', [kMakeSite, '--stamp', site]);
  return readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const kBuild = '([0-9a-f]+)'/)[1];
}

// A marked copy of the site in folder (under the scratch folder), stamped:
// { site, build }. Made once for each folder.
const made = new Map();
export function markedBuild(name, folder = name) {
  if (!made.has(folder)) made.set(folder, makeMarkedBuild(name, path.join(scratch, folder)));
  return made.get(folder);
}

function makeMarkedBuild(name, site) {
  cpSync(kSite, site, { recursive: true });
  appendFileSync(path.join(site, 'core.js'), `\nglobalThis.tavrixTestBuild = ${JSON.stringify(name)};\n`);
  const loader = path.join(site, 'tavrix-core.js');
  writeFileSync(loader, loaderMark(name) + readFileSync(loader, 'utf8'));
  appendFileSync(path.join(site, 'tavrix-core.wasm'), customSection(kMarkSection, name));
  return { site, build: stamp(site) };
}

// A folder under the scratch folder to put several sites in.
export const scratchPath = (...parts) => path.join(scratch, ...parts);

// The builds of the page's three parts: core.js, loader, module.
export const partsOf = (page) =>
  page.evaluate(() => [globalThis.tavrixTestBuild, globalThis.tavrixTestLoader, globalThis.tavrixTestModule]);

// The name of a build's cache for the site at url.
export const cacheName = (url, build) => `tavrix ${url} ${build}`;

// Resolves once the worker that controls the page has finished its
// activation, in which it deletes the caches of the builds before it: a page
// may already run under it while it is still activating.
export const workerActivated = (page) =>
  page.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated');

// Resolves once the only cache left is the one named, which tells that its
// build has taken over in an engine whose reload keeps the old scripts.
export const onlyCacheLeft = (page, name, { timeout }) =>
  page.waitForFunction(async (only) => (await caches.keys()).join() === only, { timeout }, name);

// A test that a page loaded again in its tab runs the new build: not in
// WebKit, which takes the page's scripts from its memory cache then, without
// asking the service worker, so the old build's scripts run until the page
// is opened in a new tab.
export const kNewBuildInSameTab = onlyIn(
  ['chromium', 'firefox'],
  "WebKit reloads a page's scripts from its memory cache, past the service worker",
);

// The page as the user's next visit finds it, once it can be loaded: loaded
// again in its tab, or in WebKit (see above), opened in a new tab.
export async function nextVisit(browser, page, url) {
  if (kEngine === 'webkit') return openPage(browser, url);
  await page.reload();
  await page.waitForSelector('#go-button:not([disabled])');
  return page;
}
