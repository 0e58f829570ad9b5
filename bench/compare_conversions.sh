#!/usr/bin/env bash
# Runs two or more conversion_bench binaries (say, built from two checkouts
# or with the two working formats) one after the other, ROUNDS times, each
# run with 5 repetitions, and prints per benchmark and binary the median of
# the runs' median CPU times and their spread (lowest and highest run).
# Interleaving spreads a shared machine's load over all of them alike.
#
#   bench/compare_conversions.sh ROUNDS FILTER BINARY...
#   bench/compare_conversions.sh 7 '^(parse|format)Tavrix$' main/bench/conversion_bench \
#       build/bench/conversion_bench
set -euo pipefail
rounds=$1 filter=$2
shift 2
results=$(mktemp)
run=$(mktemp)
trap 'rm -f "$results" "$run"' EXIT
for ((round = 1; round <= rounds; round++)); do
  for binary in "$@"; do
    "$binary" --benchmark_filter="$filter" --benchmark_repetitions=5 \
      --benchmark_report_aggregates_only=true --benchmark_out="$run" \
      --benchmark_out_format=csv >/dev/null 2>&1
    awk -F, -v binary="$binary" '$1 ~ /_median"$/ {
        name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
        unit = $5; gsub(/"/, "", unit)
        print binary, name, $4, unit }' "$run" >>"$results"
  done
done
sort -k2,2 -k1,1 -k3,3g "$results" | awk '
  function flush() {
    if (n == 0) return
    median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    printf "%-24s %-48s median %9.3f %s  (runs %.3f .. %.3f, n=%d)\n", last2, last1, median, u, v[1], v[n], n
  }
  { key = $1 " " $2
    if (key != lastKey) { flush(); n = 0; lastKey = key; last1 = $1; last2 = $2; u = $4 }
    v[++n] = $3 }
  END { flush() }'
