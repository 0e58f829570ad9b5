#!/usr/bin/env bash
# Runs tavrix-batch as a user's script would and checks its output, errors
# and exit status.
#   batch_driver_test.sh TAVRIX_BATCH MANUAL_PAGE [EMULATOR [ARGUMENT...]]
# A cross build names the emulator that runs the driver (qemu-user).
set -u
batch=("${@:3}" "$1")
manual="$2"
# shellcheck source=tests/support/checks.sh
source "$(dirname "$0")/../support/checks.sh"

export LC_ALL=C.UTF-8

report=$(printf '0\n1\n2\n3\n4\n-1\n' | "${batch[@]}"); status=$?
check "report" "
入力データ...
          1
          2
          3
          4

データ　ノ　カズ　= 4

ヘイキン = 2.5      ヒョウジュンヘンサ = 1.11803398874989" "$report"
check "report status" 0 "$status"

# CR LF input, a last line without LF, and the code page 932 output.
out=$(printf '0\r\n5\r\n-1' | "${batch[@]}" --cp932 | od -An -tx1 | tr -d ' \n')
check "cp932 output" \
  "0d0a93fc97cd8366815b835e2e2e2e0d0a20202020202020202020350d0a0d0a8366815b835e8140836d8140834a835981403d20310d0a0d0a83778343834c8393203d2035202020202020837183878345835783858393837783938354203d20300d0a" \
  "$out"

errfile=$(mktemp); trap 'rm -f "$errfile"' EXIT
# Errors: nothing on standard output, one line on standard error, status 1.
for case in "abc|EConvertError: 'abc' is not a valid floating point value." \
            "0\n1\n1E309|EOverflow: Floating point overflow." \
            "10\n9.99|EInvalidOp: Invalid floating point operation." \
            "0\n1|EConvertError: '' is not a valid floating point value." \
            "０|EConvertError: '０' is not a valid floating point value." \
            "😀|EConvertError: '?' is not a valid floating point value."; do
  input=${case%%|*}; expected=${case#*|}
  stdout=$(printf "$input" | "${batch[@]}" 2>"$errfile"); status=$?
  check "error stdout for $input" "" "$stdout"
  check "error text for $input" "$expected" "$(cat "$errfile")"
  check "error status for $input" 1 "$status"
done

# Prompts go to standard error; only the lines the run asks for are read.
prompts=$(printf '0\n-1\nleft over\n' | "${batch[@]}" --prompts 2>&1 >/dev/null)
check "prompts" "? [] サイショウチ = 
? [1] デ－タ = 
EInvalidOp: Invalid floating point operation." "$prompts"

# 300 values, then the end of input: the run asks for value 301 (302 prompts),
# the end of input cancels it, and nothing is reported.
three_hundred=$(mktemp); trap 'rm -f "$errfile" "$three_hundred"' EXIT
{ echo 0; seq 1 300; } >"$three_hundred"
stdout=$("${batch[@]}" --prompts <"$three_hundred" 2>"$errfile"); status=$?
check "300 values, then end of input: stdout" "" "$stdout"
check "300 values, then end of input: status" 1 "$status"
check "300 values, then end of input: prompts" 302 "$(grep -c '^? ' "$errfile")"
check "300 values, then end of input: the last prompt and the error" "? [301] デ－タ = 
EConvertError: '' is not a valid floating point value." "$(tail -n 2 "$errfile")"

"${batch[@]}" --bogus >/dev/null 2>&1; check "usage status" 2 "$?"
# --help and the manual page name the same options.
help_options=$("${batch[@]}" --help | grep -o -- '--[a-z0-9]*' | sort -u | tr '\n' ' ')
manual_options=$(grep -o -- '\\-\\-[a-z0-9]*' "$manual" | sed 's/\\//g' | sort -u | tr '\n' ' ')
check "help matches the manual" "$manual_options" "$help_options"

finish "batch driver"
