// Times the page in headless Chromium (a report, not a test):
//  - load to interactive (GO enabled): a first visit (no cache, no service
//    worker) and a repeat visit (the service worker's cache), medians over
//    the loads;
//  - a first visit again over a network whose every request takes 150 ms
//    (Chromium's network emulation), also counted in round trips, with the
//    time by which the last file GO waited for had come (the network's
//    share, which the processor's load moves least). It is served over
//    HTTP/1.1, where a browser makes at most 6 requests to a server at once,
//    and over HTTP/2, which takes them all at once;
//  - one run of 300 values through the core in the browser, the core alone.
//
//   node bench/page_timing.mjs [SITE] [LOADS] [OTHER_SITE...]
// SITE is build-wasm/site by default; LOADS (at least 10) is 15 by default.
// Each OTHER_SITE (another build's site) is loaded in turn with SITE, load
// by load, so that the machine's load falls on all alike.
// Needs the page tests' npm packages: (cd tests/web && npm ci).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createSecureServer } from 'node:http2';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchBrowser } from '../tests/web/browser.mjs';
import { cacheControlFor, startSiteServer } from '../tests/web/site_server.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = path.resolve(process.argv[2] ?? path.join(root, 'build-wasm/site'));
const loads = Math.max(10, Number(process.argv[3] ?? 15));
const sites = [site, ...process.argv.slice(4).map((other) => path.resolve(other))];
// A round trip of a distant server: each request waits this long for its
// answer.
const kRoundTripMs = 150;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const loadAverage = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
const format = (values) => `median ${median(values).toFixed(1)} ms (min ${Math.min(...values).toFixed(1)}, max ${Math.max(...values).toFixed(1)})`;

// The site over HTTPS and HTTP/2 on 127.0.0.1, with a certificate made for
// the run (the browser is told to take it).
async function startHttp2SiteServer(folder) {
  const keys = mkdtempSync(path.join(os.tmpdir(), 'tavrix-bench-'));
  const [key, cert] = [path.join(keys, 'key.pem'), path.join(keys, 'cert.pem')];
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1',
    '-subj', '/CN=127.0.0.1', '-keyout', key, '-out', cert], { stdio: 'ignore' });
  const server = createSecureServer({ key: readFileSync(key), cert: readFileSync(cert) });
  rmSync(keys, { recursive: true, force: true });
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
  server.on('stream', async (stream, headers) => {
    // A request the browser gave up (a closed page's) is left alone.
    stream.on('error', () => {});
    const urlPath = new URL(headers[':path'], 'https://127.0.0.1').pathname;
    const file = path.join(folder, path.normalize(urlPath.endsWith('/') ? `${urlPath}index.html` : urlPath));
    try {
      const body = await readFile(file);
      if (stream.destroyed) return;
      stream.respond({
        ':status': 200,
        'content-type': types[path.extname(file)] ?? 'application/octet-stream',
        'cache-control': cacheControlFor(urlPath),
      });
      stream.end(body);
    } catch {
      if (stream.destroyed) return;
      stream.respond({ ':status': 404 });
      stream.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `https://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Milliseconds from the start of the navigation to GO being enabled.
async function loadToInteractive(page, url) {
  await page.goto(url);
  await page.waitForSelector('#go-button:not([disabled])');
  return page.evaluate(() => performance.getEntriesByName('interactive')[0].startTime);
}

// Milliseconds from the start of the navigation to the last file GO waited
// for having come: the network's share of the load, whatever the processor.
const lastFileIn = (page) =>
  page.evaluate(() => {
    const interactive = performance.getEntriesByName('interactive')[0].startTime;
    const ends = performance.getEntriesByType('resource').map((entry) => entry.responseEnd);
    return Math.max(...ends.filter((end) => end <= interactive));
  });

console.log(`${loads} loads each, load average before: ${loadAverage()}`);
const servers = await Promise.all(sites.map((folder) => startSiteServer(folder)));
const distantServers = await Promise.all(sites.map((folder) => startHttp2SiteServer(folder)));
const browser = await launchBrowser({ extraArgs: ['--ignore-certificate-errors'] });
try {
  const times = sites.map(() => ({ first: [], repeat: [], distant: [], distantFiles: [], http1: [], http1Files: [] }));
  for (let i = 0; i < loads; ++i) {
    for (const [s, server] of servers.entries()) {
      // A context of its own: nothing cached, no service worker.
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      times[s].first.push(await loadToInteractive(page, server.url));
      // Once the worker is active, the next load goes through it.
      await page.evaluate(() => navigator.serviceWorker.ready);
      times[s].repeat.push(await loadToInteractive(page, server.url));
      await context.close();

      for (const [url, total, files] of [
        [distantServers[s].url, times[s].distant, times[s].distantFiles],
        [servers[s].url, times[s].http1, times[s].http1Files],
      ]) {
        const distantContext = await browser.createBrowserContext();
        const distantPage = await distantContext.newPage();
        await distantPage.emulateNetworkConditions({ download: -1, upload: -1, latency: kRoundTripMs });
        total.push(await loadToInteractive(distantPage, url));
        files.push(await lastFileIn(distantPage));
        await distantContext.close();
      }
    }
  }
  for (const [s, folder] of sites.entries()) {
    const { first, repeat, distant, distantFiles, http1, http1Files } = times[s];
    console.log(`site ${folder}`);
    console.log(`  first visit, load to interactive: ${format(first)}`);
    console.log(`  repeat visit, load to interactive: ${format(repeat)}`);
    const roundTrips = (values) => `${(median(values) / kRoundTripMs).toFixed(2)} round trips`;
    console.log(`  first visit, ${kRoundTripMs} ms round trips, HTTP/2: ${format(distant)}, ${roundTrips(distant)}`);
    console.log(`  the same, the last file GO waited for in: ${format(distantFiles)}, ${roundTrips(distantFiles)}`);
    console.log(`  first visit, ${kRoundTripMs} ms round trips, HTTP/1.1: ${format(http1)}, ${roundTrips(http1)}`);
    console.log(`  the same, the last file GO waited for in: ${format(http1Files)}, ${roundTrips(http1Files)}`);
  }

  const page = await browser.newPage();
  await page.goto(servers[0].url);
  const run = await page.evaluate(async () => {
    const { loadCore } = await import(document.querySelector('script[type="module"]').src);
    const core = await loadCore();
    const answers = ['-1000'];
    for (let i = 0; i < 300; ++i) answers.push(((i * 7919) % 2000 / 7 - 100).toFixed(i % 9));
    answers.push('-1001');  // value 301, below the bound: it ends the series
    const separators = answers.map(() => '.');
    // The browser's clock has a coarse grain: each time is that of 50 runs.
    const times = [];
    let kind = '';
    for (let i = 0; i < 40; ++i) {
      const start = performance.now();
      for (let j = 0; j < 50; ++j) kind = core.run(answers, separators, '.').kind;
      times.push((performance.now() - start) / 50);
    }
    // The whole interactive run: the core runs again at every prompt.
    const start = performance.now();
    for (let n = 0; n <= answers.length; ++n) core.run(answers.slice(0, n), separators.slice(0, n), '.');
    return { kind, times, replayed: performance.now() - start };
  });
  if (run.kind !== 'report') throw new Error(`the 300-value run gave ${run.kind}`);
  const ms = (value) => `${value.toFixed(3)} ms`;
  console.log(`a 300-value run, core only: median ${ms(median(run.times))} (min ${ms(Math.min(...run.times))}, max ${ms(Math.max(...run.times))})`);
  console.log(`the whole run as the page makes it (a call at each of its 302 prompts and one for the report), in all: ${run.replayed.toFixed(1)} ms`);
} finally {
  await browser.close();
  await Promise.all([...servers, ...distantServers].map((server) => server.close()));
}
console.log(`load average after: ${loadAverage()}`);
