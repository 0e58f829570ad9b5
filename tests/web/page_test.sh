#!/usr/bin/env bash
# The page's tests in headless Chromium. Installs Chromium, node and npm when
# missing, the npm packages pinned by package-lock.json, builds the batch
# driver the runs are compared with when it is missing, then runs every
# *.test.mjs here with node's test runner.
#
#   tests/web/page_test.sh [SITE]
#
# SITE (or TAVRIX_SITE) is the built site folder, build-wasm/site by default;
# TAVRIX_BATCH names the batch driver, build/batch/tavrix-batch by default;
# TAVRIX_SCREENSHOTS, when set, is a folder for screenshots of the page.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/setup.sh"
# locales: the "," locale the batch driver is compared in.
tavrix_install_missing chromium locales python3
# node and npm from Debian, unless the machine has them from elsewhere (a
# node package of its own that brings npm, which Debian's npm conflicts with).
command -v node >/dev/null || tavrix_install_missing nodejs
command -v npm >/dev/null || tavrix_install_missing npm

export TAVRIX_SITE=${1:-${TAVRIX_SITE:-$tavrix_root/build-wasm/site}}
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
# Chromium comes from Debian: puppeteer downloads no browser of its own.
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
node --test ./*.test.mjs
