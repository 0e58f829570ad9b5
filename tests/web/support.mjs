// What the page's tests share: the built site, the batch driver to compare
// with, and typing a run into the page by keyboard.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const support = path.resolve(here, '../support');

export const kSite = path.resolve(process.env.TAVRIX_SITE ?? path.join(root, 'build-wasm/site'));
export const kBatch = path.resolve(process.env.TAVRIX_BATCH ?? path.join(root, 'build/batch/tavrix-batch'));
export const kGreetingLog = 'GOボタンをクリックして下さい。\n';

// Locales compiled once per test process into a folder of its own (to be
// named by LOCPATH), so that the tests do not depend on the locales this
// machine has built: the "," locale for the batch driver, and the locale
// that gives the WebKit browser its language.
let compiledLocales = null;
const compiled = new Set();
export function localePath(locale) {
  if (!compiledLocales) {
    compiledLocales = mkdtempSync(path.join(os.tmpdir(), 'tavrix-locales-'));
    process.on('exit', () => rmSync(compiledLocales, { recursive: true, force: true }));
  }
  if (compiled.has(locale)) return compiledLocales;
  const result = spawnSync(path.join(support, 'compile_locale.sh'), [compiledLocales, locale], {
    encoding: 'utf8',
  });
  assert.equal(result.status, 0, result.stderr);
  compiled.add(locale);
  return compiledLocales;
}

// The first count runs of a distribution of the tests' one run generator
// (tests/support/run_generator.py): for the page distribution, each
// { separator, answers }.
export function generatedRuns(distribution, seed, count) {
  const generator = path.join(support, 'run_generator.py');
  const generated = spawnSync(
    'python3',
    [generator, '--distribution', distribution, '--seed', String(seed), '--runs', String(count)],
    { encoding: 'utf8', maxBuffer: 1 << 28 },
  );
  assert.equal(generated.status, 0, generated.stderr);
  return JSON.parse(generated.stdout);
}

// The batch driver's answer to the same run: its report (LF line ends), or
// the class and the message of its error line. separator is the decimal
// separator of the locale it runs in.
export function batchRun(answers, { separator = '.' } = {}) {
  const env = { ...process.env, LC_ALL: 'C.UTF-8' };
  if (separator === ',') Object.assign(env, { LC_ALL: 'de_DE.UTF-8', LOCPATH: localePath('de_DE.UTF-8') });
  const result = spawnSync(kBatch, [], {
    input: answers.map((answer) => `${answer}\n`).join(''),
    env,
    encoding: 'utf8',
  });
  assert.ifError(result.error);
  if (result.status === 0) return { report: result.stdout };
  const line = result.stderr.replace(/\n$/, '');
  const colon = line.indexOf(': ');
  assert.equal(result.status, 1, `batch driver: ${result.stderr}`);
  return { className: line.slice(0, colon), message: line.slice(colon + 2) };
}

// Waits until the value prompt is open with the caption given.
export async function waitForPrompt(page, caption) {
  await page.waitForFunction(
    (expected) =>
      document.getElementById('value-prompt').open &&
      document.getElementById('value-prompt-caption').textContent === expected,
    { timeout: 5000 },
    caption,
  );
}

// The caption of the prompt for answer number i: the lower bound's has none,
// the values are numbered from 1.
export const captionOf = (i) => (i === 0 ? '' : String(i));

// Starts a run from GO by keyboard and answers each prompt by typing the
// answer and pressing Enter; an answer { press: key } presses a key instead,
// { click: selector } clicks a control of the prompt.
// With from, the run is already waiting for answer number from.
export async function typeRun(page, answers, { from = null } = {}) {
  if (from === null) {
    await page.focus('#go-button');
    await page.keyboard.press('Enter');
  }
  for (const [i, answer] of answers.entries()) {
    await waitForPrompt(page, captionOf(i + (from ?? 0)));
    if (typeof answer === 'string') {
      await page.keyboard.type(answer);
      await page.keyboard.press('Enter');
    } else if (answer.click) {
      await page.click(answer.click);
    } else {
      await page.keyboard.press(answer.press);
    }
  }
  await page.waitForFunction(() => !document.getElementById('value-prompt').open, { timeout: 5000 });
}

export const logText = (page) => page.$eval('#memo1', (memo) => memo.value);

// The error box as the user sees it, and the error's class from the test hook.
export async function errorBox(page) {
  await page.waitForSelector('#message-box[open]', { timeout: 5000 });
  return page.$eval('#message-box', (box) => ({
    caption: box.querySelector('.caption').textContent,
    text: box.querySelector('.message-text').textContent,
    className: box.dataset.errorClass,
  }));
}

export async function dismissErrorBox(page) {
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('message-box').open, { timeout: 5000 });
}

export const focusedId = (page) => page.evaluate(() => document.activeElement?.id ?? null);

// The answers the batch driver reads for a run typed with these answers: a
// cancelled prompt is the end of its input.
export function typedAnswers(answers) {
  const cancelled = answers.findIndex((answer) => typeof answer !== 'string');
  return cancelled < 0 ? answers : answers.slice(0, cancelled);
}

// A small deterministic generator (mulberry32), so that a seed repeats the
// 300 values of page_runs.test.mjs's long run.
export function randomSource(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Waits until condition() holds, looking every 20 ms; fails after timeoutMs
// with what was awaited.
export async function waitFor(condition, what, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error(`waited ${timeoutMs} ms for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
