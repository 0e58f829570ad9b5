# shellcheck shell=bash
# An X server of the caller's own (Xvfb) for tests and benchmarks that need a
# display. Sourced, not run:
#
#   source tests/support/xvfb.sh
#   tavrix_xvfb_start WORK   # starts it, exports DISPLAY; its log is WORK/xvfb.log
#   tavrix_xvfb_stop         # stops it (also call it from the caller's EXIT trap)
#
# Xvfb picks a display number no other server uses and writes it when it
# accepts connections, so tests running at the same time never meet on one
# display. The screen is 1280 x 1024 at 24 bits; it listens on no TCP port.

tavrix_xvfb_pid=

# Status 1, with Xvfb's log on standard error, when Xvfb ends before it
# accepts connections or no server is up after 30 seconds: a loaded machine
# (two cores running a browser and Wine beside it) has taken several.
tavrix_xvfb_start() {
  local work=$1
  rm -f "$work/xvfb.display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$work/xvfb.display" 2>"$work/xvfb.log" &
  tavrix_xvfb_pid=$!
  local _
  for _ in $(seq 300); do
    [ -s "$work/xvfb.display" ] && break
    kill -0 "$tavrix_xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$work/xvfb.display" ]; then
    echo "Xvfb ended, or did not accept connections within 30 s; its log:" >&2
    cat "$work/xvfb.log" >&2
    tavrix_xvfb_stop
    return 1
  fi
  DISPLAY=":$(head -n 1 "$work/xvfb.display")"
  export DISPLAY
}

tavrix_xvfb_stop() {
  if [ -n "$tavrix_xvfb_pid" ]; then
    kill "$tavrix_xvfb_pid" 2>/dev/null && wait "$tavrix_xvfb_pid" 2>/dev/null
    tavrix_xvfb_pid=
  fi
  return 0
}
