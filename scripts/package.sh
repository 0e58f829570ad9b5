#!/usr/bin/env bash
# Builds the Debian package from the committed tree (git archive HEAD) in a
# scratch folder with dpkg-buildpackage, checks its .debs, runs lintian over
# everything it made, builds it a second time with another build path,
# time, umask and locale to see that the .debs come out byte for byte the
# same, and runs the package's autopkgtest checks against the built package.
# Everything goes to build-package/ (or TAVRIX_PACKAGE_DIR). Run by ./test.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
out="${TAVRIX_PACKAGE_DIR:-$tavrix_root/build-package}"
stage() { echo "== $* ($(date -u +%T))"; }

version=$(dpkg-parsechangelog -l "$tavrix_root/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
rm -rf "$out"
mkdir -p "$out"

# A copy of the committed tree, so that no build tree or uncommitted file of
# the checkout can reach the package.
unpack() {  # folder
  mkdir -p "$1/tavrix-$version"
  git -C "$tavrix_root" archive --format=tar HEAD | tar -x -C "$1/tavrix-$version"
}

stage "package build with the tests"
unpack "$out/first"
(cd "$out/first/tavrix-$version" && umask 022 &&
  LC_ALL=C.UTF-8 dpkg-buildpackage -us -uc -J"$(nproc)" >"$out/first.log" 2>&1) || {
  tail -n 60 "$out/first.log"; echo "FAIL dpkg-buildpackage (log: $out/first.log)"; exit 1; }
ls "$out/first" | grep -v "^tavrix-$version\$"

stage "the .debs"
"$tavrix_root/tests/qt/deb_package_test.sh" "$out/first/tavrix_${version}_$arch.deb" "$version"

stage "lintian"
# On the .changes, lintian checks the .dsc, the .debs and the .buildinfo too.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic \
  "$out/first/tavrix_${version}_$arch.changes"
echo "lintian: no tags"

stage "second build: other path, time, umask and locale; without the tests"
unpack "$out/second/a/longer/path"
# The Japanese locale compiled into the scratch folder, so that it is there
# whether or not this machine has generated it.
"$tavrix_root/tests/support/compile_locale.sh" "$out/locale" ja_JP.UTF-8
(cd "$out/second/a/longer/path/tavrix-$version" && umask 002 &&
  env -u LC_ALL LOCPATH="$out/locale" LANG=ja_JP.UTF-8 LANGUAGE=ja TZ=Asia/Tokyo \
    DEB_BUILD_OPTIONS=nocheck \
    dpkg-buildpackage -us -uc -b -J"$(nproc)" >"$out/second.log" 2>&1) || {
  tail -n 60 "$out/second.log"; echo "FAIL second dpkg-buildpackage"; exit 1; }
differ=0
for deb in "$out"/first/*.deb; do
  twin="$out/second/a/longer/path/$(basename "$deb")"
  if cmp "$deb" "$twin"; then
    echo "identical: $(basename "$deb")"
  else
    differ=1
    diffoscope --text "$out/$(basename "$deb").diff" "$deb" "$twin" || true
    head -n 80 "$out/$(basename "$deb").diff"
  fi
done
[ "$differ" -eq 0 ] || { echo "FAIL the .debs differ between the two builds"; exit 1; }

stage "autopkgtest checks"
"$tavrix_root/scripts/package_tests.sh" "$out/first/tavrix-$version" "$out/first/tavrix_${version}_$arch.deb"
stage "done"
