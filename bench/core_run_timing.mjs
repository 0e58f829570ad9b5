// Times 300-value runs through the page's core (core.js) under node, as the
// page makes them: the final call that gives the report, and the whole run
// replayed prompt by prompt (one call per answer, each replaying the answers
// before it). Medians of 15 rounds; the answers are those of
// conversion_timing's run (a lower bound of -1e200, then typed numbers and
// one below the bound).
//   node bench/core_run_timing.mjs SITE_DIR
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {performance} from 'node:perf_hooks';
import {pathToFileURL} from 'node:url';

const site = path.resolve(process.argv[2]);
const {loadCore} = await import(pathToFileURL(path.join(site, 'core.js')).href);
const core = await loadCore({wasmBinary: readFileSync(path.join(site, 'tavrix-core.wasm'))});

// Typed-looking numbers from a fixed generator: 1 to 5 digits, often a
// fraction of 1 to 4 digits, now and then a sign.
let state = 20240601;
function next(n) {
  state = (state * 1103515245 + 12345) % 2147483648;
  return state % n;
}
const answers = ['-1e200'];
while (answers.length <= 300) {
  let text = (next(100) < 15 ? '-' : '') + String(1 + next(99999)).slice(0, 1 + next(5));
  if (next(100) < 65) text += '.' + String(next(10000)).padStart(1 + next(4), '0');
  answers.push(text);
}
answers.push('-1e300');  // value 301, below the bound: it ends the series
const separators = answers.map(() => '.');

function median(rounds, body) {
  const times = [];
  for (let round = 0; round < rounds; ++round) {
    const start = performance.now();
    body();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(rounds / 2)];
}

const report = core.run(answers, separators, '.');
if (report.kind !== 'report' || report.lines.length !== 306)
  throw new Error(`the 300-value run did not report: ${JSON.stringify(report).slice(0, 200)}`);
for (let warm = 0; warm < 50; ++warm) core.run(answers, separators, '.');
const final = median(15, () => {
  for (let i = 0; i < 100; ++i) core.run(answers, separators, '.');
}) / 100;
const replayed = median(15, () => {
  for (let given = 0; given <= answers.length; ++given)
    core.run(answers.slice(0, given), separators.slice(0, given), '.');
});
console.log(`core.js, 300 values: ${(final * 1000).toFixed(1)} us for the call that reports, ` +
            `${replayed.toFixed(2)} ms for the whole run replayed prompt by prompt (303 calls)`);
