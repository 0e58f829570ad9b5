// The service worker's rules for the files it keeps: each copy of the site
// on an origin keeps its own caches, a new build installs only when the
// server holds all of its files and fetches only the files it does not have
// yet, a new build does not take over pages of the old build besides the one
// that asks, and the worker answers nothing but the site's own files.
import assert from 'node:assert/strict';
import { copyFileSync, cpSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { launchBrowser, openPage } from './browser.mjs';
import { startSiteServer } from './site_server.mjs';
import {
  cacheName, cachesBecome, markedBuild, nextVisit, partsOf, reloadControlled, scratchPath, wholly,
} from './site_builds.mjs';
import { servedPath } from './site_maker.mjs';
import { batchRun, kSite, logText, typeRun, waitFor } from './support.mjs';

const cacheNames = (page) => page.evaluate(() => caches.keys()).then((names) => names.sort());

async function loaded(page) {
  await page.waitForSelector('#go-button:not([disabled])', { timeout: 30000 });
}

async function openControlled(browser, url) {
  const page = await openPage(browser, url);
  await reloadControlled(page);
  return page;
}

// The browser's check for a new build, from the page, when the server has
// one; resolves to what became of the new worker: 'installed', or
// 'redundant' when its install failed. The new worker is the one the check
// finds (updatefound): some engines settle update() only once its install
// has ended, and may tell the page of it before the worker is found.
const checkForUpdate = (page) =>
  page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    const found = new Promise((resolve, reject) => {
      registration.addEventListener('updatefound', () => resolve(registration.installing), { once: true });
      setTimeout(() => reject(new Error('no new build found within 30 s')), 30000);
    });
    registration.update().catch(() => {});
    const worker = await found;
    // Its install ended before the page heard of it: installed, it waits.
    if (!worker) return registration.waiting ? 'installed' : 'redundant';
    return new Promise((resolve) => {
      const settled = () => {
        if (worker.state !== 'installing') resolve(worker.state === 'redundant' ? 'redundant' : 'installed');
      };
      worker.addEventListener('statechange', settled);
      settled();
    });
  });

async function assertRunWorks(page) {
  const answers = ['0', '3', '4.5', '-1'];
  const logBefore = await logText(page);
  await typeRun(page, answers);
  assert.equal(await logText(page), logBefore + batchRun(answers).report);
}

// The new build's answer to a request to take over, as the page makes it
// (sw.js): 'taking over' or 'waiting'. The worker answers requests in turn,
// so the page's own earlier request has been decided by then too.
const askToTakeOver = (page) =>
  page.evaluate(async () => {
    const { waiting } = await navigator.serviceWorker.getRegistration();
    if (!waiting) return 'no new build waiting';
    const channel = new MessageChannel();
    const answer = new Promise((resolve, reject) => {
      channel.port1.onmessage = (event) => resolve(event.data);
      setTimeout(() => reject(new Error('no answer to the take-over request within 10 s')), 10000);
    });
    waiting.postMessage('take-over', [channel.port2]);
    return answer;
  });

async function withServerAndBrowser(site, body) {
  const server = await startSiteServer(site);
  const browser = await launchBrowser();
  try {
    await body(server, browser);
  } finally {
    await browser.close();
    await server.close();
  }
}

test('two copies of the site on one origin keep their own caches', async () => {
  // The origin as deployed twice: a new build of /a/ beside the same /b/.
  const a1 = markedBuild('a1', 'origin1/a');
  const b = markedBuild('b', 'origin1/b');
  const a2 = markedBuild('a2', 'origin2/a');
  markedBuild('b', 'origin2/b');
  await withServerAndBrowser(scratchPath('origin1'), async (server, browser) => {
    const urlA = `${server.url}a/`;
    const urlB = `${server.url}b/`;
    // One tab for both copies: a page in a tab behind another one waits
    // for its frames, which the test's waits go by.
    const page = await openControlled(browser, urlA);
    await page.goto(urlB);
    await loaded(page);
    await reloadControlled(page);
    assert.deepEqual(await cacheNames(page), [cacheName(urlA, a1.build), cacheName(urlB, b.build)]);

    server.setOffline(true);
    for (const [url, name] of [
      [urlA, 'a1'],
      [urlB, 'b'],
    ]) {
      await page.goto(url);
      await loaded(page);
      assert.deepEqual(await partsOf(page), wholly(name));
    }

    // /a/'s new build replaces /a/'s cache only, and a cache that a build
    // from before caches were named by scope left for /a/ (the name gives
    // the build alone).
    const earlierCaches = { [urlA]: 'tavrix-00000000000000aa', [urlB]: 'tavrix-00000000000000bb' };
    await page.evaluate(async (names) => {
      for (const [scope, name] of Object.entries(names)) {
        await (await caches.open(name)).put(scope, new Response('page'));
      }
    }, earlierCaches);
    server.setOffline(false);
    server.serve(scratchPath('origin2'));
    await page.goto(urlA);
    await page.waitForFunction(() => globalThis.tavrixTestBuild === 'a2', { timeout: 30000 });
    await loaded(page);
    await cachesBecome(page, [cacheName(urlA, a2.build), cacheName(urlB, b.build), earlierCaches[urlB]]);
    server.setOffline(true);
    await page.goto(urlB);
    await loaded(page);
    assert.deepEqual(await partsOf(page), wholly('b'));
    await assertRunWorks(page);
  });
});

// A deploy under way: the new sw.js is on the server, but not all of the
// files it lists are, or not yet as they are to be. Each case makes the
// folder served from the first build and a folder to put it in.
const kHalfDeploys = [
  [
    'the page still of the old build',
    (first, folder) => {
      const { site } = markedBuild('second', folder);
      copyFileSync(path.join(first.site, 'index.html'), path.join(site, 'index.html'));
      return site;
    },
  ],
  [
    'a file missing',
    (first, folder) => {
      const { site } = markedBuild('second', folder);
      rmSync(path.join(site, servedPath(site, 'tavrix-core.wasm')));
      return site;
    },
  ],
  [
    // The worker changed, the files did not: the new worker's cache is the
    // one in use, and the files come from it, but for one the cache has
    // lost, which the server does not give.
    'a new sw.js only, and a file that does not come',
    async (first, folder, server, page) => {
      const { site } = markedBuild('first', folder, ({ webDir }) => {
        writeFileSync(path.join(webDir, 'sw.js'), '\n// changed\n', { flag: 'a' });
      });
      const lost = new URL('manifest.webmanifest', server.url).href;
      await page.evaluate(
        async (name, url) => {
          if (!(await (await caches.open(name)).delete(url))) throw new Error(`${url} was not cached`);
        },
        cacheName(server.url, first.build),
        lost,
      );
      server.handle('/manifest.webmanifest', { refuse: 503 });
      return site;
    },
  ],
];

for (const [index, [name, halfDeploy]] of kHalfDeploys.entries()) {
  test(`a deploy with ${name} does not install, and the build in use stays`, async () => {
    const first = markedBuild('first');
    await withServerAndBrowser(first.site, async (server, browser) => {
      const page = await openControlled(browser, server.url);
      server.serve(await halfDeploy(first, `half-deploy-${index}`, server, page));
      assert.equal(await checkForUpdate(page), 'redundant');
      assert.deepEqual(await cacheNames(page), [cacheName(server.url, first.build)]);
      await page.reload();
      await loaded(page);
      assert.deepEqual(await partsOf(page), wholly('first'));

      server.setOffline(true);
      await page.reload();
      await loaded(page);
      assert.deepEqual(await partsOf(page), wholly('first'));
      await assertRunWorks(page);
    });
  });
}

test('a new build waits while another page of the old build is open', async () => {
  const first = markedBuild('first');
  const second = markedBuild('second');
  await withServerAndBrowser(first.site, async (server, browser) => {
    let page = await openControlled(browser, server.url);
    const other = await openPage(browser, server.url);
    server.serve(second.site);
    // The page asks the new build to take over once it is installed.
    assert.equal(await checkForUpdate(page), 'installed');
    assert.equal(await askToTakeOver(page), 'waiting');
    const waiting = () => page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null);
    assert.equal(await waiting(), true);
    const both = [first, second].map(({ build }) => cacheName(server.url, build)).sort();
    assert.deepEqual(await cacheNames(page), both);
    for (const each of [page, other]) assert.deepEqual(await partsOf(each), wholly('first'));

    // A page loading now still gets the old build whole.
    await other.reload();
    await loaded(other);
    assert.deepEqual(await partsOf(other), wholly('first'));

    // Alone, the page hands over to the new build when it loads again: the
    // new build takes over and the page reloads itself into it.
    await other.close();
    const newBuildCache = cacheName(server.url, second.build);
    await page.reload();
    await page.waitForFunction(() => globalThis.tavrixTestBuild === 'second', { timeout: 15000 });
    page = await nextVisit(page);
    assert.deepEqual(await partsOf(page), wholly('second'));
    await cachesBecome(page, [newBuildCache]);
  });
});

test('a page still loading from the network is not taken over by a worker that activates meanwhile', async () => {
  const first = markedBuild('first');
  await withServerAndBrowser(first.site, async (server, browser) => {
    // The first visit's worker takes a while to install: the manifest, which
    // it asks of the server, comes late.
    server.handle('/manifest.webmanifest', { delayMs: 4000 });
    const page = await openPage(browser, server.url);
    const pageRequests = () => server.requested.filter((each) => each === '/').length;
    // The worker has asked for the page too: its install is under way.
    await waitFor(() => pageRequests() >= 2, "the installing worker's request for the page");
    // Another page starts loading from the network meanwhile, slowly: its
    // own request for the page comes late, after the worker has activated.
    server.handle('/', { delayMs: 6000 });
    const other = openPage(browser, server.url);
    await waitFor(() => pageRequests() >= 3, "the other page's request for the page");
    const active = () => page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).active !== null);
    await waitFor(active, 'the worker to activate');
    const otherPage = await other;
    assert.equal(await otherPage.evaluate(() => navigator.serviceWorker.controller), null);
    assert.deepEqual(await partsOf(otherPage), wholly('first'));
  });
});

test('a new build fetches only the files it does not have yet', async () => {
  const first = markedBuild('first');
  // The same build but for one rule of its style sheet.
  const restyled = markedBuild('first', 'first-restyled', ({ webDir }) => {
    writeFileSync(path.join(webDir, 'style.css'), '\n.tavrix-restyled { color: inherit; }\n', { flag: 'a' });
  });
  await withServerAndBrowser(first.site, async (server, browser) => {
    const page = await openControlled(browser, server.url);
    // Something typed: the page does not reload itself into the new build,
    // and asks for nothing more.
    await page.focus('#memo1');
    await page.keyboard.type('1');
    server.serve(restyled.site);
    server.responses.length = 0;
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    // The new build's cache is made once every file is there.
    await page.waitForFunction(
      async (name) => (await caches.keys()).includes(name),
      { timeout: 30000 },
      cacheName(server.url, restyled.build),
    );
    const sent = server.responses.filter((response) => response.bytes > 0).map((response) => response.path);
    assert.deepEqual(sent.sort(), ['/', servedPath(restyled.site, 'style.css'), '/sw.js'].sort());
  });
});

test('a new build still installing when the page has its core takes over once installed', async () => {
  const first = markedBuild('first');
  const second = markedBuild('second');
  await withServerAndBrowser(first.site, async (server, browser) => {
    const page = await openControlled(browser, server.url);
    // The new build's worker is found, and held installing by its .wasm.
    server.serve(second.site);
    server.handle(servedPath(second.site, 'tavrix-core.wasm'), { delayMs: 5000 });
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      const found = new Promise((resolve) => registration.addEventListener('updatefound', resolve, { once: true }));
      // Some engines settle update() only once the install has ended.
      registration.update().catch(() => {});
      await found;
    });
    // The page loaded again meanwhile runs the old build, and asks the new
    // one to take over once it is installed: the page then runs it.
    await page.reload();
    await page.waitForFunction(() => globalThis.tavrixTestBuild === 'second', { timeout: 30000 });
    await loaded(page);
    assert.deepEqual(await partsOf(page), wholly('second'));
  });
});

test("the worker answers only the site's files: another program's page on the origin comes from the server", async () => {
  // The site at the origin's root, with another program's page beside it.
  const root = scratchPath('shared-origin');
  cpSync(kSite, root, { recursive: true });
  mkdirSync(path.join(root, 'other'));
  writeFileSync(path.join(root, 'other', 'index.html'), '<!doctype html><title>Other</title><p id="other">other program\n');
  await withServerAndBrowser(root, async (server, browser) => {
    const page = await openControlled(browser, server.url);
    const otherUrl = `${server.url}other/?from=tavrix`;
    await page.goto(otherUrl);
    assert.equal(await page.$eval('#other', (other) => other.textContent.trim()), 'other program');
    assert.ok(server.requested.includes('/other/'), 'the other page was asked of the server');

    // Offline, the other page is not there, and nothing of the site stands
    // in: the navigation fails, or where a browser shows its error page as
    // a page, that page shows neither.
    server.setOffline(true);
    const failed = await page.goto(otherUrl).then(() => false, () => true);
    if (!failed) {
      await page.waitForFunction(() => document.readyState === 'complete', { timeout: 10000 });
      assert.equal(await page.evaluate(() => document.querySelector('#memo1, #other')), null);
    }
    // The site's own page, with a query, still comes from the worker.
    await page.goto(`${server.url}index.html?from=elsewhere`);
    await loaded(page);
    await assertRunWorks(page);
  });
});
