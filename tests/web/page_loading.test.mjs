// How the page arrives: the page, then everything GO waits for at once (its
// style sheet, its one module, the script that says when the modules did not
// start, and the core's .wasm), each file named by a digest of its bytes; a
// first visit sends the site about once, the service worker taking what the
// page has fetched already; and the site carries gzip and brotli copies of
// its files that match them.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { appendFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { after, before, describe, test } from 'node:test';

import { kEngine, launchBrowser } from './browser.mjs';
import { kHashedName, startSiteServer } from './site_server.mjs';
import { makeSite, servedPath, siteRecord } from './site_maker.mjs';
import { kSite } from './support.mjs';

// Longer than the whole page takes to load here without it.
const kSlowBundleMs = 1500;
// What a first visit may send, against the site's own files: the worker
// takes what the page has fetched from the browser's cache. In WebKit as
// its driver runs it, the worker's requests do not find in the browser's
// cache what the page fetched, and the page fetches the .wasm twice (see
// below): there a first visit sends twice the site and a .wasm.
const kFirstVisitBytesAtMost = kEngine === 'webkit' ? 2.75 : 1.25;

// The site's own files, without the compressed copies beside them.
const siteFiles = (site) => readdirSync(site).filter((name) => !/\.(gz|br)$/.test(name));
const siteBytes = (site) => siteFiles(site).reduce((sum, name) => sum + statSync(path.join(site, name)).size, 0);
// What a browser asks for on its own: the manifest and the icons; and the
// service worker, which the page registers only once GO is enabled.
const askedByTheBrowser = (urlPath) =>
  urlPath === '/manifest.webmanifest' || /^\/icon-/.test(urlPath) || urlPath === '/sw.js';

describe('a first visit', () => {
  let server;
  let browser;

  before(async () => {
    server = await startSiteServer(kSite);
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  // A visit in a browser context of its own, nothing cached and no worker;
  // with the worker refused, what the page alone asks for.
  async function firstVisit({ worker = false } = {}) {
    const context = kEngine === 'webkit' ? await launchBrowser() : await browser.createBrowserContext();
    if (!worker) server.handle('/sw.js', { refuse: 404 });
    try {
      const page = await context.newPage();
      server.requested.length = 0;
      server.responses.length = 0;
      await page.goto(server.url);
      await page.waitForSelector('#go-button:not([disabled])', { timeout: 10000 });
      const beforeGo = server.requested.filter((urlPath) => !askedByTheBrowser(urlPath));
      if (worker) {
        await page.waitForFunction(
          async () => (await navigator.serviceWorker.ready).active.state === 'activated',
          { timeout: 30000 },
        );
      }
      const resources = await page.evaluate(() =>
        performance.getEntriesByType('resource').map((entry) => ({
          url: new URL(entry.name).pathname,
          start: entry.startTime,
          end: entry.responseEnd,
        })),
      );
      const sent = server.responses.reduce((sum, response) => sum + response.bytes, 0);
      return { beforeGo, resources, sent };
    } finally {
      server.clearRules();
      await context.close();
    }
  }

  test('asks for the page, then at once for the four files GO waits for', async () => {
    const { beforeGo } = await firstVisit();
    const served = (name) => servedPath(kSite, name);
    const expected = ['/', served('style.css'), served('start_check.js'), served('app.js'), served('tavrix-core.wasm')];
    // WebKit's fetch() does not take the .wasm's preload: there the loader
    // asks for it again.
    if (kEngine === 'webkit') expected.push(served('tavrix-core.wasm'));
    console.log(`requests before GO in ${kEngine}: ${beforeGo.length} (${beforeGo.join(' ')})`);
    assert.deepEqual([...beforeGo].sort(), expected.sort());
  });

  test('the .wasm is on its way before the module has arrived', async () => {
    server.handle(servedPath(kSite, 'app.js'), { delayMs: kSlowBundleMs });
    const { resources } = await firstVisit();
    const bundle = resources.find((resource) => resource.url === servedPath(kSite, 'app.js'));
    const wasm = resources.find((resource) => resource.url === servedPath(kSite, 'tavrix-core.wasm'));
    assert.ok(wasm.start < bundle.end, `the .wasm started at ${wasm.start} ms, the module ended at ${bundle.end} ms`);
  });

  test("sends the site about once, the worker's install included", async () => {
    const { sent } = await firstVisit({ worker: true });
    const size = siteBytes(kSite);
    console.log(`a first visit in ${kEngine} sent ${sent} bytes for a site of ${size} (${(sent / size).toFixed(2)} times)`);
    assert.ok(sent <= kFirstVisitBytesAtMost * size, `${sent} bytes sent for a site of ${size}`);
  });
});

describe("the site's files", () => {
  let scratch;
  before(() => {
    scratch = mkdtempSync(path.join(os.tmpdir(), 'tavrix-files-'));
  });
  after(() => rmSync(scratch, { recursive: true, force: true }));

  // Each copy holds its file as the folder has it; the worker lists no copy.
  function assertCopiesMatch(site) {
    const names = readdirSync(site);
    const copies = names.filter((name) => /\.(gz|br)$/.test(name));
    const required = ['index.html', 'tavrix-core.wasm', 'app.js', 'sw.js'].map((name) => servedPath(site, name).slice(1));
    for (const name of required)
      for (const suffix of ['.gz', '.br']) assert.ok(copies.includes(name + suffix), `${name}${suffix}`);
    for (const copy of copies) {
      const unpack = copy.endsWith('.gz') ? gunzipSync : brotliDecompressSync;
      const original = readFileSync(path.join(site, copy.slice(0, -3)));
      assert.ok(unpack(readFileSync(path.join(site, copy))).equals(original), copy);
    }
    assert.doesNotMatch(readFileSync(path.join(site, 'sw.js'), 'utf8'), /\.(gz|br)"/);
  }

  test('every file but the page, its manifest and its worker is named by a digest of its bytes', () => {
    const kept = ['index.html', 'manifest.webmanifest', 'sw.js'];
    for (const name of siteFiles(kSite)) {
      if (kept.includes(name)) continue;
      assert.match(name, kHashedName);
      const digest = createHash('sha256').update(readFileSync(path.join(kSite, name))).digest('hex');
      assert.equal(name.split('.').at(-2), digest.slice(0, 12), name);
    }
  });

  test('a change of one file renames it, and changes only what names it', () => {
    const changed = makeSite(kSite, path.join(scratch, 'restyled'), ({ webDir }) => {
      appendFileSync(path.join(webDir, 'style.css'), '\n.tavrix-restyled { color: inherit; }\n');
    });
    const before = siteRecord(kSite).names;
    const after = siteRecord(changed.site).names;
    const renamed = Object.keys(before).filter((name) => before[name] !== after[name]);
    assert.deepEqual(renamed.sort(), ['form_description.css', 'style.css']);
    const differ = (name) => !readFileSync(path.join(kSite, name)).equals(readFileSync(path.join(changed.site, name)));
    const unchanged = siteFiles(kSite).filter((name) => siteFiles(changed.site).includes(name));
    assert.deepEqual(unchanged.filter(differ).sort(), ['index.html', 'sw.js']);
    assertCopiesMatch(changed.site);
  });

  test('the compressed copies match the files of the built site', () => assertCopiesMatch(kSite));
});
