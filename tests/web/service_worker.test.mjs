// The service worker's rules for the files it keeps: each copy of the site
// on an origin keeps its own caches, a new build installs only when the
// server holds all of its files, a new build does not take over pages of the
// old build besides the one that asks, and a deep link inside the site opens
// the page.
import assert from 'node:assert/strict';
import { appendFileSync, copyFileSync, cpSync, rmSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { kEngine, launchBrowser, openPage } from './browser.mjs';
import { startSiteServer } from './site_server.mjs';
import {
  cacheName, kNewBuildInSameTab, markedBuild, nextVisit, onlyCacheLeft, partsOf, scratchPath, workerActivated,
} from './site_builds.mjs';
import { batchRun, kSite, logText, typeRun } from './support.mjs';

const workerReady = (page) => page.evaluate(async () => void (await navigator.serviceWorker.ready));
const cacheNames = (page) => page.evaluate(() => caches.keys()).then((names) => names.sort());

async function loaded(page) {
  await page.waitForSelector('#go-button:not([disabled])', { timeout: 30000 });
}

// The page loaded again, through its worker.
async function reloadControlled(page) {
  await workerReady(page);
  await page.reload();
  await loaded(page);
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
}

async function openControlled(browser, url) {
  const page = await openPage(browser, url);
  await reloadControlled(page);
  return page;
}

// The browser's check for a new build, from the page; resolves to what
// became of the new worker: 'installed', 'redundant' (its install failed),
// or 'none' when the server has no new build.
const checkForUpdate = (page) =>
  page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const worker = registration.installing ?? registration.waiting;
    if (!worker) return 'none';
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

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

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

test('two copies of the site on one origin keep their own caches', kNewBuildInSameTab, async () => {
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
      assert.deepEqual(await partsOf(page), [name, name, name]);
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
    const kept = [cacheName(urlA, a2.build), cacheName(urlB, b.build), earlierCaches[urlB]];
    await workerActivated(page);
    assert.deepEqual(await cacheNames(page), kept);
    server.setOffline(true);
    await page.goto(urlB);
    await loaded(page);
    assert.deepEqual(await partsOf(page), ['b', 'b', 'b']);
    await assertRunWorks(page);
  });
});

// A deploy under way: the new sw.js is on the server, but not all of the
// files it lists. Each case makes the folder served from the first build and
// a folder to put it in.
const kHalfDeploys = [
  [
    'a file still of the old build',
    (first, folder) => {
      const { site } = markedBuild('second', folder);
      copyFileSync(path.join(first.site, 'core.js'), path.join(site, 'core.js'));
      return site;
    },
  ],
  [
    'a file missing',
    (first, folder) => {
      const { site } = markedBuild('second', folder);
      rmSync(path.join(site, 'tavrix-core.wasm'));
      return site;
    },
  ],
  [
    // The worker changed, the files did not: the new worker's cache is the
    // one in use.
    'a new sw.js only, and a file that does not come',
    (first, folder, server) => {
      const site = scratchPath(folder);
      cpSync(first.site, site, { recursive: true });
      appendFileSync(path.join(site, 'sw.js'), '\n// changed\n');
      server.handle('/tavrix-core.wasm', { refuse: 503 });
      return site;
    },
  ],
];

for (const [index, [name, halfDeploy]] of kHalfDeploys.entries()) {
  test(`a deploy with ${name} does not install, and the build in use stays`, async () => {
    const first = markedBuild('first');
    await withServerAndBrowser(first.site, async (server, browser) => {
      const page = await openControlled(browser, server.url);
      server.serve(halfDeploy(first, `half-deploy-${index}`, server));
      assert.equal(await checkForUpdate(page), 'redundant');
      assert.deepEqual(await cacheNames(page), [cacheName(server.url, first.build)]);
      await page.reload();
      await loaded(page);
      assert.deepEqual(await partsOf(page), ['first', 'first', 'first']);

      server.setOffline(true);
      await page.reload();
      await loaded(page);
      assert.deepEqual(await partsOf(page), ['first', 'first', 'first']);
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
    await pause(500);
    const waiting = () => page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null);
    assert.equal(await waiting(), true);
    const both = [first, second].map(({ build }) => cacheName(server.url, build)).sort();
    assert.deepEqual(await cacheNames(page), both);
    for (const each of [page, other]) assert.deepEqual(await partsOf(each), ['first', 'first', 'first']);

    // A page loading now still gets the old build whole.
    await other.reload();
    await loaded(other);
    assert.deepEqual(await partsOf(other), ['first', 'first', 'first']);

    // Alone, the page hands over to the new build. The browser may still
    // count the closed page for a moment, and the page asks on each load:
    // it is loaded again until the new build is there, three times at most.
    // A reload that meets the page's own reload when the new build takes
    // over may never see its load end: it counts as one more attempt.
    await other.close();
    const newBuildCache = cacheName(server.url, second.build);
    for (let attempt = 1; ; ++attempt) {
      try {
        await page.reload({ timeout: 10000 });
        // WebKit's reload keeps the old build's scripts: there the new
        // build's cache alone tells that it has taken over.
        if (kEngine === 'webkit') {
          await onlyCacheLeft(page, newBuildCache, { timeout: 15000 });
        } else {
          await page.waitForFunction(() => globalThis.tavrixTestBuild === 'second', { timeout: 15000 });
        }
        break;
      } catch (error) {
        if (attempt === 3) throw error;
      }
    }
    page = await nextVisit(browser, page, server.url);
    assert.deepEqual(await partsOf(page), ['second', 'second', 'second']);
    await workerActivated(page);
    assert.deepEqual(await cacheNames(page), [cacheName(server.url, second.build)]);
  });
});

test('a page still loading from the network is not taken over by a worker that starts meanwhile', async () => {
  const first = markedBuild('first');
  const second = markedBuild('second');
  await withServerAndBrowser(first.site, async (server, browser) => {
    // The first visit's worker takes a while to install.
    server.handle('/icon-512.png', { delayMs: 4000 });
    const page = await openPage(browser, server.url);
    // Its files are on their way now: the core's parts asked for twice, by
    // the page and by the worker.
    const coreParts = ['/core.js', '/tavrix-core.js', '/tavrix-core.wasm'];
    const asked = () => coreParts.map((name) => server.requested.filter((each) => each === name).length);
    while (!server.requested.includes('/icon-512.png') || asked().some((count) => count < 2)) await pause(50);
    // Another page starts loading meanwhile, slowly, while a new build is
    // deployed; the worker becomes active before that page has its core,
    // loader and module, which it asked for before the deploy (its head
    // preloads them) and receives after it.
    server.handle((name) => coreParts.includes(name), { delayMs: 6000 });
    const before = asked();
    const other = openPage(browser, server.url);
    while (asked().some((count, i) => count === before[i])) await pause(50);
    server.serve(second.site);
    const otherPage = await other;
    assert.deepEqual(await partsOf(otherPage), ['second', 'second', 'second']);
    assert.equal(await otherPage.evaluate(() => navigator.serviceWorker.controller), null);
    const active = () => page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).active !== null);
    assert.equal(await active(), true);
  });
});

test('a deep link inside the site opens the page, online and offline', async () => {
  await withServerAndBrowser(kSite, async (server, browser) => {
    const page = await openPage(browser, server.url);
    await workerReady(page);
    for (const offline of [false, true]) {
      server.setOffline(offline);
      await page.goto(`${server.url}some/deep/path?x=1`);
      await loaded(page);
      assert.equal(await page.evaluate(() => location.href), server.url);
      assert.equal(await page.evaluate(() => document.getElementById('message-box').open), false);
      await assertRunWorks(page);
    }
  });
});
