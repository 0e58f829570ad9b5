#!/usr/bin/env bash
# Peak memory (maximum resident set) of tavrix-batch for a 200,000,000-byte
# answer line: one of "a", which ends in an error whose message holds the
# whole text, and "0." followed by 199,999,998 zeros, a valid number. Budget:
# 450 MB each. Run by hand, never by ./test; needs GNU time (package time).
# Usage: bench/batch_memory.sh [path to tavrix-batch]
set -euo pipefail
batch="${1:-build/batch/tavrix-batch}"
budget_kb=$((450 * 1000))
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

{ head -c 200000000 /dev/zero | tr '\0' a; echo; } >"$work/letters"
{ printf '0.'; head -c 199999998 /dev/zero | tr '\0' 0; printf '\n1\n-1\n'; } >"$work/zeros"

status=0
for input in letters zeros; do
  /usr/bin/time -f %M -o "$work/peak" "$batch" <"$work/$input" >/dev/null 2>&1 || true
  peak=$(tail -n1 "$work/peak")
  verdict=ok
  [ "$peak" -le "$budget_kb" ] || { verdict="over budget"; status=1; }
  printf '%-8s peak %d kB (budget %d kB): %s\n' "$input" "$peak" "$budget_kb" "$verdict"
done
exit "$status"
