// A classic script, loaded before the page's modules: when they have not
// started by the time the document is ready (one of them could not be
// loaded, or the browser cannot run them), the page says so instead of
// showing a window that does nothing.
const kModulesNotStarted =
  'ページのプログラムを読み込めなかったため、このページは動きません。ページを読み込み直してください。';

document.addEventListener('DOMContentLoaded', () => {
  // app.js marks the page as started as soon as it runs; the browser runs
  // the page's modules before this event.
  if (document.documentElement.dataset.started !== undefined) return;
  const notice = document.getElementById('start-failure');
  notice.textContent = kModulesNotStarted;
  notice.hidden = false;
});
