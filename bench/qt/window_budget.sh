#!/usr/bin/env bash
# The window program's performance budget, measured side by side in one go.
# Run by hand (never from ./test) on a Release build with the benchmarks:
#
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRIX_BUILD_BENCH=ON
#   cmake --build build
#   bench/qt/window_budget.sh [BUILD_DIR] [RUNS]
#
# Start-up: time to the first painted main window and peak memory, against a
# bare Qt Widgets program with the same three controls, on the offscreen
# platform and on a virtual X server (Xvfb). Log: a 300-value report appended
# to a log of 100,000 lines, against inserting the same text in one edit.
# Idle: processor time used in 10 quiet seconds, with the log focused and with
# another window active. Needs xvfb, xauth, openbox, xdotool and x11-utils.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tests/support/xvfb.sh
source "$root/tests/support/xvfb.sh"
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-30}
bench=$build/bench/qt
tavrix=$build/app/tavrix
timed=$bench/tavrix_timed  # the same program with the first-paint probe
bare=$bench/bare_window
for program in "$tavrix" "$timed" "$bare" "$bench/startup_compare" "$bench/log_append_bench"; do
  [ -x "$program" ] || { echo "missing $program: build with -DTAVRIX_BUILD_BENCH=ON" >&2; exit 1; }
done

export LC_ALL=C.UTF-8 QT_ENABLE_HIGHDPI_SCALING=0
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
fi
scratch=$(mktemp -d)
started=()
finish() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  tavrix_xvfb_stop
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap finish EXIT

# Qt's warnings about the offscreen platform's limits are not results.
quiet() { "$@" 2> >(grep -v 'propagateSizeHints' >&2); }

echo "== Start-up to the first painted window: tavrix / bare Qt (budget 1.15x time, 1.1x max RSS)"
echo "-- offscreen"
QT_QPA_PLATFORM=offscreen quiet "$bench/startup_compare" "$runs" "$timed" "$bare"

tavrix_xvfb_start "$scratch"
echo "-- Xvfb ($DISPLAY), no window manager"
QT_QPA_PLATFORM=xcb quiet "$bench/startup_compare" "$runs" "$timed" "$bare"

echo
echo "== Appending a 300-value report to a log of 100,000 lines (budget 2x one edit)"
QT_QPA_PLATFORM=offscreen quiet "$bench/log_append_bench" 15
QT_QPA_PLATFORM=xcb quiet "$bench/log_append_bench" 15

# Processor time of a process in milliseconds: user + system from
# /proc/PID/stat (fields 14 and 15, in clock ticks), and the scheduler's own
# nanosecond count from /proc/PID/schedstat.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
cpu_ns() { awk '{ print $1 }' "/proc/$1/schedstat"; }
idle_for_10s() {
  local pid=$1 ticks0 ns0 ticks1 ns1 hz
  hz=$(getconf CLK_TCK)
  ticks0=$(cpu_ticks "$pid")
  ns0=$(cpu_ns "$pid")
  sleep 10
  ticks1=$(cpu_ticks "$pid")
  ns1=$(cpu_ns "$pid")
  echo "utime+stime $(((ticks1 - ticks0) * 1000 / hz)) ms ($((ticks1 - ticks0)) ticks)," \
    "scheduler $(((ns1 - ns0) / 1000)) us"
}

echo
echo "== Idle for 10 s under Xvfb with openbox (budget: none while inactive, caret only when focused)"
openbox >/dev/null 2>&1 &
started+=($!)
sleep 1
QT_QPA_PLATFORM=xcb "$tavrix" 2>/dev/null &
tavrix_pid=$!
started+=("$tavrix_pid")
form=$(xdotool search --sync --onlyvisible --pid "$tavrix_pid" --name '^Form1$' | head -n 1)
xdotool windowactivate --sync "$form"
sleep 2
echo "-- main window active, the log focused (caret blinking): $(idle_for_10s "$tavrix_pid")"

xmessage -geometry +0+0 "another window" &
started+=($!)
other=$(xdotool search --sync --onlyvisible --class Xmessage | head -n 1)
xdotool windowactivate --sync "$other"
sleep 2
[ "$(xdotool getactivewindow)" = "$other" ] || echo "(the other window did not become active)"
echo "-- another window active: $(idle_for_10s "$tavrix_pid")"
