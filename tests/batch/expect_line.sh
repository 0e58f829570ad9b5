# Sourced by the driver's fault tests: fail NAME... counts a failed check;
# expect NAME STATUS STDERR-LINE compares the last run's $status and
# $work/err with the expected ones.
failures=0

fail() { echo "FAIL $*"; failures=$((failures + 1)); }

expect() {
  local err; err=$(cat "$work/err")
  [ "$status" = "$2" ] || fail "$1: status $status, expected $2"
  [ "$err" = "$3" ] || fail "$1: standard error
  got:      $(printf '%s' "$err" | head -c 300)
  expected: $(printf '%s' "$3" | head -c 300)"
}
