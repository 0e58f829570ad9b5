#!/usr/bin/env bash
# Builds the Debian package with cpack and checks it as dpkg sees it: its
# name, version and architecture, the libraries found from the binaries and
# the two packages named by hand, and the files it installs.
#   deb_package_test.sh CPACK CPACK_CONFIG [ARCHITECTURE]
# The architecture is this machine's unless a cross build names its target's.
set -u
cpack="$1"
config="$2"
architecture="${3:-$(dpkg --print-architecture)}"
id=org.tavrix.Tavrix
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! "$cpack" --config "$config" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"; echo "FAIL cpack -G DEB"; exit 1
fi
debs=("$out"/tavrix_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { ls "$out"; echo "FAIL no single .deb"; exit 1; }
deb=${debs[0]}
echo "built $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tavrix ] || fail "Package: $(field Package)"
[ "$(field Version)" = 1.0.0 ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$architecture" ] ||
  fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# Depends: each package once, the shlibdeps ones with a version bound.
depends=$(field Depends)
echo "Depends: $depends"
names=$(echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | LC_ALL=C sort)
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-horai-umefont \
               qt6-qpa-plugins; do
  echo "$names" | grep -qx "$package" || fail "Depends lacks $package"
done
[ -z "$(echo "$names" | uniq -d)" ] || fail "Depends names a package twice"
echo "$depends" | grep -Eq 'libqt6widgets6 \(>= [0-9]' || fail "no version bound on libqt6widgets6"

# Contents: the installed tree under /usr, owned by root, programs 755.
listing=$(dpkg-deb -c "$deb")
for path in usr/bin/tavrix usr/bin/tavrix-batch usr/share/applications/$id.desktop \
            usr/share/metainfo/$id.metainfo.xml usr/share/man/man1/tavrix-batch.1 \
            usr/share/doc/tavrix/copyright usr/share/icons/hicolor/32x32/apps/$id.png \
            usr/share/icons/hicolor/256x256/apps/$id.png; do
  echo "$listing" | grep -Eq " \./$path\$" || fail "package lacks /$path"
done
echo "$listing" | awk '$1 !~ /^d/ {print $2}' | grep -qv '^root/root$' && fail "files not owned by root"
for program in tavrix tavrix-batch; do
  echo "$listing" | grep -Eq "^-rwxr-xr-x .* \./usr/bin/$program\$" || fail "mode of $program"
done
[ "$(echo "$listing" | awk '$1 !~ /^d/' | wc -l)" -eq 10 ] || {
  fail "package holds other files"; echo "$listing"; }

# The binaries in it are stripped.
dpkg-deb -x "$deb" "$out/root"
file "$out/root/usr/bin/tavrix" | grep -q ', stripped' || fail "tavrix is not stripped"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "package ok"
