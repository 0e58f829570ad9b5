#!/usr/bin/env bash
# Runs the window program on an X server and a D-Bus session bus of its own,
# with Qt's accessibility bridge on, and lets screen_reader_check.py read and
# drive it through AT-SPI as a screen reader does. Everything started here is
# stopped on the way out.
#   screen_reader_test.sh TAVRIX CHECK [EMULATOR [ARGUMENT...]]
# A cross build names the emulator that runs the program (qemu-user).
set -u
tavrix=("${@:3}" "$1")
check="$2"
# shellcheck source=tests/support/xvfb.sh source-path=SCRIPTDIR/../..
source "$(dirname "$0")/../support/xvfb.sh"
# shellcheck source=tests/support/skip.sh
source "$(dirname "$0")/../support/skip.sh"

# Where the X server, the session bus or AT-SPI is missing (a minimal build
# environment) the test cannot run: it skips, or fails under ./test.
command -v Xvfb >/dev/null || tavrix_skip "no X server (Xvfb)"
command -v dbus-run-session >/dev/null || tavrix_skip "no session bus (dbus-run-session)"
[ -x /usr/libexec/at-spi-bus-launcher ] || tavrix_skip "no AT-SPI bus (at-spi2-core)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  tavrix_skip "no AT-SPI for Python (python3-pyatspi)"

work=$(mktemp -d)
cleanup() {
  tavrix_xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

# An X server that does not come up is a failure, whatever the reason.
tavrix_xvfb_start "$work" || { echo "FAIL: Xvfb did not start"; exit 1; }
# The check hands the display to the program only.
export TAVRIX_TEST_DISPLAY=$DISPLAY
unset DISPLAY WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export LC_ALL=C.UTF-8
# dbus-run-session stops the bus, and the accessibility bus it started, when
# the check ends; the check stops the program itself.
timeout -k 5 150 dbus-run-session -- /usr/bin/python3 "$check" "${tavrix[@]}"
