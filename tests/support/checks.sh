# shellcheck shell=bash
# Sourced by the shell tests: checks that count their failures and go on,
# so that one run names every check that failed.
#
#   fail WHAT...               counts a failed check and names it
#   check NAME EXPECTED ACTUAL  fails NAME when the two texts differ
#   expect NAME STATUS LINE    compares the last run's $status and the
#                              standard error it left in $work/err
#   finish WHAT                ends the test: "N failed" and status 1, or
#                              "WHAT: all checks passed" and status 0
failures=0

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# The first 300 characters of a text in brackets, so that blanks at its
# ends show, with CR and TAB written as \r and \t.
shown() {
  local text=${1:0:300}
  text=${text//$'\r'/\\r}
  text=${text//$'\t'/\\t}
  printf '[%s]' "$text"
}

check() {
  [ "$2" = "$3" ] || fail "$1:
  expected: $(shown "$2")
  actual:   $(shown "$3")"
}

# shellcheck disable=SC2154  # $work and $status are the sourcing test's
expect() {
  local err
  err=$(cat "$work/err")
  [ "$status" = "$2" ] || fail "$1: status $status, expected $2"
  check "$1: standard error" "$3" "$err"
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
  fi
  echo "$1: all checks passed"
}
