#!/usr/bin/env bash
# Builds the Windows installer and the portable zip of one target from its
# MinGW build:
#   make_packages.sh VERSION x64|x86 OUT_DIR TAVRIX_EXE TAVRIX_BATCH_EXE [ICON]
# writes OUT_DIR/tavrix-VERSION-setup-ARCH.exe and
# OUT_DIR/tavrix-VERSION-portable-ARCH.zip. ICON, the program's icon group as
# a .ico file, becomes the installer's and the uninstaller's icon (else
# NSIS's own). The files inside carry the time SOURCE_DATE_EPOCH (else the
# last commit's, else 1980-01-01), so the same sources give the same zip and
# installer byte for byte. TAVRIX_NSIS_DEFINES, words NAME or NAME=VALUE,
# passes further defines to makensis (the tests' switches in tavrix.nsi).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ $# -lt 5 ] || [ $# -gt 6 ]; then
  echo "usage: $0 VERSION x64|x86 OUT_DIR TAVRIX_EXE TAVRIX_BATCH_EXE [ICON]" >&2
  exit 2
fi
version=$1 arch=$2 out=$3 gui=$4 batch=$5 icon=${6:-}
case "$arch" in x64 | x86) ;; *) echo "$0: ARCH must be x64 or x86" >&2; exit 2 ;; esac
# makensis reads its files from the script's folder: every path absolute.
mkdir -p "$out"
out=$(cd "$out" && pwd)
[ -z "$icon" ] || icon=$(realpath "$icon")

stamp=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)}
stage="$out/stage-$arch"
rm -rf "$stage"
mkdir -p "$stage"
cp "$gui" "$stage/tavrix.exe"
cp "$batch" "$stage/tavrix-batch.exe"
# Text files as Notepad reads them everywhere: CR LF, the read-me in UTF-8
# with a byte order mark (it has Japanese).
sed 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
{
  printf '\xef\xbb\xbf'
  sed -e "s/@VERSION@/$version/g" -e "s/@ARCH@/$arch/g" -e 's/$/\r/' "$here/README.txt"
} >"$stage/README.txt"
touch -d "@$stamp" "$stage"/*

setup="$out/tavrix-$version-setup-$arch.exe"
read -ra defines <<<"${TAVRIX_NSIS_DEFINES:-}"
defines=("${defines[@]/#/-D}")
start=$(date +%s%N)
# -INPUTCHARSET: the scripts are UTF-8; -V2: warnings and errors only.
makensis -V2 -INPUTCHARSET UTF8 -WX \
  "-DVERSION=$version" "-DARCH=$arch" "-DSTAGE=$stage" "-DOUTFILE=$setup" ${icon:+"-DICON=$icon"} \
  "${defines[@]}" "$here/tavrix.nsi"
echo "makensis $arch: $((($(date +%s%N) - start) / 1000000)) ms, $(stat -c %s "$setup") bytes"

zip="$out/tavrix-$version-portable-$arch.zip"
python3 "$here/make_zip.py" "$zip" "tavrix-$version-$arch" "$stamp" "$stage"/*
echo "zip $arch: $(stat -c %s "$zip") bytes"
