#!/usr/bin/env bash
# How the window program ends when it cannot start: without a display it
# says so in one line; when its application object cannot be made (no code
# page 932 converter) it shows the Application Error box, on an X server of
# its own, and exits with status 1 once the box is dismissed.
set -u
tavrix="$1"
failures=0
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export LC_ALL=C.UTF-8
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

expect() {  # name, status, standard error
  [ "$status" = "$2" ] || fail "$1: status $status, expected $2"
  [ "$(cat "$work/err")" = "$3" ] || fail "$1: standard error: $(head -c 300 "$work/err")"
}

unset QT_QPA_PLATFORM
env -u DISPLAY -u WAYLAND_DISPLAY "$tavrix" 2>"$work/err"; status=$?
expect "no display set" 1 "tavrix: no display: neither DISPLAY nor WAYLAND_DISPLAY is set"
# A display number no server listens on, and a Wayland socket that is none.
env -u WAYLAND_DISPLAY DISPLAY=:4999 "$tavrix" 2>"$work/err"; status=$?
expect "no X server" 1 "tavrix: cannot connect to the display named by DISPLAY (:4999)"
env -u DISPLAY XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=wayland-9 "$tavrix" 2>"$work/err"; status=$?
expect "no Wayland server" 1 \
  "tavrix: cannot connect to the display named by WAYLAND_DISPLAY (wayland-9)"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "FAIL Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY

mkdir "$work/gconv"
printf 'alias\tCP932//\tNO-SUCH-CHARSET//\nalias\tWINDOWS-31J//\tNO-SUCH-CHARSET//\n' \
  >"$work/gconv/gconv-modules"
GCONV_PATH="$work/gconv" XDG_RUNTIME_DIR="$work" "$tavrix" 2>"$work/err" &
program=$!
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^Application Error$' | head -1)
if [ -n "$box" ]; then
  xdotool windowfocus --sync "$box" key Return
else
  fail "no Application Error box"
  kill "$program"
fi
wait "$program"; status=$?
expect "no code page 932 converter" 1 ""

if [ "$failures" -ne 0 ]; then echo "$failures failed"; exit 1; fi
echo "start-up failures: all checks passed"
