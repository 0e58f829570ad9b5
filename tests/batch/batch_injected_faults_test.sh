#!/usr/bin/env bash
# tavrix-batch when a read of its input or a write of its report fails with
# EIO, injected by strace. Skipped where strace cannot trace (and failed
# there under ./test: tests/support/skip.sh).
set -u
batch="$1"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
# LeakSanitizer cannot work under ptrace and would fail the run on its own.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# shellcheck source=tests/support/skip.sh
source "$(dirname "$0")/../support/skip.sh"
if ! strace -o /dev/null true 2>/dev/null; then
  tavrix_skip "strace is missing or may not trace here"
fi

# shellcheck source=tests/support/checks.sh
source "$(dirname "$0")/../support/checks.sh"

{ echo -1000; seq -f '-%g.12345678901' 1 300; echo -2000; } >"$work/answers"  # 300 values

# The number of the first call of syscall on fd, counting every call of
# syscall the program makes (the dynamic loader reads too).
call_number() {  # syscall fd
  strace -o "$work/trace" -e trace="$1" "$batch" <"$work/answers" >/dev/null 2>&1
  grep -n "^$1($2," "$work/trace" | head -1 | cut -d: -f1
}

for call in "read 0" "write 1"; do
  set -- $call
  n=$(call_number "$1" "$2")
  [ -n "$n" ] || { fail "no $1 on fd $2"; continue; }
  strace -o /dev/null -e trace="$1" -e inject="$1:error=EIO:when=$n" "$batch" \
    <"$work/answers" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 1 ] || fail "$1 fails: status $status"
  [ "$(cat "$work/err")" = "EInOutError: Input/output error." ] ||
    fail "$1 fails: standard error $(cat "$work/err")"
  [ -s "$work/out" ] && fail "$1 fails: something on standard output"
done

finish "batch driver with injected faults"
