// Times the page in headless Chromium (a report, not a test):
//  - load to interactive (GO enabled): a first visit (no cache, no service
//    worker) and a repeat visit (the service worker's cache), medians over
//    the loads;
//  - one run of 300 values through the core in the browser, the core alone.
//
//   node bench/page_timing.mjs [SITE] [LOADS]
// SITE is build-wasm/site by default; LOADS (at least 10) is 15 by default.
// Needs the page tests' npm packages: (cd tests/web && npm ci).
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchBrowser } from '../tests/web/browser.mjs';
import { startSiteServer } from '../tests/web/site_server.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = path.resolve(process.argv[2] ?? path.join(root, 'build-wasm/site'));
const loads = Math.max(10, Number(process.argv[3] ?? 15));

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const loadAverage = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
const format = (values) => `median ${median(values).toFixed(1)} ms (min ${Math.min(...values).toFixed(1)}, max ${Math.max(...values).toFixed(1)})`;

// Milliseconds from the start of the navigation to GO being enabled.
async function loadToInteractive(page, url) {
  await page.goto(url);
  await page.waitForSelector('#go-button:not([disabled])');
  return page.evaluate(() => performance.getEntriesByName('interactive')[0].startTime);
}

console.log(`site ${site}, ${loads} loads each, load average before: ${loadAverage()}`);
const server = await startSiteServer(site);
const browser = await launchBrowser();
try {
  const first = [];
  const repeat = [];
  for (let i = 0; i < loads; ++i) {
    // A context of its own: nothing cached, no service worker.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    first.push(await loadToInteractive(page, server.url));
    // Once the worker is active, the next load goes through it.
    await page.evaluate(() => navigator.serviceWorker.ready);
    repeat.push(await loadToInteractive(page, server.url));
    await context.close();
  }
  console.log(`first visit, load to interactive: ${format(first)}`);
  console.log(`repeat visit, load to interactive: ${format(repeat)}`);

  const page = await browser.newPage();
  await page.goto(server.url);
  const run = await page.evaluate(async () => {
    const { loadCore } = await import('./core.js');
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
  await server.close();
}
console.log(`load average after: ${loadAverage()}`);
