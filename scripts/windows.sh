#!/usr/bin/env bash
# The Windows stage of ./test: builds Tavrix for 64-bit and 32-bit Windows
# with Debian's MinGW-w64 (cmake/toolchains/mingw-*.cmake) and tests it under
# Wine, then runs the Windows tests of tests/win/.
#
#   scripts/windows.sh
#
# Installs what is missing (MinGW-w64 with the posix thread model, Wine with
# its 32-bit half, qemu-user, Xvfb and the X tools; see scripts/wine.sh).
# Builds build-win64 (x86-64) and build-win32 (i686), and the Linux batch
# driver the Windows ones are compared with in build-cross-host (shared with
# scripts/cross.sh). The Wine prefixes, one per locale, about 1.3 GB each,
# are kept in build-win64/wine, with the template they are copied from and
# the loaders that run every 32-bit Wine process under qemu-i386.
#
# 64-bit: the core's tests one by one through CTest, the batch driver's
# tests, and tests/batch/same_output_test.py over the worked cases and
# TAVRIX_WINDOWS_RUNS generated runs per locale (default 250), each a process
# of its own. 32-bit: a process takes about a minute to start under
# qemu-i386, so the core's tests run in one process, and the comparison
# (TAVRIX_WINDOWS_32_RUNS generated runs per locale, default 1000) in one
# process per locale through tests/batch/batch_case_runner.
#
# Then the tests of the Windows programs beyond the core, in the order of
# window_tests below (the package test checks what the installer test has
# built), each with the x86-64 build folder as its argument; the window test
# also gets the i686 one, whose tavrix.exe it runs once under qemu-i386
# (about 2 minutes more). Each runs once: a failure is a failure. What such a
# test gets, and must keep to:
#   TAVRIX_ROOT             the project's root folder
#   TAVRIX_BATCH            the Linux tavrix-batch, the reference for reports
#   TAVRIX_WIN64_BUILD      the x86-64 build folder (CMake, Release, tests on)
#   TAVRIX_WIN32_BUILD      the i686 build folder
#   TAVRIX_WINE_PREFIXES    the folder of the template every prefix is copied
#                           from (as given to this script, a folder several
#                           checkouts may share, else build-win64/wine); a
#                           test that needs a prefix of its own (another dpi,
#                           an installer's scratch) makes it in its build
#                           folder with tavrix_wine_prefix and starts and
#                           stops its server itself
#   TAVRIX_WINE_PREFIX      the "." prefix (C.UTF-8), its server running
#   TAVRIX_WINE_PREFIX_COMMA  the "," prefix (de_DE.UTF-8), its server running
# A test sources scripts/wine.sh for tavrix_wine64 and tavrix_wine32, installs
# what else it needs with tavrix_install_missing, starts its own X server
# (tests/support/xvfb.sh) when it needs one, and ends every process it
# started. Status 0 passes, 77 skips, anything else fails the
# stage. The prefixes' servers are stopped when this script ends.
set -euo pipefail
source "$(dirname "$0")/wine.sh"

root=$tavrix_root
win64="$root/build-win64"
win32="$root/build-win32"
reference="$root/build-cross-host"
prefixes="$win64/wine"

stage_start=$SECONDS
stage_done() {
  echo "windows: $1 took $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}

# --- Packages ---------------------------------------------------------------
tavrix_wine_install
tavrix_install_missing g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest cmake \
  ninja-build python3 g++
stage_done "installing packages"

# --- Builds -----------------------------------------------------------------
if [ ! -f "$reference/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$reference" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTAVRIX_BUILD_GUI=OFF -DTAVRIX_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$reference" --target tavrix-batch
# Each comparison has a seed of its own, so that together they try more runs.
configure() {  # build folder, target, generated runs, seed
  cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-$2.cmake" \
    -DTAVRIX_BUILD_GUI=OFF -DTAVRIX_BUILD_TESTS=ON -DTAVRIX_WINE_PREFIXES="$prefixes" \
    -DTAVRIX_REFERENCE_BATCH="$reference/batch/tavrix-batch" \
    -DTAVRIX_SAME_OUTPUT_RUNS="$3" -DTAVRIX_SAME_OUTPUT_SEED="$4" >/dev/null
}
configure "$win64" x86_64 "${TAVRIX_WINDOWS_RUNS:-250}" 21
configure "$win32" i686 "${TAVRIX_WINDOWS_32_RUNS:-1000}" 22
stage_done "configuring"

# The prefixes and their servers first: the 64-bit build discovers its
# tests by running them.
dot=$(tavrix_wine_prefix "$prefixes" C.UTF-8)
comma=$(tavrix_wine_prefix "$prefixes" de_DE.UTF-8)
tavrix_wine_start "$dot" "$comma"
stage_done "making the Wine prefixes"

cmake --build "$win64" --parallel 2
stage_done "building for x86-64"
cmake --build "$win32" --parallel 2
stage_done "building for i686"

# --- Tests ------------------------------------------------------------------
ctest --test-dir "$win64" --output-on-failure --timeout 600 -j 2 -E '^same_output$'
stage_done "x86-64: the core's and the batch driver's tests under Wine"
ctest --test-dir "$win64" --output-on-failure --timeout 3600 -V -R '^same_output$' |
  grep -E '^[0-9]+: |^[0-9]+/[0-9]+ Test|tests passed'
stage_done "x86-64: comparing the batch driver's output with build-cross-host's"
# Three processes: the core's tests, --version, and the comparison's two runners.
ctest --test-dir "$win32" --output-on-failure --timeout 3600 -j 2 -V |
  grep -E '^[0-9]+: (same output|[0-9]+ (passed|failed)|DIFFERENT|  |the |\[  (PASSED|FAILED) |tavrix-batch)|^[0-9]+/[0-9]+ Test|tests passed|Failed|FAILED'
stage_done "i686: the core's tests, --version and the comparison under qemu-i386 and Wine"

# --- Tests of the Windows programs beyond the core ---------------------------
export TAVRIX_ROOT="$root" TAVRIX_BATCH="$reference/batch/tavrix-batch"
export TAVRIX_WIN64_BUILD="$win64" TAVRIX_WIN32_BUILD="$win32"
export TAVRIX_WINE_PREFIXES="${TAVRIX_WINE_PREFIXES:-$prefixes}"
export TAVRIX_WINE_PREFIX="$dot" TAVRIX_WINE_PREFIX_COMMA="$comma"
window_tests=(installer_test.sh portable_zip_test.sh window_test.sh)
failed=0
for name in "${window_tests[@]}"; do
  test="$root/tests/win/$name"
  arguments=("$win64")
  [ "$name" != window_test.sh ] || arguments+=("$win32")
  status=0
  "$test" "${arguments[@]}" || status=$?
  # 77 is a skip (tests/support/skip.sh), a failure under TAVRIX_NO_SKIPS=1.
  [ "$status" -ne 77 ] || [ "${TAVRIX_NO_SKIPS:-0}" != 1 ] || status=1
  case "$status" in
    0) ;;
    77) echo "windows: $(basename "$test") skipped" ;;
    *)
      echo "windows: $(basename "$test") FAILED (status $status)"
      failed=1
      ;;
  esac
  stage_done "$(basename "$test")"
done
exit "$failed"
