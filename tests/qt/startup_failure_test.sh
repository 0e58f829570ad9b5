#!/usr/bin/env bash
# How the window program ends when it cannot reach a display: it says so in
# one line on standard error and exits with status 1.
set -u
tavrix="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
# shellcheck source=tests/support/checks.sh
source "$(dirname "$0")/../support/checks.sh"

unset QT_QPA_PLATFORM
env -u DISPLAY -u WAYLAND_DISPLAY "$tavrix" 2>"$work/err"; status=$?
expect "no display set" 1 "tavrix: no display: neither DISPLAY nor WAYLAND_DISPLAY is set"
# A display number no server listens on, and a Wayland socket that is none.
env -u WAYLAND_DISPLAY DISPLAY=:4999 "$tavrix" 2>"$work/err"; status=$?
expect "no X server" 1 "tavrix: cannot connect to the display named by DISPLAY (:4999)"
env -u DISPLAY XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=wayland-9 "$tavrix" 2>"$work/err"; status=$?
expect "no Wayland server" 1 \
  "tavrix: cannot connect to the display named by WAYLAND_DISPLAY (wayland-9)"

finish "start-up failures"
