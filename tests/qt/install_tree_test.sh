#!/usr/bin/env bash
# Installs the build into an empty directory as a package would (prefix /usr)
# and checks the tree: exactly the program's files, where desktops look for
# them, with one application id, valid for appstreamcli and
# desktop-file-validate.
set -u
cmake="$1"
build="$2"
id=org.tavrix.Tavrix
# shellcheck source=tests/support/checks.sh
source "$(dirname "$0")/../support/checks.sh"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
if ! DESTDIR="$root" "$cmake" --install "$build" --prefix /usr >"$root.log" 2>&1; then
  cat "$root.log"; rm -f "$root.log"; echo "FAIL cmake --install"; exit 1
fi
rm -f "$root.log"

expected="usr/bin/tavrix
usr/bin/tavrix-batch
usr/share/applications/$id.desktop
usr/share/doc/tavrix/copyright
usr/share/icons/hicolor/128x128/apps/$id.png
usr/share/icons/hicolor/256x256/apps/$id.png
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/64x64/apps/$id.png
usr/share/man/man1/tavrix-batch.1
usr/share/man/man1/tavrix.1
usr/share/metainfo/$id.metainfo.xml"
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  fail "installed files"; diff <(echo "$expected") <(echo "$actual")
fi

for program in tavrix tavrix-batch; do
  [ -x "$root/usr/bin/$program" ] || fail "$program is not executable"
done

# Each icon is a PNG of its directory's size (width and height are the two
# big-endian words after the IHDR tag).
for size in 32 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || continue
  header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
  [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$size icon is not a PNG"
  [ "${header:24:8}" = 49484452 ] || fail "$size icon has no IHDR first"
  [ $((16#${header:32:8})) -eq "$size" ] && [ $((16#${header:40:8})) -eq "$size" ] ||
    fail "$size icon is $((16#${header:32:8})) x $((16#${header:40:8}))"
done

# One id for the desktop entry, its icon, the metainfo and its launchable;
# the desktop entry starts the installed program.
desktop="$root/usr/share/applications/$id.desktop"
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry icon"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "desktop entry runs '$exec_line'"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "metainfo launchable"
grep -q '<screenshot type="default">' "$metainfo" || fail "metainfo screenshot"

desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"
# The tree as a software centre reads it: metainfo, desktop entry and icon.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

finish "install tree"
