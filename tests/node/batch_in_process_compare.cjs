// Runs every case of a listing (node_comparison.py) through the batch driver
// loaded once in this process (batch_in_process.js) and compares standard
// output, standard error and exit status with the reference driver's.
//   node batch_in_process_compare.cjs HARNESS.js CASES.json
const fs = require('node:fs');
const path = require('node:path');

const harness = require(path.resolve(process.argv[2]));
const listing = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));
const FS = harness.FS;
FS.mkdir('/case');

const counts = {};  // per locale: [same, different]
const mismatches = [];
for (const c of listing) {
  const environment = process.env;
  delete environment.LC_NUMERIC;
  delete environment.LANG;
  environment.LC_ALL = c.locale;
  FS.writeFile('/case/in', Buffer.from(c.input, 'base64'));
  const status = harness._tavrix_run_case(c.options);
  const stdout = Buffer.from(FS.readFile('/case/out')).toString('base64');
  const stderr = Buffer.from(FS.readFile('/case/err')).toString('base64');
  const same = status === c.status && stdout === c.stdout && stderr === c.stderr;
  counts[c.locale] ??= [0, 0];
  counts[c.locale][same ? 0 : 1] += 1;
  if (!same) mismatches.push({c, status, stdout, stderr});
}

for (const {c, status, stdout, stderr} of mismatches.slice(0, 10)) {
  console.log(`DIFFERENT ${c.label} options ${c.options} ${c.locale}`);
  console.log(`  input  ${JSON.stringify(Buffer.from(c.input, 'base64').toString().slice(0, 200))}`);
  for (const [part, expected, actual] of [['stdout', c.stdout, stdout], ['stderr', c.stderr, stderr]]) {
    if (expected !== actual) {
      console.log(`  ${part} expected ${JSON.stringify(Buffer.from(expected, 'base64').toString().slice(0, 300))}`);
      console.log(`  ${part} actual   ${JSON.stringify(Buffer.from(actual, 'base64').toString().slice(0, 300))}`);
    }
  }
  if (status !== c.status) console.log(`  status expected ${c.status}, actual ${status}`);
}
for (const [locale, [same, different]] of Object.entries(counts))
  console.log(`batch driver in one node process, ${locale}: ${same} same, ${different} different`);
process.exitCode = mismatches.length === 0 && listing.length > 0 ? 0 : 1;
