#!/usr/bin/env bash
# The page's tests in three browser engines at once: headless Chromium and
# headless Firefox ESR through puppeteer-core, WebKit (WebKitGTK's MiniBrowser
# under WebKitWebDriver) in an X server of its own.
# Installs the browsers, node and npm when missing, the npm packages pinned
# by package-lock.json, builds the batch driver the runs are compared with
# when it is missing, then runs every *.test.mjs here with node's test runner
# once per engine, each engine's output shown whole when it ends. Any
# engine's failure fails the script.
#
#   tests/web/page_test.sh [SITE]
#
# SITE (or TAVRIX_SITE) is the built site folder, build-wasm/site by default;
# TAVRIX_BATCH names the batch driver, build/batch/tavrix-batch by default;
# TAVRIX_BROWSERS the engines, "chromium firefox webkit" by default;
# TAVRIX_SCREENSHOTS, when set, is a folder for screenshots of the page;
# TAVRIX_NO_SKIPS=1 fails an engine whose run skipped a test for any reason
# but the ones browser.mjs lists as what that engine's automation cannot do
# (onlyIn), which are counted in the last line; TAVRIX_PAGE_SUMMARY, when
# set, is a file that last line is also written to.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/setup.sh"
source "$here/../support/xvfb.sh"
# locales: the "," locale the batch driver is compared in and the browsers'
# languages in WebKit; xvfb: the X server WebKit runs in. webkit2gtk-driver
# brings WebKitGTK, whose MiniBrowser the tests drive.
tavrix_install_missing chromium firefox-esr webkit2gtk-driver xvfb locales python3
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
# The service worker's tests make builds of the site: each once, for all
# the engines (site_builds.mjs).
export TAVRIX_SHARED_BUILDS=$work/builds
mkdir -p "$TAVRIX_SHARED_BUILDS"

# The generated runs through the page's core: the whole set in Chromium, a
# part with a seed of its own in each other engine.
declare -A runs=([chromium]=400 [firefox]=100 [webkit]=100)
declare -A seeds=([chromium]=140014 [firefox]=140015 [webkit]=140016)

run_engine() {
  local engine=$1
  # A test that hangs fails after ten minutes, and the others go on.
  local command=(node --test --test-timeout=600000 ./*.test.mjs)
  if [ "$engine" = webkit ]; then
    trap tavrix_xvfb_stop EXIT
    mkdir -p "$work/webkit"
    tavrix_xvfb_start "$work/webkit"
    # WebKit's web process sandbox cannot make its namespaces when run as
    # root, as the tests are on a CI machine; the tests' browser only ever
    # opens the site under test.
    [ "$(id -u)" -ne 0 ] || export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1
    export WEBKIT_DISABLE_COMPOSITING_MODE=1
  fi
  TAVRIX_BROWSER=$engine TAVRIX_WEB_RUNS=${runs[$engine]} TAVRIX_WEB_SEED=${seeds[$engine]} \
    "${command[@]}"
}

# The engines run side by side: most of a test's time is spent waiting for a
# browser, not computing. Each engine in a subshell of its own (the WebKit
# settings and its X server stay there), its output kept until it ends.
engines=(${TAVRIX_BROWSERS:-chromium firefox webkit})
declare -A pids
start=$SECONDS
for engine in "${engines[@]}"; do
  (run_engine "$engine") >"$work/$engine.log" 2>&1 &
  pids[$engine]=$!
done
# The runner reports a skipped test as "ok N - NAME # SKIP REASON" (TAP);
# the skips for what an engine's automation cannot do give browser.mjs's
# kEngineSkip before their reason.
engine_skip="# SKIP this engine's automation cannot:"
failed=()
summary=()
for engine in "${engines[@]}"; do
  status=0
  wait "${pids[$engine]}" || status=$?
  echo "page_test.sh: the page in $engine"
  cat "$work/$engine.log"
  engine_skips=$(grep -cF -- "$engine_skip" "$work/$engine.log" || true)
  other_skips=$(grep -E '^ *ok [0-9]+ .*# (SKIP|TODO)' "$work/$engine.log" | grep -vF -- "$engine_skip" || true)
  summary+=("$engine $engine_skips")
  if [ -n "$other_skips" ]; then
    echo "page_test.sh: $engine skipped tests for other reasons:" >&2
    echo "$other_skips" >&2
    if [ "${TAVRIX_NO_SKIPS:-0}" = 1 ]; then
      echo "page_test.sh: TAVRIX_NO_SKIPS=1 allows no such skip" >&2
      status=1
    fi
  fi
  if [ "$status" -eq 0 ]; then
    echo "page_test.sh: $engine passed, $((SECONDS - start)) s after the start"
  else
    echo "page_test.sh: $engine FAILED, $((SECONDS - start)) s after the start" >&2
    failed+=("$engine")
  fi
done
closing="tests skipped where the engine's automation cannot run them: $(IFS=,; echo "${summary[*]}" | sed 's/,/, /g')"
[ -z "${TAVRIX_PAGE_SUMMARY:-}" ] || echo "$closing" >"$TAVRIX_PAGE_SUMMARY"
if [ ${#failed[@]} -gt 0 ]; then
  echo "page_test.sh: failed in ${failed[*]}; $closing" >&2
  exit 1
fi
echo "page_test.sh: passed in ${engines[*]} in $((SECONDS - start)) s; $closing"
