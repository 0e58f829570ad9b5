// WebKitGTK's WebDriver runs every script of a test (its "execute script")
// as a string inside the page, which the page's content security policy
// refuses: it allows no string run as code and requires Trusted Types. The
// WebKit run therefore tests a site made as the build makes it, from the same
// inputs but for a policy that lets the automation in, and nothing else:
// 'unsafe-eval' added to script-src, the Trusted Types requirement left out.
// Chromium and Firefox evaluate outside the page's policy and test the site
// as shipped.
//   node webkit_site.mjs SITE COPY
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { makeSite } from './site_maker.mjs';

export function automationPolicy(policy) {
  return policy
    .split('; ')
    .filter((directive) => !/^(require-trusted-types-for|trusted-types)\b/.test(directive))
    .map((directive) => (directive.startsWith('script-src ') ? `${directive} 'unsafe-eval'` : directive))
    .join('; ');
}

function makeCopy(site, copy) {
  makeSite(site, copy, ({ webDir }) => {
    const page = path.join(webDir, 'index.html');
    const html = readFileSync(page, 'utf8');
    const policy = /http-equiv="Content-Security-Policy" content="([^"]*)"/;
    if (!policy.test(html)) throw new Error(`${page} has no content security policy`);
    writeFileSync(page, html.replace(policy, (meta, text) => meta.replace(text, automationPolicy(text))));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [site, copy] = process.argv.slice(2);
  if (!site || !copy) {
    console.error('usage: node webkit_site.mjs SITE COPY');
    process.exit(2);
  }
  makeCopy(path.resolve(site), path.resolve(copy));
}
