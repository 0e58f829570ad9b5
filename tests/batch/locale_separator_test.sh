#!/usr/bin/env bash
# The batch driver under locales whose decimal sign cannot stand in a number
# text: a blank (UTF-8), and a middle dot, one byte (0xB7) in ISO-8859-1.
# Both give "." as the separator, so "1.5" is a number under them.
#   locale_separator_test.sh TAVRIX_BATCH
set -u
batch=$1
# shellcheck source=tests/support/skip.sh
source "$(dirname "$0")/../support/skip.sh"
# shellcheck source=tests/support/checks.sh
source "$(dirname "$0")/../support/checks.sh"
command -v localedef >/dev/null || tavrix_skip "no localedef"
export LOCPATH
LOCPATH=$(mktemp -d); trap 'rm -rf "$LOCPATH"' EXIT

expected="
入力データ...
          1.5

データ　ノ　カズ　= 1

ヘイキン = 1.5      ヒョウジュンヘンサ = 0"

for case in "blank|UTF-8|<U0020>| " "middle-dot|ISO-8859-1|<U00B7>|$(printf '\267')"; do
  IFS='|' read -r name charmap point sign <<<"$case"
  printf 'LC_CTYPE\ncopy "en_US"\nEND LC_CTYPE\nLC_NUMERIC\ndecimal_point "%s"\n%s\nEND LC_NUMERIC\n' \
    "$point" 'thousands_sep ""' >"$LOCPATH/$name.src"
  # Warnings for the categories left out; the check below shows it was made.
  localedef -c -i "$LOCPATH/$name.src" -f "$charmap" "$LOCPATH/$name" >/dev/null 2>&1
  made=$(LC_ALL=$name locale -k decimal_point 2>/dev/null)
  if [ "$made" != "decimal_point=\"$sign\"" ]; then
    fail "the $name locale was not made: $made"
    continue
  fi
  report=$(printf '0\n1.5\n-1\n' | LC_ALL=$name "$batch" 2>&1)
  check "the report under the $name locale" "$expected" "$report"
done

finish "locale separators"
