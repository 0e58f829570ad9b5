#!/usr/bin/env bash
# The browser build: the core, the batch driver and the core's tests compiled
# to WebAssembly with emscripten (in build-wasm, or TAVRIX_WASM_BUILD_DIR),
# with the software working format, and the page's core module (web/core.js
# beside tavrix-core.wasm in build-wasm/web/core-module). Under node it runs
# the core's tests, compares the batch driver with this machine's (whole
# processes, and the bulk in one node process), tests core.js and compares
# runs through it with this machine's driver too. Then it prints the core
# module's sizes, and tests the page's site (build-wasm/site) in Chromium,
# Firefox and WebKit.
#
# Each comparison has a seed of its own; TAVRIX_WASM_PROCESS_RUNS (250),
# TAVRIX_WASM_BULK_RUNS (1000) and TAVRIX_WASM_CORE_RUNS (400) set the number
# of generated runs per locale.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
build="${TAVRIX_WASM_BUILD_DIR:-$tavrix_root/build-wasm}"
core_module="$build/web/core-module"

stage_start=$SECONDS
stage_done() {
  echo "browser: $1 took $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}

# --- Packages -------------------------------------------------------------
# googletest: GoogleTest's sources, built here for WebAssembly; locales: the
# "," locale that the comparisons compile with localedef.
tavrix_install_missing emscripten binaryen nodejs googletest locales python3
# Emscripten's optimizer loads acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs
node=$(command -v node)
stage_done "installing packages"

# --- The reference: this machine's batch driver ----------------------------
# ./test has built it in build/ already; on its own this script builds it
# without the window program in build-wasm-host.
if [ -f "$tavrix_build/CMakeCache.txt" ]; then
  reference_build="$tavrix_build"
else
  reference_build="$tavrix_root/build-wasm-host"
  [ -f "$reference_build/CMakeCache.txt" ] ||
    cmake -S "$tavrix_root" -B "$reference_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTAVRIX_BUILD_GUI=OFF -DTAVRIX_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$reference_build" --target tavrix-batch
reference="$reference_build/batch/tavrix-batch"
stage_done "building the reference batch driver"

# --- The WebAssembly build -------------------------------------------------
# The page's site renders the program's icon with its own renderer, a Qt
# program built for this machine, bundles the page's modules with esbuild and
# writes brotli copies of its files with the brotli tool beside the gzip ones.
tavrix_install_missing qt6-base-dev brotli esbuild
# The toolchain's own emulator setting adds a node option that node 20
# refuses: name node alone.
cmake -S "$tavrix_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRIX_BUILD_TESTS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$node" -DTAVRIX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
stage_done "building with emscripten"

# --- Under node ------------------------------------------------------------
# The core's tests, the working format's worked cases, the batch driver's
# end-to-end checks and its failing streams, run through tavrix-batch-node
# (the other fault tests preload a library or trace system calls, which
# need a native process: left out).
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)"
stage_done "running the core's tests under node"

TAVRIX_CORE_MODULE="$core_module" "$node" --test "$tavrix_root/tests/web/core/core.test.mjs"
stage_done "testing core.js"

# The driver run once per case in one node process per locale
# (batch_case_runner, on node's own file system).
python3 "$tavrix_root/tests/batch/same_output_test.py" --reference "$reference" \
  --runs "${TAVRIX_WASM_BULK_RUNS:-1000}" --seed 1411 --in-process -- \
  "$node" "$build/tests/batch/batch_case_runner.js"
stage_done "comparing the batch driver in one node process"

python3 "$tavrix_root/tests/web/core/core_comparison.py" --reference "$reference" \
  --runs "${TAVRIX_WASM_CORE_RUNS:-400}" --seed 1412 --core "$core_module" \
  --error-lines "$build/tests/web/core/error_lines.js"
stage_done "comparing runs through core.js"

# Through tavrix-batch-node, as the driver is run under node: it must hand
# on the options and the locale unchanged.
TAVRIX_NODE="$node" python3 "$tavrix_root/tests/batch/same_output_test.py" \
  --reference "$reference" --runs "${TAVRIX_WASM_PROCESS_RUNS:-250}" --seed 1413 -- \
  "$build/batch/tavrix-batch-node"
stage_done "comparing the batch driver, a node process per run"

# --- The page's download ---------------------------------------------------
for file in tavrix-core.wasm tavrix-core.js core.js; do
  echo "browser: $file $(stat -c %s "$core_module/$file") bytes," \
    "$(gzip -9 -c "$core_module/$file" | wc -c) gzip -9"
done

# --- The page's budget ------------------------------------------------------
# The site's own files (not the compressed copies beside them), gzip'd file
# by file, within 100 KiB; the page tests check that GO waits for the page
# and four more requests at most, and print how many there were.
kSiteBudget=$((100 * 1024))
mapfile -t site_files < <(find "$build/site" -type f ! -name '*.gz' ! -name '*.br')
site_bytes=$(du -cb "${site_files[@]}" | tail -1 | cut -f1)
site_gzip=0
for f in "${site_files[@]}"; do site_gzip=$((site_gzip + $(gzip -9 -c "$f" | wc -c))); done
site_brotli=$(for f in "${site_files[@]}"; do if [ -f "$f.br" ]; then cat "$f.br"; else cat "$f"; fi; done | wc -c)
echo "browser: site $site_bytes bytes, $site_gzip gzip -9 file by file (budget $kSiteBudget)," \
  "$site_brotli with the brotli copies (the file itself where it has none)"
if [ "$site_gzip" -gt "$kSiteBudget" ]; then
  echo "browser: the site is $site_gzip bytes gzip'd, over its budget of $kSiteBudget" >&2
  exit 1
fi

# --- The page in three browser engines -------------------------------------
# The whole site (build-wasm/site: the page, its module, the core's .wasm, the
# icons and the service worker), served on 127.0.0.1 and tested in Debian's
# Chromium, Firefox ESR and WebKit (MiniBrowser), side by side.
page_summary=$(mktemp)
trap 'rm -f "$page_summary"' EXIT
TAVRIX_BATCH="$reference" TAVRIX_PAGE_SUMMARY="$page_summary" "$tavrix_root/tests/web/page_test.sh" "$build/site"
stage_done "testing the page in Chromium, Firefox and WebKit ($(cat "$page_summary"))"
