#!/usr/bin/env bash
# Builds everything with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer (build-asan, or TAVRIX_SANITIZE_BUILD_DIR) and runs the whole
# test suite there; any sanitizer report fails its test. The options and the
# leak suppressions come from sanitize/. Run by ./test after the plain build.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
tavrix_build="${TAVRIX_SANITIZE_BUILD_DIR:-$tavrix_root/build-asan}"
tavrix_build_all -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIX_SANITIZE=ON \
  -DTAVRIX_BUILD_TESTS=ON -DTAVRIX_BUILD_BENCH=OFF
ctest --test-dir "$tavrix_build" --output-on-failure --timeout 900 -j "$(nproc)"
