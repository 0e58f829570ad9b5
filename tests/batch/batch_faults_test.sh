#!/usr/bin/env bash
# tavrix-batch when its surroundings fail: output that cannot be written,
# input that cannot be read, memory that runs out, and messages with control bytes or of great length. Every
# failure must end with status 1 and exactly one line on standard error.
# Arguments: the program, the failing-allocation library for LD_PRELOAD.
set -u
batch="$1"
failing_allocation="$2"
failures=0
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# expect NAME STATUS STDERR-LINE: compares with the last run's $status and
# $work/err.
expect() {
  local err; err=$(cat "$work/err")
  [ "$status" = "$2" ] || fail "$1: status $status, expected $2"
  [ "$err" = "$3" ] || fail "$1: standard error
  got:      $(printf '%s' "$err" | head -c 300)
  expected: $(printf '%s' "$3" | head -c 300)"
}

printf '0\n1\n2\n-1\n' >"$work/short"      # a report far below stdio's 4 KB
{ echo -1000; seq -f '-%g.12345678901' 1 300; } >"$work/300"  # 300 values, then the input ends
{ cat "$work/300"; echo -2000; } >"$work/long"  # the same ended below the bound: 8 KB of report
no_space="EInOutError: No space left on device."
bad_fd="EInOutError: Bad file descriptor."
cancelled="EConvertError: '' is not a valid floating point value."

# Output that cannot be written.
"$batch" --help >/dev/full 2>"$work/err"; status=$?; expect "--help to /dev/full" 1 "$no_space"
"$batch" --version >&- 2>"$work/err"; status=$?; expect "--version closed" 1 "$bad_fd"
for answers in short long; do
  "$batch" <"$work/$answers" >/dev/full 2>"$work/err"; status=$?
  expect "$answers report to /dev/full" 1 "$no_space"
  "$batch" <"$work/$answers" >&- 2>"$work/err"; status=$?
  expect "$answers report, output closed" 1 "$bad_fd"
done
"$batch" <"$work/long" >"$work/out" 2>"$work/err"; status=$?
expect "long report" 0 ""
[ "$(wc -c <"$work/out")" -gt 8000 ] || fail "the long report is shorter than 8 KB"

# A reader that went away: with SIGPIPE ignored the write fails with EPIPE;
# at its default the signal ends the program, as for any filter.
closed_pipe() {  # restore_signals: False keeps SIGPIPE ignored
  python3 - "$batch" "$work/long" "$1" 2>"$work/err" <<'PY'
import os, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
run = subprocess.run([sys.argv[1]], stdin=open(sys.argv[2]), stdout=write_end,
                     restore_signals=sys.argv[3] == "default")
sys.exit(128 - run.returncode if run.returncode < 0 else run.returncode)
PY
}
closed_pipe ignored; status=$?; expect "reader gone, SIGPIPE ignored" 1 "EInOutError: Broken pipe."
closed_pipe default; status=$?; expect "reader gone, SIGPIPE default" 141 ""

# The end of input after the 300th value cancels the prompt for value 301:
# the run fails before its report, so a full disk is never written to.
"$batch" <"$work/300" >"$work/out" 2>"$work/err"; status=$?
expect "300 values, then end of input" 1 "$cancelled"
[ -s "$work/out" ] && fail "300 values, then end of input: something on standard output"
"$batch" <"$work/300" >/dev/full 2>"$work/err"; status=$?
expect "300 values, then end of input, to /dev/full" 1 "$cancelled"

# Input that cannot be read is no cancelled prompt.
"$batch" </ 2>"$work/err"; status=$?; expect "input is a directory" 1 "EInOutError: Is a directory."
"$batch" <&- 2>"$work/err"; status=$?; expect "input closed" 1 "$bad_fd"

# Control bytes reach the terminal as \xHH; TAB stays.
printf 'a\033[31mb\r\000c\177\tz\n' | "$batch" 2>"$work/err"; status=$?
expect "control bytes" 1 \
  "EConvertError: 'a\\x1B[31mb\\x0D\\x00c\\x7F	z' is not a valid floating point value."

# Long texts: more than 1,000 characters keep their first and last 200,
# counted in characters, never cutting one; the exception's text is whole.
shortened() {  # the expected line for the text of the first line of $1
  python3 - "$1" <<'PY'
import sys
text = open(sys.argv[1], encoding="utf-8").read().split("\n")[0]
text = "".join("\\x%02X" % ord(c) if (ord(c) < 0x20 and c != "\t") or c == "\x7f" else c
               for c in text)
shown = "'" + text + "' is not a valid floating point value."
if len(shown) > 1000:
    shown = shown[:200] + "..." + shown[-200:]
print("EConvertError: " + shown)
PY
}
for make in "'x' * 961" "'x' * 962" "'あ' * 300 + 'x' * 1500 + 'い' * 300" "'\\x1b' * 400"; do
  python3 -c "print($make)" >"$work/text"
  "$batch" <"$work/text" 2>"$work/err"; status=$?
  expect "text of $make" 1 "$(shortened "$work/text")"
done

# Out of memory, at every allocation in turn: while reading a long line,
# while parsing it, and while reporting, the last with all later
# allocations failing too. The answer is either the line's own error or
# EOutOfMemory, never a cancelled prompt or a crash.
line=$(printf 'a%.0s' {1..100})
convert_error="EConvertError: '$line' is not a valid floating point value."
for mode in TAVRIX_FAIL_ALLOCATION TAVRIX_FAIL_ALLOCATIONS_FROM; do
  out_of_memory=0
  for ((n = 1; n < 5000; ++n)); do
    rm -f "$work/unreached"
    printf '%s\n' "$line" | env LD_PRELOAD="$failing_allocation" "$mode=$n" \
      TAVRIX_ALLOCATION_UNREACHED="$work/unreached" \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
      "$batch" 2>"$work/err"
    status=$?
    [ -e "$work/unreached" ] && break
    case "$(cat "$work/err")" in
      "EOutOfMemory: Out of memory.") out_of_memory=$((out_of_memory + 1)); expect "$mode=$n" 1 "EOutOfMemory: Out of memory." ;;
      *) expect "$mode=$n" 1 "$convert_error" ;;
    esac
  done
  [ "$n" -gt 3 ] || fail "$mode: only $n allocations"
  [ "$out_of_memory" -gt 0 ] || fail "$mode: no run reported EOutOfMemory"
done

# A long valid number still parses.
{ printf '0.'; head -c 10000000 /dev/zero | tr '\0' 0; printf '\n1\n-1\n'; } >"$work/number"
"$batch" <"$work/number" >"$work/out" 2>"$work/err"; status=$?
expect "10 MB number" 0 ""
grep -q "= 1$" "$work/out" || fail "10 MB number: no report"

if [ "$failures" -ne 0 ]; then echo "$failures failed"; exit 1; fi
echo "batch driver under faults: all checks passed"
