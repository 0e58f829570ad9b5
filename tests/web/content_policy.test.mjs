// The page keeps to its own content security policy: loading it, a run and
// an error box break none of its rules (no inline script or style, no string
// run as code, a script's URL only from the page's Trusted Types policy), with
// the policy exactly as it is shipped.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launchBrowser } from './browser.mjs';
import { startSiteServer } from './site_server.mjs';
import { dismissErrorBox, errorBox, kSite, typeRun } from './support.mjs';

const kPolicy =
  "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
  "object-src 'none'; base-uri 'none'; form-action 'none'; " +
  "require-trusted-types-for 'script'; trusted-types tavrix-worker";

// Keeps every violation of the policy in the page's tavrixViolations. It must
// listen before the page's own content is parsed, or the violations of the
// load go unheard.
function recordViolations() {
  const violations = [];
  globalThis.tavrixViolations = violations;
  globalThis.addEventListener('securitypolicyviolation', (event) => {
    const on = event.target instanceof Element ? ` on <${event.target.localName} id="${event.target.id}">` : '';
    violations.push(
      `${event.effectiveDirective} blocked ${event.blockedURI || '(none)'}${on} at ` +
        `${event.sourceFile}:${event.lineNumber}`,
    );
  });
}

let scratch;
let server;
let browser;

// Where the automation can run a script in each new document before the page
// (puppeteer's Chromium and Firefox), the recorder goes in that way. An
// engine without it is served a copy of the site whose page loads the
// recorder as a script file of the site's own, right after the policy: the
// policy stays as it is, and the recorder is as early as the policy itself.
async function openRecordedPage() {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  if (typeof page.evaluateOnNewDocument === 'function') {
    await page.evaluateOnNewDocument(recordViolations);
    server.serve(kSite);
  } else {
    server.serve(recordingCopy());
  }
  await page.goto(server.url);
  await page.waitForSelector('#go-button:not([disabled])');
  return page;
}

function recordingCopy() {
  const site = path.join(scratch, 'recording');
  cpSync(kSite, site, { recursive: true });
  writeFileSync(path.join(site, 'record_violations.js'), `(${recordViolations})();\n`);
  const page = path.join(site, 'index.html');
  const html = readFileSync(page, 'utf8');
  const policyEnd = html.indexOf('>', html.indexOf('http-equiv="Content-Security-Policy"')) + 1;
  writeFileSync(page, `${html.slice(0, policyEnd)}\n<script src="record_violations.js"></script>${html.slice(policyEnd)}`);
  return site;
}

before(async () => {
  scratch = mkdtempSync(path.join(os.tmpdir(), 'tavrix-policy-'));
  server = await startSiteServer(kSite);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

test('the page ships its policy, and a load, a run and an error box break none of it', async () => {
  const page = await openRecordedPage();
  assert.equal(
    await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content),
    kPolicy,
  );
  await typeRun(page, ['0', '1.5', '2.25', '-1']);
  await typeRun(page, ['0', 'x']);
  assert.equal((await errorBox(page)).className, 'EConvertError');
  await dismissErrorBox(page);

  // A planted inline style is refused and recorded after whatever came
  // before it: once it is heard the list is complete, and it must be alone.
  const probe = await page.evaluate(() => {
    const element = document.createElement('i');
    element.id = 'policy-probe';
    document.body.append(element);
    element.setAttribute('style', 'color: red');
    return element.id;
  });
  await page.waitForFunction(
    (id) => globalThis.tavrixViolations.some((violation) => violation.includes(`id="${id}"`)),
    { timeout: 5000 },
    probe,
  );
  const violations = await page.evaluate(() => globalThis.tavrixViolations);
  assert.equal(violations.length, 1, violations.join('\n'));
  assert.match(violations[0], /^style-src(-attr)? blocked inline on <i id="policy-probe">/);
  await page.close();
});
