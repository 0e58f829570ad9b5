// Generated runs through the page's own core module in the browser, each
// compared byte for byte with the batch driver's report or error line for the
// same answers, under a "." and a "," separator. The runs are the page
// distribution of tests/support/run_generator.py: what a person types.
//   TAVRIX_WEB_SEED: the generator's seed; TAVRIX_WEB_RUNS: how many runs.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { useSharedPage } from './browser.mjs';
import { batchRun, generatedRuns } from './support.mjs';

const kSeed = Number(process.env.TAVRIX_WEB_SEED ?? 140014);
const kRuns = Number(process.env.TAVRIX_WEB_RUNS ?? 400);

let page;
useSharedPage((opened) => ({ page } = opened));

test(`${kRuns} generated runs through the page's core match the batch driver (seed ${kSeed})`, async () => {
  const runs = generatedRuns('page', kSeed, kRuns);
  // Each run as the page does it, through the core's one replay loop; a
  // missing answer is a cancelled prompt ("").
  const results = await page.evaluate(async (runs) => {
    const { loadCore } = await import(document.querySelector('script[type="module"]').src);
    const core = await loadCore();
    const results = [];
    for (const { separator, answers } of runs) {
      let given = 0;
      results.push(await core.answerRun(() => answers[given++] ?? '', () => separator));
    }
    return results;
  }, runs);

  let reports = 0;
  const mismatches = [];
  runs.forEach((run, i) => {
    const expected = batchRun(run.answers, { separator: run.separator });
    const result = results[i];
    const got =
      result.kind === 'report'
        ? { report: result.lines.map((line) => `${line}\n`).join('') }
        : { className: result.className, message: result.boxText };
    if (result.kind === 'report') ++reports;
    try {
      assert.deepEqual(got, expected);
    } catch {
      mismatches.push({ run, got, expected });
    }
  });
  assert.deepEqual(mismatches.slice(0, 3), [], `${mismatches.length} of ${kRuns} runs differ`);
  // The generator must give both reports and errors to compare.
  assert.ok(reports > kRuns / 3 && reports < kRuns, `${reports} reports`);
  console.log(`${kRuns} of ${kRuns} runs match (${reports} reports, ${kRuns - reports} errors), seed ${kSeed}`);
});
