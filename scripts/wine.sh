# shellcheck shell=bash
# Wine helpers for running and testing the Windows builds on this Debian
# machine. Sourced, not run:
#
#   source scripts/wine.sh
#   tavrix_wine_install                        # wine, wine32:i386, qemu-user, Xvfb...
#   prefix=$(tavrix_wine_prefix DIR de_DE.UTF-8 [DPI])  # a prefix of its own per locale
#   tavrix_wine_apply_settings "$prefix" DPI   # its settings again, at another dpi
#   tavrix_wine_start "$prefix" ...            # one wineserver per prefix, kept up;
#                                              # stopped by tavrix_wine_stop_all (set as
#                                              # the EXIT trap unless one is set already)
#   tavrix_wine64 "$prefix" prog.exe ARGS...   # a 64-bit program (about 0.1 s a start)
#   tavrix_wine32 "$prefix" prog.exe ARGS...   # a 32-bit one, under qemu-i386 (about a
#                                              # minute a start)
#
# 32-bit code. Some kernels that run this machine's x86-64 code run no 32-bit
# x86 code at all, and whether qemu is registered for it with binfmt_misc
# depends on what was ever installed on the machine. So every 32-bit Wine
# process runs under qemu-i386, also those that Wine itself starts (the
# 32-bit half of a new prefix, an uninstaller's temporary copy): the
# prefixes folder holds loaders/, a copy of Wine's two loaders laid out as
# Debian lays them out, where the 32-bit loader's name is a script that
# starts the real one under qemu-i386. Wine starts a child of the other
# width through the loader beside its own, so every 32-bit child of these
# loaders goes through qemu too, with or without binfmt_misc and whatever
# the kernel runs.
#
# A prefix belongs to one Unix locale: Wine keeps the user's regional
# settings (the decimal separator) in the prefix's registry and rewrites them
# when a process starts under another locale. C.UTF-8 gives "." and
# de_DE.UTF-8 gives ","; a locale the machine lacks is compiled with
# localedef into DIR/locales (tests/support/compile_locale.sh) and found
# through LOCPATH. Every Wine process
# started through these functions gets the prefix's locale, WINEDEBUG=-all
# (else TAVRIX_WINEDEBUG), and no Mono, Gecko or menu entries in the user's
# home.
#
# Making a prefix runs the 32-bit half of Wine's set-up under qemu (about
# two minutes on a shared 2-core machine), so it is done once into the
# template wine-template of the prefixes folder (TAVRIX_WINE_PREFIXES, else
# DIR), and each prefix is a copy of it (about a second for its 1.3 GB) with
# its own settings. Other costs measured on a shared 2-core machine: a
# 64-bit process with the prefix's server kept up 0.02-0.1 s (without a
# server kept up, each process of an idle prefix waits for a new one to
# start, and under Debian's wineserver wrapper every process does); a
# 32-bit process under qemu-i386 about 50 s, up to two minutes on a busy
# machine.

tavrix_wine_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=setup.sh
source "$tavrix_wine_root/scripts/setup.sh"

# Debian's Wine: its loaders, and their libraries and data relative to them.
tavrix_wine_system_bin=/usr/lib/wine
# Debian's /usr/bin/wineserver wrapper passes -p0 (exit with the last client).
tavrix_wine_server=/usr/lib/wine/wineserver64
tavrix_wine_packages=(wine wine64 wine32:i386 fonts-wine qemu-user xvfb xdotool xclip imagemagick
  locales fonts-horai-umefont)

tavrix_wine_install() {
  tavrix_install_missing "${tavrix_wine_packages[@]}"
}

# The folder that holds the loaders and the template for prefixes made in
# DIR ($1): TAVRIX_WINE_PREFIXES when set (so that a test's own prefix
# shares them), else DIR itself.
tavrix_wine_shared_dir() {
  local dir=${TAVRIX_WINE_PREFIXES:-$1}
  mkdir -p "$dir" && (cd "$dir" && pwd)
}

# Makes (unless it is up to date) the loaders folder $1/loaders and prints its
# lib/wine. Wine finds its libraries and data relative to the loader it was
# started as (../i386-linux-gnu/wine, ../x86_64-linux-gnu/wine,
# ../../share/wine), and starts a child of the other width through the
# loader of that name beside its own: so the loaders are real copies (Wine
# resolves its own path) beside links to Debian's libraries and data, and
# "wine" is the script that runs the 32-bit loader, wine.real, under
# qemu-i386 with "wine" as its name, so that its own 32-bit children come
# back to the script. Every 64-bit process is started through the script
# wine64-start, which runs wine64 with address randomization off.
tavrix_wine_loaders() {
  local top=$1/loaders bin sys=$tavrix_wine_system_bin
  bin="$top/lib/wine"
  if ! cmp -s "$sys/wine64" "$bin/wine64" || ! cmp -s "$sys/wine" "$bin/wine.real"; then
    rm -rf "$top"
    mkdir -p "$bin" "$top/lib/i386-linux-gnu" "$top/lib/x86_64-linux-gnu" "$top/share"
    ln -s /usr/lib/i386-linux-gnu/wine "$top/lib/i386-linux-gnu/wine"
    ln -s /usr/lib/x86_64-linux-gnu/wine "$top/lib/x86_64-linux-gnu/wine"
    ln -s /usr/share/wine "$top/share/wine"
    cp "$sys/wine" "$bin/wine.real"
    cp "$sys/wine64" "$bin/wine64"  # last: it marks the folder as complete
  fi
  # Written each time, so that a folder made before a change of it gets it
  # too. -R 0xc0000000 reserves the guest's whole 3 GiB of user address
  # space (a 32-bit Windows process' own) when qemu starts: Wine maps pages
  # at fixed addresses (the shared user data at 0x7ffe0000), which without
  # the reservation may meet the host's own mappings, and then every 32-bit
  # process fails to start ("failed to map the shared user data").
  # shellcheck disable=SC2016  # expanded when the script runs
  printf '%s\n' '#!/bin/sh' \
    '# The 32-bit Wine loader under qemu-i386, told not to exec itself again.' \
    'here=$(dirname "$0")' \
    'WINELOADERNOEXEC=1 exec qemu-i386 -R 0xc0000000 -L / -0 "$here/wine" "$here/wine.real" "$@"' \
    >"$bin/wine"
  # Debian's wine64 is linked at 0x7d000000 and has no preloader to reserve
  # Windows' fixed addresses before it starts, and Linux puts the heap of
  # such a program anywhere in the 1 GiB above it. Now and then (seen twice
  # in about 6,000 starts) the heap's first pages cover 0x7ffe0000, where
  # Wine maps the shared user data, and the process ends with status 1
  # ("failed to map the shared user data"). Without randomization the heap
  # starts right after the loader, 48 MiB below that page. The setting
  # passes to every process the 64-bit one starts.
  # shellcheck disable=SC2016  # expanded when the script runs
  printf '%s\n' '#!/bin/sh' \
    '# The 64-bit Wine loader with address randomization off.' \
    'exec setarch -R "$(dirname "$0")/wine64" "$@"' \
    >"$bin/wine64-start"
  chmod +x "$bin/wine" "$bin/wine64-start"
  echo "$bin"
}

# The environment of a Wine process in prefix $1, as NAME=VALUE words for env.
tavrix_wine_env() {
  local prefix locale locpath
  prefix=$(cd "$1" && pwd) || return 1
  locale=$(cat "$prefix/.tavrix-locale")
  locpath=$(cat "$prefix/.tavrix-locpath")
  printf '%s\n' "LOCPATH=$locpath" "WINEPREFIX=$prefix" "WINEARCH=win64" "WINEDEBUG=${TAVRIX_WINEDEBUG:--all}" \
    "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d" \
    "WINESERVER=$tavrix_wine_server" "LC_ALL=$locale" "LANG=$locale"
}

# The command that starts a 64-bit Wine process in prefix $1.
tavrix_wine_loader64() {
  echo "$(cat "$1/.tavrix-loaders")/wine64-start"
}

# Prints the folder holding the machine's compiled locale $1, compiling it into
# $2/locales when the machine lacks it (an empty line: the system's own).
tavrix_wine_locpath() {
  local locale=$1 dir=$2
  if LC_ALL=$locale locale -k LC_NUMERIC 2>&1 | grep -q 'Cannot set'; then
    "$tavrix_wine_root/tests/support/compile_locale.sh" "$dir/locales" "$locale" || return 1
    echo "$dir/locales"
  else
    echo
  fi
}

# Writes the registry settings of a prefix to the .reg file $1 (UTF-16 with a
# byte order mark, as regedit reads Unicode files). $2: dpi or empty. The
# tests and the benchmarks run on these settings alike.
tavrix_wine_settings() {
  local file=$1 dpi=$2 gothic='"Ume P Gothic"' face
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    # Japanese Windows' faces: Wine would otherwise give the monospaced Ume
    # Gothic for the proportional ones, and a dialog font without Japanese
    # glyphs for the dialog faces.
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in 'ＭＳ Ｐゴシック' 'MS PGothic' 'MS UI Gothic' 'MS Shell Dlg' 'MS Shell Dlg 2' \
      'Meiryo UI' 'Yu Gothic UI'; do
      printf '"%s"=%s\r\n' "$face" "$gothic"
    done
    printf '"ＭＳ ゴシック"="Ume Gothic"\r\n"MS Gothic"="Ume Gothic"\r\n\r\n'
    # No window manager on the test X server: Wine draws the frames itself,
    # and does not wait for one (2 seconds each time a window is hidden).
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Decorated"="N"\r\n"Managed"="N"\r\n\r\n'
    # Wine's set-up lists winemenubuilder (menu entries in the user's home)
    # to run whenever a server starts; the DLL overrides bar it, which Wine
    # then reports on its err channel. Nothing is listed to run instead.
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunServices]\r\n'
    printf '"winemenubuilder"=-\r\n\r\n'
    # Wine draws the caption buttons with the Marlett symbol font, which
    # tavrix_wine_prefix copies into the prefix's Fonts folder.
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n'
    printf '"Marlett (TrueType)"="marlett.ttf"\r\n\r\n'
    if [ -n "$dpi" ]; then
      printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n\r\n' "$dpi"
      printf '[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]\r\n'
      printf '"LogPixels"=dword:%08x\r\n\r\n' "$dpi"
    fi
  } | iconv -f UTF-8 -t UTF-16 >"$file"  # iconv's UTF-16 starts with the byte order mark
}

# Whether prefix $1 has its 32-bit half (an empty syswow64 is not enough);
# says what is wrong when not.
tavrix_wine_has_32bit() {
  [ -f "$1/drive_c/windows/syswow64/kernel32.dll" ] && return 0
  echo "The Wine prefix $1 has no 32-bit half (no drive_c/windows/syswow64/kernel32.dll):" \
    "32-bit programs cannot run in it. Is wine32:i386 installed, and does qemu-i386 run" \
    "$(cat "$1/.tavrix-loaders")/wine.real?" >&2
  return 1
}

# Runs one 64-bit Wine command in prefix $1 with a server of its own, and
# waits until the server has written the registry and gone.
tavrix_wine_once() {
  local prefix=$1
  shift
  (
    mapfile -t vars < <(tavrix_wine_env "$prefix")
    export "${vars[@]}" 2>/dev/null  # bash itself may not know the compiled locale
    "$tavrix_wine_server" -p
    "$(tavrix_wine_loader64 "$prefix")" "$@" >/dev/null 2>&1
    "$tavrix_wine_server" -k
    "$tavrix_wine_server" -w
  ) >&2
}

# Makes the template prefix $1/wine-template unless it is there: Wine's
# set-up, both halves, under C.UTF-8, with Debian's Marlett in its Fonts.
# Stops with a message when the 32-bit half is missing.
tavrix_wine_template() {
  local shared=$1 template start=$SECONDS
  template="$shared/wine-template"
  [ -f "$template/.tavrix-ready" ] && return 0
  rm -rf "$template"
  mkdir -p "$template"
  echo C.UTF-8 >"$template/.tavrix-locale"
  echo >"$template/.tavrix-locpath"
  tavrix_wine_loaders "$shared" >"$template/.tavrix-loaders" || return 1
  tavrix_wine_once "$template" wineboot --init
  tavrix_wine_has_32bit "$template" || return 1
  cp /usr/share/wine/fonts/marlett.ttf "$template/drive_c/windows/Fonts/"
  touch "$template/.tavrix-ready"
  echo "wine prefix template $template made in $((SECONDS - start)) s" >&2
}

# The way prefixes are made, written into each prefix's .tavrix-ready;
# raised whenever their settings or loaders change, so that a prefix made
# before is made again.
tavrix_wine_prefix_layout=2

# Whether the prefix $1 is complete and made the way prefixes are made now.
tavrix_wine_prefix_ready() {
  [ "$(cat "$1/.tavrix-ready" 2>/dev/null)" = "$tavrix_wine_prefix_layout" ] &&
    [ -f "$1/.tavrix-loaders" ]
}

# Creates (unless it exists) the prefix DIR/wine-LOCALE[-DPIdpi], a copy of
# the template, and prints its path. $1: folder to put it in, $2: Unix
# locale, $3: optional dpi.
tavrix_wine_prefix() {
  local dir=$1 locale=$2 dpi=${3:-} prefix locpath shared start=$SECONDS
  prefix="$dir/wine-$locale${dpi:+-${dpi}dpi}"
  if tavrix_wine_prefix_ready "$prefix"; then
    echo "$prefix"
    return 0
  fi
  shared=$(tavrix_wine_shared_dir "$dir") || return 1
  (
    # Two scripts making prefixes at once make the template once.
    exec 8>"$shared/.template-lock"
    flock 8
    tavrix_wine_template "$shared"
  ) || return 1
  if [ -d "$prefix" ]; then
    # A server still running for the old prefix would write its registry
    # back into the folder while it is removed.
    tavrix_wine_stop "$prefix"
    rm -rf "$prefix"
  fi
  mkdir -p "$dir"
  cp -a "$shared/wine-template" "$prefix"
  rm -f "$prefix/.tavrix-ready"
  prefix=$(cd "$prefix" && pwd)
  locpath=$(tavrix_wine_locpath "$locale" "$dir") || return 1
  echo "$locale" >"$prefix/.tavrix-locale"
  echo "$locpath" >"$prefix/.tavrix-locpath"
  # Brought up to date when Debian's Wine has changed since the template.
  tavrix_wine_loaders "$shared" >"$prefix/.tavrix-loaders"
  tavrix_wine_has_32bit "$prefix" || return 1
  # The first process under the prefix's locale writes its regional settings.
  tavrix_wine_apply_settings "$prefix" "$dpi"
  echo "$tavrix_wine_prefix_layout" >"$prefix/.tavrix-ready"
  echo "wine prefix $prefix ($locale${dpi:+, $dpi dpi}) made in $((SECONDS - start)) s" >&2
  echo "$prefix"
}

# Writes the settings (tavrix_wine_settings) into the registry of prefix $1,
# with the dpi $2 (or none), in a server round of its own: a server kept up
# for the prefix must be stopped first (tavrix_wine_stop_all), and the next
# one reads the new dpi when it starts.
tavrix_wine_apply_settings() {
  local prefix=$1 dpi=${2:-}
  tavrix_wine_settings "$prefix/.tavrix-settings.reg" "$dpi"
  tavrix_wine_once "$prefix" regedit /S "$(winepath_of "$prefix/.tavrix-settings.reg")"
}

# The Windows path of a Unix file (Wine maps Z: to /).
winepath_of() {
  local path=$1
  echo "Z:${path//\//\\}"
}

tavrix_wine_started=()

# Starts a persistent wineserver for each prefix and one process in it, so
# that later processes start fast. Sets tavrix_wine_stop_all as the EXIT
# trap when no EXIT trap is set yet; otherwise call it from yours.
tavrix_wine_start() {
  local prefix
  for prefix in "$@"; do
    (
      mapfile -t vars < <(tavrix_wine_env "$prefix")
      export "${vars[@]}" 2>/dev/null
      "$tavrix_wine_server" -p
      "$(tavrix_wine_loader64 "$prefix")" cmd /c exit 0
    ) || return 1
    tavrix_wine_started+=("$(cd "$prefix" && pwd)")
  done
  [ -n "$(trap -p EXIT)" ] || trap tavrix_wine_stop_all EXIT
}

# Stops the server of prefix $1, if one runs, with its processes, and waits
# until it is gone.
tavrix_wine_stop() {
  local prefix
  prefix=$(cd "$1" 2>/dev/null && pwd) || return 0
  WINEPREFIX=$prefix "$tavrix_wine_server" -k 2>/dev/null || true
  WINEPREFIX=$prefix "$tavrix_wine_server" -w 2>/dev/null || true
}

# Stops the servers started by tavrix_wine_start (and their processes), and
# waits until they are gone.
tavrix_wine_stop_all() {
  local prefix
  for prefix in "${tavrix_wine_started[@]}"; do
    tavrix_wine_stop "$prefix"
  done
  tavrix_wine_started=()
}

# Runs a 64-bit Windows program in prefix $1.
tavrix_wine64() {
  local prefix=$1 vars
  shift
  mapfile -t vars < <(tavrix_wine_env "$prefix")
  env "${vars[@]}" "$(tavrix_wine_loader64 "$prefix")" "$@"
}

# Runs a 32-bit Windows program in prefix $1, under qemu-i386 (the loaders'
# wine script).
tavrix_wine32() {
  local prefix=$1 vars
  shift
  mapfile -t vars < <(tavrix_wine_env "$prefix")
  env "${vars[@]}" "$(cat "$prefix/.tavrix-loaders")/wine" "$@"
}
