#!/usr/bin/env bash
# Builds everything with the software working format (build-software, or
# TAVRIX_SOFTWARE_BUILD_DIR), the window program included, and runs the whole
# test suite there: every expectation holds in both implementations. Run by
# ./test after the plain build, which uses the x87 one.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
tavrix_build="${TAVRIX_SOFTWARE_BUILD_DIR:-$tavrix_root/build-software}"
tavrix_build_all -DTAVRIX_WORKING_FORMAT=software -DTAVRIX_BUILD_GUI=ON -DTAVRIX_BUILD_TESTS=ON \
  -DTAVRIX_BUILD_BENCH=OFF
ctest --test-dir "$tavrix_build" --output-on-failure --timeout 600 -j "$(nproc)"
