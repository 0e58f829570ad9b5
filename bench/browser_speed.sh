#!/usr/bin/env bash
# Parsing, formatting and a 300-value run in WebAssembly under node against
# the same core built for this machine (conversion_timing in both builds),
# then 300-value runs through the page's core (core.js). Run by hand after
# scripts/browser.sh, on an otherwise idle machine:
#
#   bench/browser_speed.sh [NATIVE_BUILD [WASM_BUILD]]
#
# NATIVE_BUILD (default build) must be configured with -DTAVRIX_BUILD_BENCH=ON;
# WASM_BUILD defaults to build-wasm.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native="${1:-$root/build}"
wasm="${2:-$root/build-wasm}"
export NODE_PATH=/usr/share/nodejs
cmake --build "$native" --target conversion_timing >/dev/null
cmake --build "$wasm" --target conversion_timing tavrix-core-module >/dev/null

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "--- native ($native)"
"$native/bench/conversion_timing"
echo "--- WebAssembly under node $(node --version)"
node "$wasm/bench/conversion_timing.js"
node "$root/bench/core_run_timing.mjs" "$wasm/web/core-module"
