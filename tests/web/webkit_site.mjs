// WebKitGTK's WebDriver runs every script of a test (its "execute script")
// as a string inside the page, which the page's content security policy
// refuses: it allows no string run as code and requires Trusted Types. The
// WebKit run therefore tests a copy of the site whose policy lets the
// automation in, and nothing else: 'unsafe-eval' added to script-src, the
// Trusted Types requirement left out. The copy is stamped anew, so its
// service worker's digests are those of the files it serves. Chromium and
// Firefox evaluate outside the page's policy and test the site as shipped.
//   node webkit_site.mjs SITE COPY
import { execFileSync } from 'node:child_process';
import { cpSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export function automationPolicy(policy) {
  return policy
    .split('; ')
    .filter((directive) => !/^(require-trusted-types-for|trusted-types)\b/.test(directive))
    .map((directive) => (directive.startsWith('script-src ') ? `${directive} 'unsafe-eval'` : directive))
    .join('; ');
}

function makeCopy(site, copy) {
  cpSync(site, copy, { recursive: true });
  const page = path.join(copy, 'index.html');
  const html = readFileSync(page, 'utf8');
  const policy = /http-equiv="Content-Security-Policy" content="([^"]*)"/;
  if (!policy.test(html)) throw new Error(`${page} has no content security policy`);
  writeFileSync(page, html.replace(policy, (meta, text) => meta.replace(text, automationPolicy(text))));
  execFileSync('python3', [path.resolve(here, '../../web/make_site.py'), '--stamp', copy], { stdio: 'ignore' });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [site, copy] = process.argv.slice(2);
  if (!site || !copy) {
    console.error('usage: node webkit_site.mjs SITE COPY');
    process.exit(2);
  }
  makeCopy(path.resolve(site), path.resolve(copy));
}
