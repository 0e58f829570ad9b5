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

# Where the X server, the session bus or AT-SPI is missing (a minimal build
# environment) the test cannot run: CTest shows it as skipped (status 77).
skip() { echo "SKIP $*"; exit 77; }
command -v Xvfb >/dev/null || skip "no X server (Xvfb)"
command -v dbus-run-session >/dev/null || skip "no session bus (dbus-run-session)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "no AT-SPI bus (at-spi2-core)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "no AT-SPI for Python (python3-pyatspi)"

work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb chooses a free display number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  cat "$work/xvfb.log"; skip "Xvfb did not start"
fi

export TAVRIX_TEST_DISPLAY=":$(head -n1 "$work/display")"
unset DISPLAY WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export LC_ALL=C.UTF-8
# dbus-run-session stops the bus, and the accessibility bus it started, when
# the check ends; the check stops the program itself.
timeout -k 5 150 dbus-run-session -- /usr/bin/python3 "$check" "${tavrix[@]}"
