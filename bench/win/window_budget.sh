#!/bin/bash
# The Windows window program's budget under Wine (x86-64): its start-up
# against a bare Win32 window built the same way (the time from just before
# the process starts to the first paint of its main window, and the memory
# then), interleaved over ROUNDS starts of each; a 300-value report appended
# to a log of 100,000 lines against one plain edit of the same text; and the
# sizes of the programs.
#
#   bench/win/window_budget.sh WINDOWS_BUILD_DIR [ROUNDS]
#
# The build needs -DTAVRIX_BUILD_BENCH=ON. Runs on an X server of its own
# (tests/support/xvfb.sh) in the Wine prefix WINDOWS_BUILD_DIR/bench/win/
# wine-C.UTF-8-96dpi, made by scripts/wine.sh as the window test's is, so
# that both draw with the same fonts and settings. The prefix is a copy of
# the template in TAVRIX_WINE_PREFIXES (else in the same folder, made there
# first: about two minutes).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/wine.sh
source "$root/scripts/wine.sh"
# shellcheck source=tests/support/xvfb.sh
source "$root/tests/support/xvfb.sh"
build=$(cd "${1:?usage: window_budget.sh WINDOWS_BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-30}
bench=$build/bench/win

trap 'tavrix_wine_stop_all; tavrix_xvfb_stop' EXIT
tavrix_xvfb_start "$bench"
prefix=$(tavrix_wine_prefix "$bench" C.UTF-8 96)
tavrix_wine_start "$prefix"
mapfile -t wine_environment < <(tavrix_wine_env "$prefix")
export "${wine_environment[@]}"
wine=$(tavrix_wine_loader64 "$prefix")

# One start of each first, not counted: the first start of a prefix loads
# and caches the system libraries.
"$wine" "$bench/startup_timer.exe" "$bench/bare_window.exe" > /dev/null
"$wine" "$bench/startup_timer.exe" "$bench/tavrix_timed.exe" > /dev/null

: > "$build/startup-bare.txt"
: > "$build/startup-tavrix.txt"
for ((i = 0; i < rounds; i++)); do
  "$wine" "$bench/startup_timer.exe" "$bench/bare_window.exe" | tr -d '\r' >> "$build/startup-bare.txt"
  "$wine" "$bench/startup_timer.exe" "$bench/tavrix_timed.exe" | tr -d '\r' >> "$build/startup-tavrix.txt"
done

python3 - "$build/startup-bare.txt" "$build/startup-tavrix.txt" << 'PY'
import statistics, sys
def load(path):
    rows = [line.split() for line in open(path) if line.strip()]
    return [float(r[0]) for r in rows], [int(r[1]) for r in rows], [int(r[2]) for r in rows]
bare, tavrix = load(sys.argv[1]), load(sys.argv[2])
for name, (ms, ws, private) in (("bare window", bare), ("tavrix", tavrix)):
    print(f"{name:12} first paint median {statistics.median(ms):7.1f} ms "
          f"(min {min(ms):.1f}, max {max(ms):.1f}, {len(ms)} starts); "
          f"working set {statistics.median(ws)} KiB, private {statistics.median(private)} KiB")
print(f"start-up ratio (medians): {statistics.median(tavrix[0]) / statistics.median(bare[0]):.3f}")
print(f"working set ratio: {statistics.median(tavrix[1]) / statistics.median(bare[1]):.3f}")
if statistics.median(bare[2]) > 0:  # Wine reports no private bytes
    print(f"private bytes ratio: {statistics.median(tavrix[2]) / statistics.median(bare[2]):.3f}")
PY
(cd "$build" && "$wine" "$bench/log_append.exe" 5 && tr -d '\r' < log_append.txt)
for exe in "$build/win/tavrix.exe" "$bench/bare_window.exe"; do
  echo "$(basename "$exe"): $(stat -c %s "$exe") bytes"
done
