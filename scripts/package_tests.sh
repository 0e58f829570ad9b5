#!/usr/bin/env bash
# Runs the package's autopkgtest checks (debian/tests/control) against a
# built .deb unpacked into a scratch root, the way `autopkgtest -- null`
# runs them against the installed package, but without installing anything
# on this machine: each test runs from the source tree with the scratch
# root's programs first on PATH and AUTOPKGTEST_TMP set. The other packages
# a test depends on must be installed (scripts/setup.sh installs them).
# Arguments: the unpacked source tree, the .deb.
set -euo pipefail
source_tree=$(cd "$1" && pwd)
deb=$(realpath "$2")
control="$source_tree/debian/tests/control"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
package=$(dpkg-deb -f "$deb" Package)

# Prints "tests|depends|restrictions" for each stanza of the control file; continuation
# lines are joined and comments dropped.
stanzas() {
  awk '
    /^#/ { next }
    /^[ \t]/ { if (field != "") value[field] = value[field] " " $0; next }
    /^$/ { emit(); next }
    { split($0, kv, ":"); field = tolower(kv[1]); sub(/^[^:]*:[ \t]*/, ""); value[field] = $0 }
    END { emit() }
    function emit() {
      if ("tests" in value) print value["tests"] "|" value["depends"] "|" value["restrictions"]
      delete value; field = ""
    }' "$control"
}

failures=0
while IFS='|' read -r tests depends restrictions; do
  for dependency in $(echo "$depends" | tr ',' ' '); do
    [ "$dependency" = "$package" ] && continue
    dpkg-query -W -f='${Status}' "$dependency" 2>/dev/null | grep -q 'install ok installed' || {
      echo "FAIL $tests needs $dependency, which is not installed"; failures=$((failures + 1)); }
  done
  for test in $tests; do
    mkdir -p "$work/tmp-$test"
    echo "-- $test"
    status=0
    (cd "$source_tree" && PATH="$work/root/usr/bin:$PATH" AUTOPKGTEST_TMP="$work/tmp-$test" \
      "debian/tests/$test") 2>"$work/$test.stderr" || status=$?
    cat "$work/$test.stderr" >&2
    # As in autopkgtest, output on standard error fails a test unless it
    # allows it.
    if [ "$status" -eq 0 ] && [ -s "$work/$test.stderr" ] && [[ " $restrictions " != *" allow-stderr "* ]]; then
      status=stderr
    fi
    if [ "$status" = 0 ]; then
      echo "$test PASS"
    else
      echo "$test FAIL ($status)"; failures=$((failures + 1))
    fi
  done
done < <(stanzas)

[ "$failures" -eq 0 ] || { echo "$failures autopkgtest check(s) failed"; exit 1; }
