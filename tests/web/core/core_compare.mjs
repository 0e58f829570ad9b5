// Answers every generated run of a listing (core_comparison.py) through the
// page's core (core.js), one prompt at a time as the page does, and compares
// the outcome with the batch driver's output for the same input: the report
// lines with LF line ends against its standard output, the class and the
// error box's text against its error line.
//   node core_compare.mjs SITE_DIR CASES.json
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const site = path.resolve(process.argv[2]);
const {loadCore} = await import(pathToFileURL(path.join(site, 'core.js')).href);
const core = await loadCore({wasmBinary: readFileSync(path.join(site, 'tavrix-core.wasm'))});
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

// The error line's form of a message: control characters (TAB aside) as
// \xHH, and over 1,000 characters its first and last 200 around "...".
function shown(text) {
  const escaped = [...text].flatMap((c) => {
    const code = c.codePointAt(0);
    if ((code < 0x20 && code !== 0x09) || code === 0x7f)
      return [...`\\x${code.toString(16).toUpperCase().padStart(2, '0')}`];
    return [c];
  });
  if (escaped.length <= 1000) return escaped.join('');
  return escaped.slice(0, 200).join('') + '...' + escaped.slice(-200).join('');
}

// The whole run as the page would make it, answers typed with separator.
function outcome(lines, separator) {
  const answers = [];
  const separators = [];
  for (;;) {
    const result = core.run(answers, separators, separator);
    if (result.kind === 'report')
      return {status: 0, stdout: result.lines.map((line) => line + '\n').join(''), stderr: ''};
    if (result.kind === 'error')
      return {status: 1, stdout: '', stderr: `${result.className}: ${shown(result.boxText)}\n`};
    answers.push(lines[answers.length] ?? '');  // the input ended: cancelled
    separators.push(separator);
  }
}

const counts = {};
const mismatches = [];
for (const c of listing) {
  const separator = c.locale.startsWith('de_') ? ',' : '.';
  const actual = outcome(inputLines(Buffer.from(c.input, 'base64')), separator);
  const expected = {
    status: c.status,
    stdout: Buffer.from(c.stdout, 'base64').toString(),
    stderr: Buffer.from(c.stderr, 'base64').toString(),
  };
  const same = ['status', 'stdout', 'stderr'].every((part) => actual[part] === expected[part]);
  counts[c.locale] ??= [0, 0];
  counts[c.locale][same ? 0 : 1] += 1;
  if (!same) mismatches.push({c, expected, actual});
}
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
