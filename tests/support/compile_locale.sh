#!/usr/bin/env bash
# Compiles a locale with localedef into a folder of the caller's, to be named
# by LOCPATH, so that a test does not depend on the locales this machine has
# generated. A locale the folder holds already is kept.
#
#   compile_locale.sh FOLDER LOCALE [little|big]
#
# LOCALE is NAME.CHARSET (C.UTF-8, de_DE.UTF-8, ja_JP.UTF-8). The locale
# files are in this machine's byte order unless another is given: a
# big-endian program under qemu-user needs files of its own order.
set -u
folder=$1 locale=$2 endian=${3:-}
target="$folder/$locale"
[ -f "$target/LC_NUMERIC" ] && exit 0
mkdir -p "$folder"
# localedef fails on warnings it can ignore: the compiled files are what count.
localedef ${endian:+"--$endian-endian"} -i "${locale%%.*}" -f "${locale#*.}" "$target" \
  >/dev/null 2>&1
[ -f "$target/LC_NUMERIC" ] || {
  echo "localedef could not compile $locale${endian:+ ($endian-endian)}" >&2
  exit 1
}
