#!/usr/bin/env bash
# Checks the portable zips and the installers of the Windows builds without
# Wine: what the zip holds, byte for byte, and that making the packages
# again, with the same time stamp, from copies of the programs with other
# file times, under another umask and time zone, gives the same zip and
# installer.
#
#   TAVRIX_WIN64_BUILD=build-win64 [TAVRIX_WIN32_BUILD=build-win32] portable_zip_test.sh
#
# Run after installer_test.sh has brought the packages up to date (name
# order), or after building the windows_packages target.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^project(Tavrix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=tests/support/checks.sh
source "$root/tests/support/checks.sh"

check_target() {  # build folder, x64 or x86
  local build=$1 arch=$2 zip setup folder listing
  zip="$build/packaging/tavrix-$version-portable-$arch.zip"
  setup="$build/packaging/tavrix-$version-setup-$arch.exe"
  folder="tavrix-$version-$arch"
  [ -f "$zip" ] && [ -f "$setup" ] || { fail "$arch: no packages in $build/packaging"; return; }

  # Sorted names in one folder, one time for all, no Unix owner or mode.
  listing=$(python3 - "$zip" <<'PY'
import sys, zipfile
for e in zipfile.ZipFile(sys.argv[1]).infolist():
    print(e.filename, e.date_time == zipfile.ZipFile(sys.argv[1]).infolist()[0].date_time,
          e.create_system, hex(e.external_attr))
PY
  )
  [ "$listing" = "$folder/LICENSE.txt True 0 0x20
$folder/README.txt True 0 0x20
$folder/tavrix-batch.exe True 0 0x20
$folder/tavrix.exe True 0 0x20" ] || fail "$arch: zip entries: $listing"

  mkdir -p "$scratch/$arch/unpacked"
  (cd "$scratch/$arch/unpacked" && python3 -m zipfile -e "$zip" .) || fail "$arch: zip unreadable"
  local unpacked="$scratch/$arch/unpacked/$folder"
  cmp -s "$unpacked/tavrix.exe" "$build/win/tavrix.exe" || fail "$arch: tavrix.exe differs"
  cmp -s "$unpacked/tavrix-batch.exe" "$build/batch/tavrix-batch.exe" ||
    fail "$arch: tavrix-batch.exe differs"
  cmp -s "$unpacked/LICENSE.txt" <(sed 's/$/\r/' "$root/LICENSE") || fail "$arch: LICENSE.txt"
  head -c 3 "$unpacked/README.txt" | cmp -s - <(printf '\xef\xbb\xbf') ||
    fail "$arch: README.txt has no byte order mark"
  grep -q "Tavrix $version for Windows ($arch)"$'\r'"$" "$unpacked/README.txt" ||
    fail "$arch: README.txt lacks its title line with CR LF"
  grep -q '@VERSION@\|@ARCH@' "$unpacked/README.txt" && fail "$arch: README.txt placeholders left"

  # The same packages again, from copies with other times and modes, with
  # the time the build's zip carries (the last commit's when it was made).
  local stamp
  stamp=$(python3 -c 'import calendar, sys, zipfile
print(calendar.timegm(zipfile.ZipFile(sys.argv[1]).infolist()[0].date_time + (0, 0, 0)))' "$zip")
  local copies="$scratch/$arch/copies"
  mkdir -p "$copies"
  cp "$build/win/tavrix.exe" "$build/batch/tavrix-batch.exe" "$build/win/MAINICON.ico" "$copies/"
  touch -d '2001-02-03 04:05:06' "$copies"/*
  chmod 600 "$copies"/*
  (umask 077 && TZ=Asia/Tokyo SOURCE_DATE_EPOCH=$stamp bash "$root/packaging/windows/make_packages.sh" "$version" "$arch" \
    "$scratch/$arch/again" "$copies/tavrix.exe" "$copies/tavrix-batch.exe" \
    "$copies/MAINICON.ico" >/dev/null) || fail "$arch: make_packages.sh failed"
  cmp -s "$zip" "$scratch/$arch/again/$(basename "$zip")" || fail "$arch: the zip is not reproducible"
  cmp -s "$setup" "$scratch/$arch/again/$(basename "$setup")" ||
    fail "$arch: the installer is not reproducible"
  echo "portable zip test: $arch zip $(stat -c %s "$zip") bytes, installer $(stat -c %s "$setup") bytes"
}

check_target "$(cd "${TAVRIX_WIN64_BUILD:?set TAVRIX_WIN64_BUILD}" && pwd)" x64
[ -n "${TAVRIX_WIN32_BUILD:-}" ] && check_target "$(cd "$TAVRIX_WIN32_BUILD" && pwd)" x86

finish "portable zip test"
