#!/usr/bin/env bash
# tavrix-batch when its standard streams fail, on each system it runs on:
# output that cannot be written (a full device, a closed stream, a reader
# gone), input that cannot be read (a directory, a closed stream), input
# that ends early, and a closed standard error. Every failure ends with
# status 1 and exactly one line on standard error.
#
#   batch_stream_faults_test.sh linux|node|windows PROGRAM [ARGUMENT...]
#
# PROGRAM and its ARGUMENTs start the driver: the native one on Linux,
# tavrix-batch-node under node, or the emulator and tavrix-batch.exe under
# Wine. The systems differ where the table has a column of their own:
# - node ignores SIGPIPE itself, so a reader gone is a failed write whatever
#   the caller left SIGPIPE at; Windows has no SIGPIPE at all;
# - Windows cannot start a program whose input is a directory or closed, so
#   Wine gives it a stream whose reads fail with "Invalid function.".
set -u
platform=$1
shift
batch=("$@")
case $platform in
  linux | node | windows) ;;
  *)
    echo "usage: batch_stream_faults_test.sh linux|node|windows PROGRAM [ARGUMENT...]" >&2
    exit 2
    ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
# shellcheck source=tests/support/checks.sh
source "$(dirname "$0")/../support/checks.sh"

printf '0\n1\n2\n-1\n' >"$work/short"                      # a report far below stdio's 4 KB
{ echo -1000; seq -f '-%g.12345678901' 1 300; } >"$work/300" # 300 values, then the input ends
{ cat "$work/300"; echo -2000; } >"$work/long"              # ended below the bound: 8 KB of report

declare -A error_line=(
  [none]=""
  [no_space]="EInOutError: No space left on device."
  [bad_fd]="EInOutError: Bad file descriptor."
  [broken_pipe]="EInOutError: Broken pipe."
  [cancelled]="EConvertError: '' is not a valid floating point value."
  [directory]="EInOutError: Is a directory."
  [invalid]="EInOutError: Invalid function."
)

# input: none, a directory, closed, or the answers short, long or 300 (above).
# output: a file, a full device, closed, a pipe, or a pipe whose reader has
# gone, with SIGPIPE ignored or at its default. error: open or closed.
# Per system: the exit status and the standard error line (error_line
# above; "-": not read, the stream is closed), "=" where it is Linux's.
# stdout: what must be on standard output ("-": not checked).
rows='
name                                  | input     | arguments | output         | error  | linux          | node          | windows       | stdout
--help to a full disk                 | none      | --help    | full           | open   | 1 no_space     | =             | =             | -
--version, output closed              | none      | --version | closed         | open   | 1 bad_fd       | =             | =             | -
short report to a full disk           | short     |           | full           | open   | 1 no_space     | =             | =             | -
short report, output closed           | short     |           | closed         | open   | 1 bad_fd       | =             | =             | -
long report to a full disk            | long      |           | full           | open   | 1 no_space     | =             | =             | -
long report, output closed            | long      |           | closed         | open   | 1 bad_fd       | =             | =             | -
long report                           | long      |           | file           | open   | 0 none         | =             | =             | 300 values
long report through a pipe            | long      |           | pipe           | open   | 0 none         | =             | =             | 300 values
prompts, error closed                 | short     | --prompts | file           | closed | 1 -            | =             | =             | nothing
reader gone, SIGPIPE ignored          | long      |           | gone, ignored  | open   | 1 broken_pipe  | =             | =             | -
reader gone, SIGPIPE at its default   | long      |           | gone, default  | open   | 141 none       | 1 broken_pipe | 1 broken_pipe | -
300 values, then end of input         | 300       |           | file           | open   | 1 cancelled    | =             | =             | nothing
300 values, then end of input, full   | 300       |           | full           | open   | 1 cancelled    | =             | =             | -
input is a directory                  | directory |           | file           | open   | 1 directory    | =             | 1 invalid     | nothing
input closed                          | closed    |           | file           | open   | 1 bad_fd       | =             | 1 invalid     | nothing
'

trim() {
  local text=$1
  text=${text#"${text%%[! ]*}"}
  printf '%s' "${text%"${text##*[! ]}"}"
}

# Runs the driver with its input ($1) and standard error ($2) as a row asks,
# and ARGUMENTS; its standard output is the caller's. Run in a subshell.
start() {
  local input=$1 error=$2
  shift 2
  case $input in
    none) exec </dev/null ;;
    directory) exec </ ;;
    closed) exec <&- ;;
    *) exec <"$work/$input" ;;
  esac
  case $error in
    open) exec 2>"$work/err" ;;
    closed) exec 2>&- ;;
  esac
  exec "${batch[@]}" "$@"
}

# The driver writing to a pipe whose reader has gone; $2: "ignored" keeps
# SIGPIPE ignored in the driver, "default" restores it. A death by a signal
# reads as 128 + the signal's number, as the shell reports it.
reader_gone() {
  python3 - "$work/$1" "$2" "${batch[@]}" 2>"$work/err" <<'PY'
import os, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
run = subprocess.run(sys.argv[3:], stdin=open(sys.argv[1]), stdout=write_end,
                     restore_signals=sys.argv[2] == "default")
sys.exit(128 - run.returncode if run.returncode < 0 else run.returncode)
PY
}

rows_run=0
while IFS='|' read -r name input arguments output error linux node windows stdout; do
  name=$(trim "$name")
  [ -n "$name" ] && [ "$name" != name ] || continue
  input=$(trim "$input") output=$(trim "$output") error=$(trim "$error") stdout=$(trim "$stdout")
  read -ra arguments <<<"$arguments"
  case $platform in
    linux) outcome=$linux ;;
    node) outcome=$node ;;
    windows) outcome=$windows ;;
  esac
  outcome=$(trim "$outcome")
  [ "$outcome" != = ] || outcome=$(trim "$linux")
  read -r want_status want_line <<<"$outcome"

  : >"$work/out"
  : >"$work/err"
  case $output in
    file) (start "$input" "$error" "${arguments[@]}") >"$work/out"; status=$? ;;
    full) (start "$input" "$error" "${arguments[@]}") >/dev/full; status=$? ;;
    closed) (start "$input" "$error" "${arguments[@]}") >&-; status=$? ;;
    pipe)
      (start "$input" "$error" "${arguments[@]}") | cat >"$work/out"
      status=${PIPESTATUS[0]}
      ;;
    "gone, ignored") reader_gone "$input" ignored; status=$? ;;
    "gone, default") reader_gone "$input" default; status=$? ;;
    *) fail "$name: no such output: $output"; continue ;;
  esac

  if [ "$want_line" = - ]; then
    [ "$status" = "$want_status" ] || fail "$name: status $status, expected $want_status"
  else
    expect "$name" "$want_status" "${error_line[$want_line]}"
  fi
  case $stdout in
    -) ;;
    nothing) [ ! -s "$work/out" ] || fail "$name: something on standard output" ;;
    "300 values")
      [ "$(grep -c '12345678901$' "$work/out")" = 300 ] ||
        fail "$name: not 300 values on standard output"
      ;;
  esac
  rows_run=$((rows_run + 1))
done <<<"$rows"

[ "$rows_run" -gt 0 ] || fail "no row of the table was run"
finish "the driver with failing streams ($platform, $rows_run cases)"
