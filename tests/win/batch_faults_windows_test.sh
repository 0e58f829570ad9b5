#!/usr/bin/env bash
# tavrix-batch.exe under Wine when its surroundings fail: the same exit
# status as on Linux, and one line on standard error. Where Wine makes the
# Windows failure out of another Unix one, the line names the Windows
# reason: a directory or a closed stream as input (Windows cannot start a
# program so) reads as "Invalid function." where Linux says "Is a
# directory." and "Bad file descriptor.".
#   batch_faults_windows_test.sh TAVRIX_BATCH_EXE EMULATOR [ARGUMENT...]
set -u
batch=("${@:2}" "$1")
failures=0
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
expect() {  # name, status, stderr line; compares with $status and $work/err
  local err; err=$(cat "$work/err")
  [ "$status" = "$2" ] || fail "$1: status $status, expected $2"
  [ "$err" = "$3" ] || fail "$1: standard error '$err', expected '$3'"
}
{ echo -1000; seq -f '-%g.12345678901' 1 300; } >"$work/300"  # 300 values, then the input ends
{ cat "$work/300"; echo -2000; } >"$work/long"  # the same ended below the bound: 8 KB of report
no_space="EInOutError: No space left on device."
cancelled="EConvertError: '' is not a valid floating point value."

"${batch[@]}" --help >/dev/full 2>"$work/err"; status=$?; expect "--help to a full disk" 1 "$no_space"
"${batch[@]}" <"$work/long" >/dev/full 2>"$work/err"; status=$?
expect "report to a full disk" 1 "$no_space"
"${batch[@]}" <"$work/long" >&- 2>"$work/err"; status=$?
expect "output closed" 1 "EInOutError: Bad file descriptor."
# The end of input after the 300th value cancels the prompt for value 301:
# the run fails before its report, so a full disk is never written to.
"${batch[@]}" <"$work/300" >"$work/out" 2>"$work/err"; status=$?
expect "300 values, then end of input" 1 "$cancelled"
[ -s "$work/out" ] && fail "300 values, then end of input: something on standard output"
"${batch[@]}" <"$work/300" >/dev/full 2>"$work/err"; status=$?
expect "300 values, then end of input, to a full disk" 1 "$cancelled"
"${batch[@]}" </ 2>"$work/err"; status=$?; expect "input is a directory" 1 "EInOutError: Invalid function."
"${batch[@]}" <&- 2>"$work/err"; status=$?; expect "input closed" 1 "EInOutError: Invalid function."
# A reader that went away: Windows has no SIGPIPE, so it is a failed write,
# as on Linux with the signal ignored.
python3 - "$work/long" "${batch[@]}" 2>"$work/err" <<'PY'
import os, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
sys.exit(subprocess.run(sys.argv[2:], stdin=open(sys.argv[1]), stdout=write_end).returncode)
PY
status=$?; expect "reader gone" 1 "EInOutError: Broken pipe."
# A long report through a pipe arrives whole.
"${batch[@]}" <"$work/long" 2>"$work/err" | cat >"$work/out"; status=${PIPESTATUS[0]}
expect "long report through a pipe" 0 ""
[ "$(grep -c '12345678901$' "$work/out")" = 300 ] || fail "long report: not 300 values"

if [ "$failures" -ne 0 ]; then echo "$failures failed"; exit 1; fi
echo "batch driver under faults on Windows: all checks passed"
