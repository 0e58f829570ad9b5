#!/usr/bin/env bash
# The page's tests in three browser engines, one after the other: headless
# Chromium and headless Firefox ESR through puppeteer-core, WebKit (Epiphany
# under WebKitWebDriver, each browser on a D-Bus session bus of its own) in an
# X server of its own.
# Installs the browsers, node and npm when missing, the npm packages pinned
# by package-lock.json, builds the batch driver the runs are compared with
# when it is missing, then runs every *.test.mjs here with node's test runner
# once per engine. Any engine's failure fails the script.
#
#   tests/web/page_test.sh [SITE]
#
# SITE (or TAVRIX_SITE) is the built site folder, build-wasm/site by default;
# TAVRIX_BATCH names the batch driver, build/batch/tavrix-batch by default;
# TAVRIX_BROWSERS the engines, "chromium firefox webkit" by default;
# TAVRIX_SCREENSHOTS, when set, is a folder for screenshots of the page.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/setup.sh"
source "$here/../support/xvfb.sh"
# locales: the "," locale the batch driver is compared in; xvfb and
# dbus-daemon: the X server and the session bus WebKit runs in.
tavrix_install_missing chromium firefox-esr webkit2gtk-driver epiphany-browser xvfb dbus-daemon \
  locales python3
# node and npm from Debian, unless the machine has them from elsewhere (a
# node package of its own that brings npm, which Debian's npm conflicts with).
command -v node >/dev/null || tavrix_install_missing nodejs
command -v npm >/dev/null || tavrix_install_missing npm

# Absolute: the tests run from this folder.
TAVRIX_SITE=$(realpath -m "${1:-${TAVRIX_SITE:-$tavrix_root/build-wasm/site}}")
export TAVRIX_SITE
export TAVRIX_BATCH=${TAVRIX_BATCH:-$tavrix_build/batch/tavrix-batch}
if [ ! -f "$TAVRIX_SITE/sw.js" ]; then
  echo "page_test.sh: no built site in $TAVRIX_SITE" >&2
  exit 1
fi
if [ ! -x "$TAVRIX_BATCH" ]; then
  # An existing build keeps its settings; a new one needs no window program.
  [ -f "$tavrix_build/CMakeCache.txt" ] ||
    cmake -S "$tavrix_root" -B "$tavrix_build" -G Ninja -DTAVRIX_BUILD_GUI=OFF
  cmake --build "$tavrix_build" --target tavrix-batch --parallel 2
  TAVRIX_BATCH=$tavrix_build/batch/tavrix-batch
fi

cd "$here"
# The browsers come from Debian: puppeteer downloads none of its own. The
# packages are installed again only when the lock file has changed since.
if ! cmp -s package-lock.json node_modules/.installed-package-lock.json; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.installed-package-lock.json
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The generated runs through the page's core: the whole set in Chromium, a
# part with a seed of its own in each other engine.
declare -A runs=([chromium]=400 [firefox]=100 [webkit]=100)
declare -A seeds=([chromium]=140014 [firefox]=140015 [webkit]=140016)

run_engine() {
  local engine=$1
  local files=(./*.test.mjs)
  if [ "$engine" = webkit ]; then
    # Offline use and updates fail in WebKit so far (a new build does not
    # take over there, and its worker's own requests reach the server): not
    # run there until that is mended, and said so in every run.
    local not_yet=(offline_update service_worker page_loading)
    echo "page_test.sh: not run in webkit yet: ${not_yet[*]}"
    local file name kept=()
    for file in "${files[@]}"; do
      for name in "${not_yet[@]}"; do [ "$file" != "./$name.test.mjs" ] || continue 2; done
      kept+=("$file")
    done
    files=("${kept[@]}")
  fi
  local command=(node --test "${files[@]}")
  if [ "$engine" = webkit ]; then
    trap tavrix_xvfb_stop EXIT
    tavrix_xvfb_start "$work"
    # WebKit's web process sandbox cannot make its namespaces when run as
    # root, as the tests are on a CI machine; the tests' browser only ever
    # opens the site under test.
    [ "$(id -u)" -ne 0 ] || export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1
    export WEBKIT_DISABLE_COMPOSITING_MODE=1
    # A session bus around the tests too, as in a desktop session; each
    # browser still starts a bus of its own.
    command=(dbus-run-session -- "${command[@]}")
    # Its driver's scripts need the policy opened for them (webkit_site.mjs).
    node webkit_site.mjs "$TAVRIX_SITE" "$work/webkit-site"
    export TAVRIX_SITE=$work/webkit-site
  fi
  TAVRIX_BROWSER=$engine TAVRIX_WEB_RUNS=${runs[$engine]} TAVRIX_WEB_SEED=${seeds[$engine]} \
    "${command[@]}"
}

failed=()
# WebKit only when asked (TAVRIX_BROWSERS): its browser does not yet start
# reliably here (a test file now and then cancelled when it cannot).
[ -n "${TAVRIX_BROWSERS:-}" ] || echo "page_test.sh: webkit not run unless TAVRIX_BROWSERS names it"
for engine in ${TAVRIX_BROWSERS:-chromium firefox}; do
  echo "page_test.sh: the page in $engine"
  start=$SECONDS
  # Each engine in a subshell: the WebKit settings and its X server stay there.
  if (run_engine "$engine"); then
    echo "page_test.sh: $engine passed in $((SECONDS - start)) s"
  else
    echo "page_test.sh: $engine FAILED after $((SECONDS - start)) s" >&2
    failed+=("$engine")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "page_test.sh: failed in ${failed[*]}" >&2
  exit 1
fi
