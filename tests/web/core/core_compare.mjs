// Answers every generated run of a listing (core_comparison.py) through the
// page's core (core.js), one prompt at a time as the page does, and compares
// the outcome with the batch driver's output for the same input: the report
// lines with LF line ends against its standard output, and the driver's
// error line for the page's error (made by the driver's own code,
// error_lines.cpp) against its standard error.
//   node core_compare.mjs MODULE_DIR CASES.json ERROR_LINES_JS
import {spawnSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const moduleDir = path.resolve(process.argv[2]);
const {loadCore} = await import(pathToFileURL(path.join(moduleDir, 'core.js')).href);
const core = await loadCore({wasmBinary: readFileSync(path.join(moduleDir, 'tavrix-core.wasm'))});
const listing = JSON.parse(readFileSync(process.argv[3], 'utf8'));
const decoder = new TextDecoder();

// The driver's input lines: LF ends a line, a CR before it is dropped, a last
// line without LF still counts.
function inputLines(bytes) {
  const lines = [];
  let start = 0;
  while (start < bytes.length) {
    let end = bytes.indexOf(0x0a, start);
    const next = end < 0 ? bytes.length : end + 1;
    if (end < 0) end = bytes.length;
    if (end > start && bytes[end - 1] === 0x0d) end -= 1;
    lines.push(decoder.decode(bytes.subarray(start, end)));
    start = next;
  }
  return lines;
}

// The whole run as the page would make it, answers typed with separator; the
// end of the input is a cancelled prompt.
async function outcome(lines, separator) {
  let given = 0;
  const result = await core.answerRun(() => lines[given++] ?? '', () => separator);
  if (result.kind === 'report')
    return {status: 0, stdout: result.lines.map((line) => line + '\n').join(''), stderr: ''};
  return {status: 1, stdout: '', error: result};
}

// The batch driver's error lines for the page's errors, in one run of
// error_lines under node.
function errorLines(errors) {
  const input = Buffer.concat(errors.flatMap(({className, message}) => {
    const bytes = Buffer.from(message);
    return [Buffer.from(`${className}\n${bytes.length}\n`), bytes];
  }));
  const done = spawnSync(process.execPath, [process.argv[4]], {input, maxBuffer: 1 << 30});
  if (done.status !== 0) throw new Error(`error_lines failed: ${done.stderr}`);
  const lines = done.stdout.toString().split('\n').slice(0, -1);
  if (lines.length !== errors.length) throw new Error(`error_lines gave ${lines.length} lines`);
  return lines;
}

const outcomes = [];
for (const c of listing) {
  const separator = c.locale.startsWith('de_') ? ',' : '.';
  outcomes.push(await outcome(inputLines(Buffer.from(c.input, 'base64')), separator));
}
const failed = outcomes.filter((o) => o.error);
errorLines(failed.map((o) => o.error)).forEach((line, i) => {
  failed[i].stderr = `${line}\n`;
  delete failed[i].error;
});

const counts = {};
const mismatches = [];
listing.forEach((c, i) => {
  const actual = outcomes[i];
  const expected = {
    status: c.status,
    stdout: Buffer.from(c.stdout, 'base64').toString(),
    stderr: Buffer.from(c.stderr, 'base64').toString(),
  };
  const same = ['status', 'stdout', 'stderr'].every((part) => actual[part] === expected[part]);
  counts[c.locale] ??= [0, 0];
  counts[c.locale][same ? 0 : 1] += 1;
  if (!same) mismatches.push({c, expected, actual});
});
for (const {c, expected, actual} of mismatches.slice(0, 10)) {
  console.log(`DIFFERENT ${c.label} ${c.locale}`);
  for (const part of ['status', 'stdout', 'stderr']) {
    if (expected[part] !== actual[part]) {
      console.log(`  ${part} expected ${JSON.stringify(expected[part]).slice(0, 300)}`);
      console.log(`  ${part} actual   ${JSON.stringify(actual[part]).slice(0, 300)}`);
    }
  }
}
for (const [locale, [same, different]] of Object.entries(counts))
  console.log(`page core through core.js, ${locale}: ${same} same, ${different} different`);
process.exitCode = mismatches.length === 0 && listing.length > 0 ? 0 : 1;
