#!/usr/bin/env bash
# Checks the binary package that dpkg-buildpackage made, as dpkg sees it: its
# name, version and architecture, its relations, the files it installs, and
# that its programs are stripped, with their symbols in the -dbgsym package.
# Arguments: the .deb, the expected version. Run by scripts/package.sh.
set -u
deb="$1"
version="$2"
id=org.tavrix.Tavrix
# shellcheck source=tests/support/checks.sh
source "$(dirname "$0")/../support/checks.sh"

[ -f "$deb" ] || { echo "FAIL no $deb"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tavrix ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# Depends: each package once, the libraries found from the binaries with a
# version bound, and the font the windows are drawn in. Qt's xcb and
# offscreen platform plugins come with libqt6gui6.
depends=$(field Depends)
echo "Depends: $depends"
names() { echo "$1" | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//' | grep -v '^$' | LC_ALL=C sort; }
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-horai-umefont; do
  names "$depends" | grep -qx "$package" || fail "Depends lacks $package"
done
names "$depends" | grep -qx qt6-qpa-plugins && fail "Depends names qt6-qpa-plugins"
[ -z "$(names "$depends" | uniq -d)" ] || fail "Depends names a package twice"
echo "$depends" | grep -Eq 'libqt6widgets6 \(>= [0-9]' || fail "no version bound on libqt6widgets6"
[ "$(names "$(field Recommends)" | tr '\n' ' ')" = "qt6-translations-l10n qt6-wayland " ] ||
  fail "Recommends: $(field Recommends)"

# Contents: exactly the program's files under /usr, owned by root, programs
# 755 and other files 644, the manual pages and the changelog compressed.
listing=$(dpkg-deb -c "$deb")
expected="usr/bin/tavrix
usr/bin/tavrix-batch
usr/share/applications/$id.desktop
usr/share/doc/tavrix/changelog.gz
usr/share/doc/tavrix/copyright
usr/share/icons/hicolor/128x128/apps/$id.png
usr/share/icons/hicolor/256x256/apps/$id.png
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/64x64/apps/$id.png
usr/share/man/man1/tavrix-batch.1.gz
usr/share/man/man1/tavrix.1.gz
usr/share/metainfo/$id.metainfo.xml"
actual=$(echo "$listing" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || { fail "package files"; diff <(echo "$expected") <(echo "$actual"); }
echo "$listing" | awk '{print $2}' | grep -qv '^root/root$' && fail "files not owned by root"
echo "$listing" | awk '$1 ~ /^d/ && $1 != "drwxr-xr-x"' | grep . && fail "directory modes"
for program in tavrix tavrix-batch; do
  echo "$listing" | grep -Eq "^-rwxr-xr-x .* \./usr/bin/$program\$" || fail "mode of $program"
done
echo "$listing" | awk '$1 ~ /^-/ && $6 !~ /usr\/bin\// && $1 != "-rw-r--r--"' | grep . &&
  fail "data file modes"

# The programs are stripped; their debug symbols are in tavrix-dbgsym.
dpkg-deb -x "$deb" "$out/root"
for program in tavrix tavrix-batch; do
  file "$out/root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
dbgsym="$(dirname "$deb")/tavrix-dbgsym_${version}_$(field Architecture).deb"
[ -f "$dbgsym" ] || fail "no $(basename "$dbgsym")"
[ -f "$dbgsym" ] && { dpkg-deb -c "$dbgsym" | grep -c '/usr/lib/debug/.build-id/.*\.debug$' |
  grep -qx 2 || fail "not two programs' debug symbols in $(basename "$dbgsym")"; }

finish "package $(basename "$deb")"
