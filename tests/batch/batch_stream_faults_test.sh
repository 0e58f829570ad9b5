#!/usr/bin/env bash
# tavrix-batch when its standard streams fail: output that cannot be written
# (a full device, a closed stream, a reader gone), input that cannot be read
# (a directory, a closed stream), input that ends early, and a closed
# standard error. Every failure
# must end with status 1 and exactly one line on standard error.
# Arguments: [--ignores-sigpipe] the program. --ignores-sigpipe: the program
# ignores SIGPIPE itself (node does), so a reader gone is a write that fails
# whatever the caller left SIGPIPE at.
set -u
ignores_sigpipe=false
if [ "$1" = --ignores-sigpipe ]; then ignores_sigpipe=true; shift; fi
batch="$1"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
source "$(dirname "$0")/expect_line.sh"

printf '0\n1\n2\n-1\n' >"$work/short"      # a report far below stdio's 4 KB
{ echo -1000; seq -f '-%g.12345678901' 1 300; } >"$work/300"  # 300 values, then the input ends
{ cat "$work/300"; echo -2000; } >"$work/long"  # the same ended below the bound: 8 KB of report
no_space="EInOutError: No space left on device."
bad_fd="EInOutError: Bad file descriptor."
broken_pipe="EInOutError: Broken pipe."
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

# Standard error closed: the first prompt cannot be written, so the run
# ends before its report, and its error line has nowhere to go.
"$batch" --prompts <"$work/short" >"$work/out" 2>&-; status=$?
[ "$status" = 1 ] || fail "--prompts, error closed: status $status, expected 1"
[ -s "$work/out" ] && fail "--prompts, error closed: something on standard output"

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
closed_pipe ignored; status=$?; expect "reader gone, SIGPIPE ignored" 1 "$broken_pipe"
closed_pipe default; status=$?
if $ignores_sigpipe; then
  expect "reader gone, SIGPIPE default" 1 "$broken_pipe"
else
  expect "reader gone, SIGPIPE default" 141 ""
fi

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

if [ "$failures" -ne 0 ]; then echo "$failures failed"; exit 1; fi
echo "batch driver with failing streams: all checks passed"
