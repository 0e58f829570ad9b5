#!/usr/bin/env bash
# tavrix-batch when memory runs out, and with messages that hold control
# bytes or are of great length (failing streams: batch_stream_faults_test.sh).
# Every failure must end with status 1 and exactly one line on standard error.
# Arguments: the program, the failing-allocation library for LD_PRELOAD.
set -u
batch="$1"
failing_allocation="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

# shellcheck source=tests/support/checks.sh
source "$(dirname "$0")/../support/checks.sh"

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

finish "batch driver under faults"
