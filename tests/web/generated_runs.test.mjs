// Generated runs through the page's own core module in the browser, each
// compared byte for byte with the batch driver's report or error line for the
// same answers, under a "." and a "," separator.
//   TAVRIX_WEB_SEED: the generator's seed; TAVRIX_WEB_RUNS: how many runs.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { useSharedPage } from './browser.mjs';
import { batchRun, randomSource } from './support.mjs';

const kSeed = Number(process.env.TAVRIX_WEB_SEED ?? 140014);
const kRuns = Number(process.env.TAVRIX_WEB_RUNS ?? 400);

let page;
useSharedPage((opened) => ({ page } = opened));

// A number text of one of the forms a user types, with sep as the decimal
// separator, and now and then a text that is not a number.
function numberText(random, sep) {
  const pick = (items) => items[Math.floor(random() * items.length)];
  const digits = (n) => Array.from({ length: n }, () => Math.floor(random() * 10)).join('');
  const sign = pick(['', '', '', '-', '+']);
  const whole = digits(1 + Math.floor(random() * 7));
  switch (pick(['int', 'int', 'dec', 'dec', 'dec', 'exp', 'long', 'odd'])) {
    case 'int':
      return sign + whole;
    case 'dec':
      return `${sign}${random() < 0.2 ? '' : whole}${sep}${digits(1 + Math.floor(random() * 10))}`;
    case 'exp':
      return `${sign}${whole.slice(0, 3)}${sep}${digits(2)}${pick(['e', 'E'])}${pick(['', '-', '+'])}${Math.floor(random() * 330)}`;
    case 'long':
      return `${sign}${digits(15 + Math.floor(random() * 15))}${sep}${digits(20)}`;
    default:
      return pick(['abc', '', ' 5', '5 ', `1${sep}${sep}2`, '1e', '0x10', '１２', '--1', `${sep}5`, '1e400', '-1e400', '1e-400', 'inf', 'NaN']);
  }
}

// One run: a lower bound, values, and the end of the series: a value below
// the bound, or the input ending there (a cancelled prompt). A long run has
// 299 to 301 values at or above the bound; as the answer after the 300th
// ends the series whatever it is, it ends with a value below the bound, a
// value above it, any text or the end of input.
function generatedRun(random) {
  const sep = random() < 0.5 ? '.' : ',';
  const lowest = Number((random() * 200 - 100).toFixed(2));
  const bound = random() < 0.9 ? String(lowest).replace('.', sep) : numberText(random, sep);
  const above = () => String(Number((lowest + random() * 1e4).toPrecision(1 + Math.floor(random() * 17)))).replace('.', sep);
  const below = () => String(lowest - 1 - Math.floor(random() * 100)).replace('.', sep);
  const answers = [bound];
  if (random() < 0.05) {
    const count = 299 + Math.floor(random() * 3);
    for (let i = 0; i < count; ++i) answers.push(above());
    const ending = Math.floor(random() * 4);
    if (ending < 3) answers.push([below, above, () => numberText(random, sep)][ending]());
    return { sep, answers };
  }
  const count = Math.floor(random() * 12);
  for (let i = 0; i < count; ++i) answers.push(random() < 0.97 ? above() : numberText(random, sep));
  if (random() < 0.9) answers.push(below());
  return { sep, answers };
}

test(`${kRuns} generated runs through the page's core match the batch driver (seed ${kSeed})`, async () => {
  const random = randomSource(kSeed);
  const runs = Array.from({ length: kRuns }, () => generatedRun(random));
  // Each run as the page makes it; a missing answer is a cancelled prompt ("").
  const results = await page.evaluate(async (runs) => {
    const { loadCore } = await import('./core.js');
    const core = await loadCore();
    const results = [];
    for (const { sep, answers } of runs) {
      let given = 0;
      results.push(await core.answerRun(() => answers[given++] ?? '', () => sep));
    }
    return results;
  }, runs);

  let reports = 0;
  const mismatches = [];
  runs.forEach((run, i) => {
    const expected = batchRun(run.answers, { separator: run.sep });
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
