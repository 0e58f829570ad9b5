# Wine helpers for running and testing the Windows builds on this Debian
# machine. Sourced, not run:
#
#   source scripts/wine.sh
#   tavrix_wine_install                        # wine, wine32:i386, qemu-user, Xvfb...
#   prefix=$(tavrix_wine_prefix DIR de_DE.UTF-8 [DPI])  # a prefix of its own per locale
#   tavrix_wine_start "$prefix" ...            # one wineserver per prefix, kept up;
#                                              # stopped by tavrix_wine_stop_all (set as
#                                              # the EXIT trap unless one is set already)
#   tavrix_wine64 "$prefix" prog.exe ARGS...   # a 64-bit program (about 0.1 s a start)
#   tavrix_wine32 "$prefix" prog.exe ARGS...   # a 32-bit one, under qemu-i386 (about a
#                                              # minute a start: this kernel runs no
#                                              # 32-bit x86 code)
#
# A prefix belongs to one Unix locale: Wine keeps the user's regional
# settings (the decimal separator) in the prefix's registry and rewrites them
# when a process starts under another locale. C.UTF-8 gives "." and
# de_DE.UTF-8 gives ","; a locale the machine lacks is compiled with
# localedef into DIR/locales and found through LOCPATH. Every Wine process
# started through these functions gets the prefix's locale, WINEDEBUG=-all,
# and no Mono, Gecko or menu entries in the user's home.
#
# Costs measured on a shared 2-core machine: creating a prefix 10-14 s (and
# about 1.3 GB); a 64-bit process with the prefix's server kept up 0.02-0.1 s
# (without a server kept up, each process of an idle prefix waits for a new
# one to start, and under Debian's wineserver wrapper every process does);
# a 32-bit process under qemu-i386 about 50 s, up to two minutes on a busy
# machine.

tavrix_wine_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=setup.sh
source "$tavrix_wine_root/scripts/setup.sh"

tavrix_wine_loader64=/usr/lib/wine/wine64
tavrix_wine_loader32=/usr/lib/wine/wine
# Debian's /usr/bin/wineserver wrapper passes -p0 (exit with the last client).
tavrix_wine_server=/usr/lib/wine/wineserver64
tavrix_wine_packages=(wine wine64 wine32:i386 fonts-wine qemu-user xvfb xdotool xclip imagemagick
  locales fonts-horai-umefont)

tavrix_wine_install() {
  tavrix_install_missing "${tavrix_wine_packages[@]}"
}

# The environment of a Wine process in prefix $1, as NAME=VALUE words for env.
tavrix_wine_env() {
  local prefix locale locpath
  prefix=$(cd "$1" && pwd) || return 1
  locale=$(cat "$prefix/.tavrix-locale")
  locpath=$(cat "$prefix/.tavrix-locpath")
  printf '%s\n' "LOCPATH=$locpath" "WINEPREFIX=$prefix" "WINEARCH=win64" "WINEDEBUG=-all" \
    "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d" \
    "WINESERVER=$tavrix_wine_server" "LC_ALL=$locale" "LANG=$locale"
}

# Prints the folder holding the machine's compiled locale $1, compiling it into
# $2/locales when the machine lacks it (an empty line: the system's own).
tavrix_wine_locpath() {
  local locale=$1 dir=$2
  if LC_ALL=$locale locale -k LC_NUMERIC 2>&1 | grep -q 'Cannot set'; then
    mkdir -p "$dir/locales"
    if [ ! -f "$dir/locales/$locale/LC_NUMERIC" ]; then
      localedef -i "${locale%%.*}" -f UTF-8 "$dir/locales/$locale" >/dev/null 2>&1 || true
      [ -f "$dir/locales/$locale/LC_NUMERIC" ] ||
        { echo "localedef could not compile $locale" >&2; return 1; }
    fi
    echo "$dir/locales"
  else
    echo
  fi
}

# Writes the registry settings of a test prefix to the .reg file $1 (UTF-16
# with a byte order mark, as regedit reads Unicode files). $2: dpi or empty.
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
    # No window manager on the test X server: Wine draws the frames itself.
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Decorated"="N"\r\n\r\n'
    # The 32-bit registry view of a prefix made by the 64-bit wineboot lacks
    # the program folders; 32-bit installers then pick "Program Files".
    printf '[HKEY_LOCAL_MACHINE\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion]\r\n'
    printf '"ProgramFilesDir"="C:\\\\Program Files (x86)"\r\n'
    printf '"CommonFilesDir"="C:\\\\Program Files (x86)\\\\Common Files"\r\n\r\n'
    if [ -n "$dpi" ]; then
      printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n\r\n' "$dpi"
      printf '[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]\r\n'
      printf '"LogPixels"=dword:%08x\r\n\r\n' "$dpi"
    fi
  } | iconv -f UTF-8 -t UTF-16 >"$file"  # iconv's UTF-16 starts with the byte order mark
}

# Creates (unless it exists) the prefix DIR/wine-LOCALE[-DPIdpi] and prints
# its path. $1: folder to put it in, $2: Unix locale, $3: optional dpi.
tavrix_wine_prefix() {
  local dir=$1 locale=$2 dpi=${3:-} prefix locpath start=$SECONDS
  prefix="$dir/wine-$locale${dpi:+-${dpi}dpi}"
  if [ -f "$prefix/.tavrix-ready" ]; then
    echo "$prefix"
    return 0
  fi
  rm -rf "$prefix"
  mkdir -p "$prefix"
  prefix=$(cd "$prefix" && pwd)
  locpath=$(tavrix_wine_locpath "$locale" "$dir") || return 1
  echo "$locale" >"$prefix/.tavrix-locale"
  echo "$locpath" >"$prefix/.tavrix-locpath"
  tavrix_wine_settings "$prefix/.tavrix-settings.reg" "$dpi"
  (
    mapfile -t vars < <(tavrix_wine_env "$prefix")
    export "${vars[@]}" 2>/dev/null  # bash itself may not know the compiled locale
    "$tavrix_wine_server" -p
    "$tavrix_wine_loader64" wineboot --init >/dev/null 2>&1
    "$tavrix_wine_loader64" regedit /S "$(winepath_of "$prefix/.tavrix-settings.reg")" \
      >/dev/null 2>&1
    "$tavrix_wine_server" -k
    "$tavrix_wine_server" -w
  ) >&2
  if [ ! -f "$prefix/system.reg" ]; then
    echo "wineboot could not create $prefix" >&2
    return 1
  fi
  touch "$prefix/.tavrix-ready"
  echo "wine prefix $prefix ($locale${dpi:+, $dpi dpi}) made in $((SECONDS - start)) s" >&2
  echo "$prefix"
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
      "$tavrix_wine_loader64" cmd /c exit 0
    ) || return 1
    tavrix_wine_started+=("$(cd "$prefix" && pwd)")
  done
  [ -n "$(trap -p EXIT)" ] || trap tavrix_wine_stop_all EXIT
}

# Stops the servers started by tavrix_wine_start (and their processes).
tavrix_wine_stop_all() {
  local prefix
  for prefix in "${tavrix_wine_started[@]}"; do
    WINEPREFIX=$prefix "$tavrix_wine_server" -k 2>/dev/null || true
  done
  tavrix_wine_started=()
}

# Runs a 64-bit Windows program in prefix $1.
tavrix_wine64() {
  local prefix=$1 vars
  shift
  mapfile -t vars < <(tavrix_wine_env "$prefix")
  env "${vars[@]}" "$tavrix_wine_loader64" "$@"
}

# Runs a 32-bit Windows program in prefix $1: Wine's 32-bit loader under
# qemu-i386, told not to exec itself again (qemu would lose it).
tavrix_wine32() {
  local prefix=$1 vars
  shift
  mapfile -t vars < <(tavrix_wine_env "$prefix")
  env "${vars[@]}" WINELOADERNOEXEC=1 qemu-i386 -L / "$tavrix_wine_loader32" "$@"
}
