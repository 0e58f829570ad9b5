#!/usr/bin/env bash
# Runs a Windows program under Wine, in the prefix of the Unix locale it is
# started with (LC_ALL, else C.UTF-8), made in PREFIXES on first use. The
# Windows toolchains give it to CMake as the emulator of everything they
# build, so tests and comparisons run the .exe files directly.
#
#   scripts/wine_run.sh 64|32 PREFIXES program.exe ARGS...
#
# Standard input, output, error and the exit status are the program's.
# Wine's own errors (its err channel, nothing else) go to standard error
# too, where a test or comparison shows them: a program that Wine fails to
# start, or ends, must not fail without a word. A program that Wine runs
# without fault gets none. TAVRIX_WINEDEBUG, when set, is the WINEDEBUG used.
set -euo pipefail
source "$(dirname "$0")/wine.sh"

export TAVRIX_WINEDEBUG=${TAVRIX_WINEDEBUG:--all,err+all}
bits=$1 prefixes=$2
shift 2
locale=${LC_ALL:-C.UTF-8}
prefix="$prefixes/wine-$locale"
if ! tavrix_wine_prefix_ready "$prefix"; then
  # Two tests starting at once must not both make the prefix.
  mkdir -p "$prefixes"
  exec 9>"$prefixes/.lock"
  flock 9
  prefix=$(tavrix_wine_prefix "$prefixes" "$locale" 9>&-)
  exec 9>&-
fi
case "$bits" in
  64) tavrix_wine64 "$prefix" "$@" ;;
  32) tavrix_wine32 "$prefix" "$@" ;;
  *)
    echo "usage: scripts/wine_run.sh 64|32 PREFIXES program.exe ARGS..." >&2
    exit 2
    ;;
esac
