# shellcheck shell=bash
# How a shell test says it cannot run on this machine. Sourced, not run:
#
#   source tests/support/skip.sh
#   tavrix_skip "no localedef"
#
# Outside ./test a missing tool or capability skips the test: status 77,
# which CTest and the stages show as skipped. ./test and CI set
# TAVRIX_NO_SKIPS=1, where every such machine has what the tests need, so
# there the same line fails the test with its reason instead of letting a
# check that did not run pass.
tavrix_skip() {
  if [ "${TAVRIX_NO_SKIPS:-0}" = 1 ]; then
    echo "FAILED: cannot run here (TAVRIX_NO_SKIPS=1): $*" >&2
    exit 1
  fi
  echo "SKIPPED: $*"
  exit 77
}
