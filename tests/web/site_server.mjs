// A small static web server for the page's tests, bound to 127.0.0.1. The
// folder it serves can be swapped (a new build) and it can be stopped (no
// network). Run alone, it serves a folder until stopped:
//   node site_server.mjs SITE [PORT]
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

export async function startSiteServer(root, port = 0) {
  let served = root;
  const server = createServer(async (request, response) => {
    const urlPath = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const relative = path.normalize(urlPath.endsWith('/') ? `${urlPath}index.html` : urlPath);
    const file = path.join(served, relative);
    if (!file.startsWith(path.resolve(served) + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    serve(folder) {
      served = folder;
    },
    close() {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [site, port = '8080'] = process.argv.slice(2);
  if (!site) {
    console.error('usage: node site_server.mjs SITE [PORT]');
    process.exit(2);
  }
  const server = await startSiteServer(path.resolve(site), Number(port));
  console.log(`serving ${site} at ${server.url}`);
}
