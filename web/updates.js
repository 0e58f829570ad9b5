// Offline use and updates through the service worker (sw.js), which keeps
// each build's files in a cache of its own.
//
// A new build's worker, once installed, waits until a page that has finished
// loading its own core tells it to take over: a page never loads part of one
// build and part of another. The worker takes over only when that page is
// the site's only one open. The page then reloads itself into the new build
// when the user has not started anything yet (nothing typed or computed, no
// run under way); otherwise the new build comes with the next visit.

// The worker's URL. Where the browser enforces the page's Trusted Types rule,
// a script's URL must come from a policy the page names: this one makes the
// worker's URL and refuses any other.
function workerUrl() {
  const kWorker = 'sw.js';
  if (!globalThis.trustedTypes) return kWorker;
  const policy = globalThis.trustedTypes.createPolicy('tavrix-worker', {
    createScriptURL: (url) => {
      if (url !== kWorker) throw new TypeError(`${url} is not the page's service worker`);
      return url;
    },
  });
  return policy.createScriptURL(kWorker);
}

export async function keepUpToDate(isUntouched) {
  if (!('serviceWorker' in navigator)) return; // not HTTPS or localhost
  const container = navigator.serviceWorker;
  const wasControlled = container.controller !== null;
  container.addEventListener('controllerchange', () => {
    if (!wasControlled) return;
    if (isUntouched()) location.reload();
    // Staying on this build is marked, for tests and measurements to see
    // that the page has decided.
    else performance.mark('new-build-on-next-visit');
  });

  let registration;
  try {
    registration = await container.register(workerUrl());
  } catch {
    return; // the page works on without offline use
  }
  // A new build found before this page had its core may be installed
  // already (waiting), or still installing: either is asked once it is
  // installed, as is one found from now on.
  const asked = new WeakSet();
  const takeOverOnceInstalled = (worker) => {
    if (!worker || asked.has(worker)) return;
    const askIfInstalled = () => {
      if (worker.state !== 'installed' || asked.has(worker)) return;
      asked.add(worker);
      if (container.controller) worker.postMessage('take-over');
    };
    worker.addEventListener('statechange', askIfInstalled);
    askIfInstalled();
  };
  takeOverOnceInstalled(registration.waiting);
  takeOverOnceInstalled(registration.installing);
  registration.addEventListener('updatefound', () => takeOverOnceInstalled(registration.installing));
}
