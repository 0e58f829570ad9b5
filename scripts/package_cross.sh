#!/usr/bin/env bash
# Cross-builds the arm64 Debian package from the committed tree (git archive
# HEAD) in a scratch folder, as Debian's cross builders do
# (dpkg-buildpackage -aarm64 -Pcross,nocheck), checks the .deb's
# architecture, its programs and its dependencies, and runs lintian over the
# .deb and the .changes. Everything goes to build-package-arm64/ (or
# TAVRIX_PACKAGE_CROSS_DIR).
#
#   scripts/package_cross.sh
#
# Installs what is missing: the cross compiler and the arm64 Qt from
# Debian's multiarch archive (dpkg --add-architecture arm64).
set -euo pipefail
source "$(dirname "$0")/setup.sh"
out="${TAVRIX_PACKAGE_CROSS_DIR:-$tavrix_root/build-package-arm64}"
host=arm64
stage() { echo "== $* ($(date -u +%T))"; }

stage "packages"
if ! dpkg --print-foreign-architectures | grep -qx "$host"; then
  tavrix_as_root dpkg --add-architecture "$host"
  tavrix_as_root apt-get update -qq
fi
tavrix_install_missing g++-aarch64-linux-gnu "qt6-base-dev:$host" \
  qt6-base-dev pkgconf debhelper cmake ninja-build file lintian

version=$(dpkg-parsechangelog -l "$tavrix_root/debian/changelog" -S Version)
rm -rf "$out"
mkdir -p "$out/tavrix-$version"
git -C "$tavrix_root" archive --format=tar HEAD | tar -x -C "$out/tavrix-$version"

stage "cross package build for $host"
(cd "$out/tavrix-$version" && dpkg-checkbuilddeps -a"$host" -Pcross,nocheck &&
  DEB_BUILD_OPTIONS="nocheck parallel=${TAVRIX_JOBS:-2}" \
    dpkg-buildpackage -a"$host" -Pcross,nocheck -us -uc -b >"$out/build.log" 2>&1) || {
  tail -n 60 "$out/build.log"; echo "FAIL dpkg-buildpackage -a$host (log: $out/build.log)"; exit 1; }
(cd "$out" && ls -- *.deb *.buildinfo *.changes)

stage "the .deb"
deb="$out/tavrix_${version}_$host.deb"
field() { dpkg-deb -f "$deb" "$1"; }
fail() { echo "FAIL $*"; exit 1; }
[ "$(field Architecture)" = "$host" ] || fail "Architecture is $(field Architecture)"
# shlibs names the arm64 libraries the programs link, without an architecture
# qualifier: apt resolves them for the package's own architecture.
depends=$(field Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 fonts-horai-umefont; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib"
done
! grep -q ':' <<<"$depends" || fail "Depends carries an architecture qualifier"
contents="$out/contents"
rm -rf "$contents"
dpkg-deb -x "$deb" "$contents"
for program in tavrix tavrix-batch; do
  description=$(file -b "$contents/usr/bin/$program")
  echo "$program: $description"
  grep -q 'ELF 64-bit LSB pie executable, ARM aarch64' <<<"$description" ||
    fail "$program is not an aarch64 program"
done
for size in 32 64 128 256; do
  icon="$contents/usr/share/icons/hicolor/${size}x$size/apps/org.tavrix.Tavrix.png"
  grep -q "PNG image data, $size x $size" <<<"$(file -b "$icon")" ||
    fail "icon at $size x $size: $(file -b "$icon")"
done

stage "lintian"
lintian --pedantic --display-info --fail-on error,warning,info,pedantic \
  "$deb" "$out/tavrix_${version}_$host.changes"
echo "lintian: no tags"
stage "done"
