#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (build-fuzz, or
# TAVRIX_FUZZ_BUILD_DIR) and fuzzes each one for TAVRIX_FUZZ_SECONDS
# (default 20) after replaying its saved crashes. Run by ./test; see
# fuzz/README.md for longer runs.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
build="${TAVRIX_FUZZ_BUILD_DIR:-$tavrix_root/build-fuzz}"
cmake -S "$tavrix_root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
  -DTAVRIX_FUZZ_SECONDS="${TAVRIX_FUZZ_SECONDS:-20}"
cmake --build "$build" --parallel "$(nproc)"
# Stack traces with function names and lines.
if [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
