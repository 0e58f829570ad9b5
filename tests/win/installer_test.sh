#!/usr/bin/env bash
# Installs, runs, upgrades and uninstalls the Windows installers under Wine,
# silently, as a user or a deployment tool would, and checks the files,
# the shortcut and the Apps and Features entry each step leaves.
#
#   TAVRIX_WIN64_BUILD=build-win64 TAVRIX_WIN32_BUILD=build-win32 installer_test.sh
#
# It first brings each build's packaging/tavrix-VERSION-setup-ARCH.exe up
# to date. The x64 installer goes through every path: current user and all
# users, the installed programs run, an upgrade from an older version and
# one over itself, a running program that blocks the installer and the
# uninstaller, and uninstalls that leave no file and no registry key; and
# what it refuses: an older version over a newer one, a second install of
# the other kind (per-user beside all-users), a folder without rights (not
# taken for a running program); the unelevated uninstall of an all-users
# install restarts the installed uninstaller. The x86 installer runs under
# qemu-i386 at about a minute a process, so it does one all-users install
# and one uninstall, beside the x64 steps. A fresh prefix in
# BUILD/installer-test each time, removed when the test passes.
# The window program runs on Wine's null display driver: no X server.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/wine.sh source-path=SCRIPTDIR/../..
source "$root/scripts/wine.sh"
# shellcheck source=tests/support/checks.sh
source "$root/tests/support/checks.sh"

build64=$(cd "${TAVRIX_WIN64_BUILD:?set TAVRIX_WIN64_BUILD to the x64 build folder}" && pwd)
build32=${TAVRIX_WIN32_BUILD:+$(cd "$TAVRIX_WIN32_BUILD" && pwd)}
version=$(sed -n 's/^project(Tavrix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
setup64="$build64/packaging/tavrix-$version-setup-x64.exe"
setup32=${build32:+$build32/packaging/tavrix-$version-setup-x86.exe}
work="$build64/installer-test"
probe="$build64/tests/win/window_probe.exe"
step_start=$SECONDS

step_done() {
  echo "installer test: $1 took $((SECONDS - step_start)) s"
  step_start=$SECONDS
}

# The installers are part of each build once makensis is there; a build
# configured before it was installed learns of it when configured again.
tavrix_install_missing nsis python3
for build in "$build64" ${build32:+"$build32"}; do
  if ! cmake "$build" >/dev/null || ! cmake --build "$build" --target windows_packages >/dev/null; then
    echo "FAIL could not build the installer in $build"
    exit 1
  fi
done
for f in "$setup64" ${setup32:+"$setup32"}; do
  [ -f "$f" ] || { echo "FAIL no installer $f"; exit 1; }
done
step_done "the installers"

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
# A file made read-only by a row gets its rights back whatever happens.
read_only=
release_read_only() {
  [ -z "$read_only" ] || chmod u+w "$read_only"
  read_only=
}
trap 'release_read_only; tavrix_wine_stop_all' EXIT
prefix=$(tavrix_wine_prefix "$work" C.UTF-8) || { echo "FAIL no Wine prefix"; exit 1; }
tavrix_wine_start "$prefix"
tavrix_wine64 "$prefix" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
c="$prefix/drive_c"
user_programs="$c/users/$(id -un)/AppData/Local/Programs"
user_menu="$c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
common_menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall'
step_done "the prefix"

# The values of a registry key, one "name=value" line each, sorted; nothing
# when the key is missing. $1: HKCU or HKLM, $2: key, $3: 64 or 32 (view).
reg_values() {
  tavrix_wine64 "$prefix" reg query "$1\\$2" "/reg:$3" 2>/dev/null | tr -d '\r' |
    sed -n 's/^    \([^ ].*[^ ]\)    REG_[A-Z_]*    \(.*\)$/\1=\2/p' | sort
}

# The entry in Apps and Features for an install in Windows folder $1: every
# value but the size, which must be the folder's size in KB.
check_entry() {  # name, hive, key, view, windows folder, unix folder, arch
  local name=$1 hive=$2 key=$3 view=$4 win=$5 dir=$6 arch=$7 values size kb
  values=$(reg_values "$hive" "$key" "$view")
  check "$name: entry" "DisplayIcon=$win\\tavrix.exe,0
DisplayName=Tavrix ($arch)
DisplayVersion=$version
InstallLocation=$win
NoModify=0x1
NoRepair=0x1
Publisher=Tavrix
QuietUninstallString=\"$win\\uninstall.exe\" /S
UninstallString=\"$win\\uninstall.exe\"" "$(grep -v '^EstimatedSize=' <<<"$values")"
  size=$(sed -n 's/^EstimatedSize=//p' <<<"$values")
  kb=$(($(cat "$dir"/* | wc -c) / 1024))
  if [ -z "$size" ] || [ $((size - kb)) -lt -1 ] || [ $((size - kb)) -gt 1 ]; then
    fail "$name: EstimatedSize [$size] for a folder of $kb KB"
  fi
}

# The files of an install: the two programs (the build's own), the licence,
# the read-me and the uninstaller.
check_files() {  # name, unix folder, build folder
  check "$1: files" "LICENSE.txt README.txt tavrix-batch.exe tavrix.exe uninstall.exe" \
    "$(find "$2" -mindepth 1 -maxdepth 1 -printf '%f\n' 2>/dev/null | sort | tr '\n' ' ' | sed 's/ $//')"
  cmp -s "$2/tavrix-batch.exe" "$3/batch/tavrix-batch.exe" || fail "$1: tavrix-batch.exe differs"
  cmp -s "$2/tavrix.exe" "$3/win/tavrix.exe" || fail "$1: tavrix.exe differs"
}

# Waits until the uninstaller, which runs from a copy in the temporary
# folder (or restarted elevated) after its first process has returned, has
# removed $1.
wait_removed() {
  local _
  for _ in $(seq 300); do
    [ -e "$1" ] || return 0
    sleep 0.1
  done
  fail "$1 still there 30 s after the uninstaller"
}

# --- x86, under qemu-i386, alongside the x64 steps -----------------------
if [ -n "$setup32" ]; then
  (
    dir32="$c/Program Files (x86)/Tavrix"
    win32='C:\Program Files (x86)\Tavrix'
    start=$SECONDS
    tavrix_wine32 "$prefix" "$setup32" /S /AllUsers
    check "x86 install status" 0 $?
    check_files "x86 all users" "$dir32" "$build32"
    [ -f "$common_menu/Tavrix (x86).lnk" ] || fail "x86: no Start menu shortcut"
    check_entry "x86 all users" HKLM "$uninstall_key\\Tavrix_x86" 32 "$win32" "$dir32" x86
    check "x86 entry outside the 32-bit view" "" "$(reg_values HKLM "$uninstall_key\\Tavrix_x86" 64)"
    echo "installer test: x86 install took $((SECONDS - start)) s"
    # One process: _?= makes the uninstaller run where it is instead of
    # starting its copy in the temporary folder (a second minute); it then
    # cannot remove itself, which the x64 uninstalls show it does. _?= takes
    # no quotes, and Wine quotes an argument with spaces: the folder's short
    # name has none.
    start=$SECONDS
    printf '@for %%%%I in ("%s") do @echo %%%%~sI\r\n' "$win32" >"$work/short-name.cmd"
    short32=$(tavrix_wine64 "$prefix" cmd /c "$(winepath_of "$work/short-name.cmd")" | tr -d '\r')
    tavrix_wine32 "$prefix" "$dir32/uninstall.exe" /S "_?=$short32"
    check "x86 uninstall status" 0 $?
    check "x86 after uninstall" "uninstall.exe" "$(ls "$dir32")"
    [ -e "$common_menu/Tavrix (x86).lnk" ] && fail "x86: shortcut left"
    check "x86 entry after uninstall" "" "$(reg_values HKLM "$uninstall_key\\Tavrix_x86" 32)"
    rm -rf "$dir32"
    echo "installer test: x86 uninstall took $((SECONDS - start)) s"
    exit "$failures"
  ) >"$work/x86.log" 2>&1 &
  x86_job=$!
fi

# --- x64 for the current user: an older version, then this one over it ----
older="$work/older"
mkdir -p "$older"
bash "$root/packaging/windows/make_packages.sh" 0.9.0 x64 "$older" \
  "$build64/win/tavrix.exe" "$build64/batch/tavrix-batch.exe" >/dev/null ||
  fail "could not build the older installer"
# Into a folder of the user's choice: the upgrade must find it again.
custom="$c/Tools/Tavrix"
tavrix_wine64 "$prefix" "$older/tavrix-0.9.0-setup-x64.exe" /S /CurrentUser '/D=C:\Tools\Tavrix'
check "older install status" 0 $?
check "older version" "DisplayVersion=0.9.0" \
  "$(reg_values HKCU "$uninstall_key\\Tavrix_x64" 64 | grep DisplayVersion)"
tavrix_wine64 "$prefix" "$setup64" /S
check "upgrade status" 0 $?
check_files "upgrade" "$custom" "$build64"
check_entry "upgrade" HKCU "$uninstall_key\\Tavrix_x64" 64 'C:\Tools\Tavrix' "$custom" x64
[ -e "$user_programs/Tavrix" ] && fail "upgrade: installed into the default folder as well"
tavrix_wine64 "$prefix" "$setup64" /S /CurrentUser
check "reinstall status" 0 $?
check_files "reinstall" "$custom" "$build64"
check_entry "reinstall" HKCU "$uninstall_key\\Tavrix_x64" 64 'C:\Tools\Tavrix' "$custom" x64
[ -f "$user_menu/Tavrix.lnk" ] || fail "current user: no Start menu shortcut"
check "current user: no machine-wide entry" "" "$(reg_values HKLM "$uninstall_key\\Tavrix_x64" 64)"

# An older version over a newer one: a silent run refuses with status 2 and
# changes nothing. The versions compare as numbers (0.10.0 is newer than
# 0.9.0); the installed version is set in the entry for the second row.
for installed in "$version" 0.10.0; do
  tavrix_wine64 "$prefix" reg add "HKCU\\$uninstall_key\\Tavrix_x64" /v DisplayVersion \
    /d "$installed" /f /reg:64 >/dev/null
  tavrix_wine64 "$prefix" "$older/tavrix-0.9.0-setup-x64.exe" /S
  check "0.9.0 over $installed: status" 2 $?
  check "0.9.0 over $installed: entry" "DisplayVersion=$installed" \
    "$(reg_values HKCU "$uninstall_key\\Tavrix_x64" 64 | grep DisplayVersion)"
done
tavrix_wine64 "$prefix" reg add "HKCU\\$uninstall_key\\Tavrix_x64" /v DisplayVersion \
  /d "$version" /f /reg:64 >/dev/null
check_files "older version refused" "$custom" "$build64"

# An install for all users beside this one for the current user: refused
# with status 1638 (which Wine hands to Unix in its low 8 bits), no second
# entry, shortcut or folder.
tavrix_wine64 "$prefix" "$setup64" /S /AllUsers
check "all users beside the current user's: status" $((1638 % 256)) $?
check "all users beside the current user's: entry" "" "$(reg_values HKLM "$uninstall_key\\Tavrix_x64" 64)"
[ -e "$common_menu/Tavrix.lnk" ] && fail "all users beside the current user's: shortcut made"
[ -e "$c/Program Files/Tavrix" ] && fail "all users beside the current user's: folder made"
check_entry "all users beside the current user's" HKCU "$uninstall_key\\Tavrix_x64" 64 \
  'C:\Tools\Tavrix' "$custom" x64
step_done "x64 install, upgrade, reinstall and refusals for the current user"

# --- The installed programs run -------------------------------------------
report=$(printf '0\n1\n2\n3\n4\n-1\n' | tavrix_wine64 "$prefix" "$custom/tavrix-batch.exe")
check "installed tavrix-batch status" 0 $?
check "installed tavrix-batch report" "
入力データ...
          1
          2
          3
          4

データ　ノ　カズ　= 4

ヘイキン = 2.5      ヒョウジュンヘンサ = 1.11803398874989" "$report"

# A running program blocks the uninstaller and the installer, which end
# with status 2 and change nothing; a silent run asks nothing. The batch
# driver waits for its input meanwhile, once its first prompt shows that
# it runs.
mkfifo "$work/input"
tavrix_wine64 "$prefix" "$custom/tavrix-batch.exe" --prompts <"$work/input" >"$work/held.txt" \
  2>"$work/held-prompts.txt" &
running=$!
exec 8>"$work/input"
for _ in $(seq 300); do
  [ -s "$work/held-prompts.txt" ] && break
  sleep 0.1
done
[ -s "$work/held-prompts.txt" ] || fail "the held program did not start in 30 s"
tavrix_wine64 "$prefix" "$custom/uninstall.exe" /S "_?=C:\\Tools\\Tavrix"
check "uninstall while running: status" 2 $?
tavrix_wine64 "$prefix" "$setup64" /S
check "install while running: status" 2 $?
check_files "while running" "$custom" "$build64"
printf '0\n5\n-1\n' >&8
exec 8>&-
wait "$running"
check "held program's status" 0 $?

# The installed window program starts: its main window shows, it blocks
# the uninstaller as well, and a close request ends it with status 0.
tavrix_wine64 "$prefix" "$custom/tavrix.exe" &
running=$!
tavrix_wine64 "$prefix" "$probe" wait TForm1 Form1 >/dev/null
check "installed tavrix.exe shows its window" 0 $?
tavrix_wine64 "$prefix" "$custom/uninstall.exe" /S "_?=C:\\Tools\\Tavrix"
check "uninstall while the window program runs: status" 2 $?
tavrix_wine64 "$prefix" "$probe" close >/dev/null
for _ in $(seq 200); do  # a program that does not close is ended after 20 s
  kill -0 "$running" 2>/dev/null || break
  sleep 0.1
done
kill "$running" 2>/dev/null && fail "installed tavrix.exe did not end on a close request"
wait "$running"
check "installed tavrix.exe status after close" 0 $?
check_files "window program closed" "$custom" "$build64"
step_done "the installed programs run, a running one blocks"

# A program the user has no rights to change is not a running program: the
# installer and the uninstaller say so at once and end with status 5
# (access denied), changing nothing, where a running one gives 2. The file
# is made read-only for everyone. The prefix's server opens the files for
# every Wine process, and root writes any file while it holds
# CAP_DAC_OVERRIDE: so for these rows the server runs without it (setpriv
# takes it from its bounding set), as a user would who may not write there.
# Whether that holds is tried first on a file of its own.
tavrix_wine_stop_all
if [ "$(id -u)" = 0 ]; then
  mapfile -t vars < <(tavrix_wine_env "$prefix")
  env "${vars[@]}" setpriv --bounding-set=-dac_override "$tavrix_wine_server" -p ||
    fail "setpriv could not start the server without CAP_DAC_OVERRIDE"
fi
tavrix_wine_start "$prefix"
echo before >"$work/read-only.txt"
chmod a-w "$work/read-only.txt"
tavrix_wine64 "$prefix" cmd /c "echo after>>$(winepath_of "$work/read-only.txt")" >/dev/null 2>&1
if [ "$(cat "$work/read-only.txt")" != before ]; then
  fail "a Wine process wrote a read-only file: the rows without rights cannot run here (is setpriv" \
    "there, and may this user take CAP_DAC_OVERRIDE from a process' bounding set?)"
else
  for file in tavrix.exe tavrix-batch.exe; do
    chmod a-w "$custom/$file"
    read_only="$custom/$file"
    tavrix_wine64 "$prefix" "$setup64" /S
    check "install with $file without rights: status" 5 $?
    tavrix_wine64 "$prefix" "$custom/uninstall.exe" /S "_?=C:\\Tools\\Tavrix"
    check "uninstall with $file without rights: status" 5 $?
    release_read_only
    check_files "$file without rights" "$custom" "$build64"
  done
fi
tavrix_wine_stop_all
tavrix_wine_start "$prefix"
step_done "a folder without rights"

# --- x64 uninstall for the current user ------------------------------------
# Run as deployment tools do: the quoted program, then its arguments.
quiet=$(reg_values HKCU "$uninstall_key\\Tavrix_x64" 64 | sed -n 's/^QuietUninstallString=//p')
quiet_program=${quiet#\"}
quiet_program=${quiet_program%%\"*}
read -ra quiet_arguments <<<"${quiet##*\"}"
tavrix_wine64 "$prefix" "$quiet_program" "${quiet_arguments[@]}"
check "uninstall status" 0 $?
wait_removed "$custom"
[ -e "$user_menu/Tavrix.lnk" ] && fail "uninstall: shortcut left"
check "uninstall: entry left" "" "$(reg_values HKCU "$uninstall_key\\Tavrix_x64" 64)"
step_done "x64 uninstall for the current user"

# --- x64 for all users ---------------------------------------------------
dir64="$c/Program Files/Tavrix"
tavrix_wine64 "$prefix" "$setup64" /S /AllUsers
check "all users install status" 0 $?
check_files "all users" "$dir64" "$build64"
check_entry "all users" HKLM "$uninstall_key\\Tavrix_x64" 64 'C:\Program Files\Tavrix' "$dir64" x64
check "all users: entry outside the 64-bit view" "" "$(reg_values HKLM "$uninstall_key\\Tavrix_x64" 32)"
check "all users: no per-user entry" "" "$(reg_values HKCU "$uninstall_key\\Tavrix_x64" 64)"
[ -f "$common_menu/Tavrix.lnk" ] || fail "all users: no Start menu shortcut"
tavrix_wine64 "$prefix" "$dir64/uninstall.exe" /S
check "all users uninstall status" 0 $?
wait_removed "$dir64"
[ -e "$common_menu/Tavrix.lnk" ] && fail "all users: shortcut left"
check "all users: entry left" "" "$(reg_values HKLM "$uninstall_key\\Tavrix_x64" 64)"
step_done "x64 install and uninstall for all users"

# --- The finish page's "Run Tavrix" after an all-users install -------------
# Through the wizard's pages, as a person clicks them. The installer runs
# elevated then, and the program must not: it must be started by Explorer,
# which hands it to the user's own shell. Wine cannot show elevation, so
# the row checks the command line that started tavrix.exe, from Wine's
# trace of the processes each process creates.
started_tavrix_with() {  # trace file; prints the command line of tavrix.exe's creator
  awk '
    function command(line) {
      sub(/.* cmdline L"/, "", line)
      sub(/"$/, "", line)
      gsub(/\\\\/, "\001", line)
      gsub(/\\"/, "\"", line)
      gsub(/\001/, "\\", line)
      return line
    }
    /:trace:process:CreateProcessInternalW app .* cmdline / {
      thread = substr($0, 1, index($0, ":") - 1)
      last[thread] = command($0)
      if (last[thread] ~ /tavrix\.exe"?$/ && last[thread] !~ /explorer\.exe/) print started[thread]
    }
    /:trace:process:CreateProcessInternalW started process pid / {
      started[$NF] = last[substr($0, 1, index($0, ":") - 1)]
    }' "$1"
}
mapfile -t wine_vars < <(tavrix_wine_env "$prefix")
env "${wine_vars[@]}" WINEDEBUG=+process "$(tavrix_wine_loader64 "$prefix")" "$setup64" /AllUsers \
  2>"$work/finish-trace.log" &
wizard=$!
for button in 'I &Agree' '&Install' '&Next >' '&Finish'; do
  tavrix_wine64 "$prefix" "$probe" click 'Tavrix Setup ' "$button" ||
    { fail "wizard: no button $button"; break; }
done
wait "$wizard"
check "wizard for all users: status" 0 $?
check_entry "wizard for all users" HKLM "$uninstall_key\\Tavrix_x64" 64 'C:\Program Files\Tavrix' "$dir64" x64
tavrix_wine64 "$prefix" "$probe" wait TForm1 Form1 >/dev/null
check "finish page: tavrix.exe shows its window" 0 $?
tavrix_wine64 "$prefix" "$probe" close >/dev/null
check "finish page: tavrix.exe started by" '"C:\windows\explorer.exe" "C:\Program Files\Tavrix\tavrix.exe"' \
  "$(started_tavrix_with "$work/finish-trace.log")"
tavrix_wine64 "$prefix" "$probe" gone TForm1 Form1 >/dev/null
tavrix_wine64 "$prefix" "$dir64/uninstall.exe" /S
check "wizard for all users: uninstall status" 0 $?
wait_removed "$dir64"
step_done "x64 wizard for all users and its finish page"

# --- Refusals beside an all-users install, its unelevated uninstall ---------
# This installer's uninstaller takes its copy in the temporary folder for an
# unelevated one (Wine makes every user an administrator), as Settings
# starts it. The copy must restart the installed uninstaller elevated, in
# place and on the all-users install: the all-users files, entry and
# shortcut go, and a per-user entry and shortcut of the same name, which an
# uninstaller taking the wrong install would remove, stay. Run in place,
# the uninstaller cannot remove its own file, and leaves nothing else.
TAVRIX_NSIS_DEFINES=UNINSTALL_COPY_NOT_ADMIN bash "$root/packaging/windows/make_packages.sh" \
  "$version" x64 "$work/not-admin" "$build64/win/tavrix.exe" "$build64/batch/tavrix-batch.exe" \
  >/dev/null || fail "could not build the installer with an unelevated uninstaller"
tavrix_wine64 "$prefix" "$work/not-admin/tavrix-$version-setup-x64.exe" /S /AllUsers
check "all users, unelevated uninstaller: install status" 0 $?
tavrix_wine64 "$prefix" "$setup64" /S /CurrentUser
check "current user beside all users: status" $((1638 % 256)) $?
check "current user beside all users: entry" "" "$(reg_values HKCU "$uninstall_key\\Tavrix_x64" 64)"
[ -e "$user_menu/Tavrix.lnk" ] && fail "current user beside all users: shortcut made"
[ -e "$user_programs/Tavrix" ] && fail "current user beside all users: folder made"
tavrix_wine64 "$prefix" reg add "HKCU\\$uninstall_key\\Tavrix_x64" /v DisplayName /d "Tavrix (x64)" \
  /f /reg:64 >/dev/null
cp "$common_menu/Tavrix.lnk" "$user_menu/Tavrix.lnk"
tavrix_wine64 "$prefix" "$dir64/uninstall.exe" /S
check "unelevated all users uninstall status" 0 $?
wait_removed "$dir64/tavrix.exe"
check "unelevated all users uninstall: left" "uninstall.exe" "$(ls "$dir64")"
check "unelevated all users uninstall: entry left" "" \
  "$(reg_values HKLM "$uninstall_key\\Tavrix_x64" 64)"
[ -e "$common_menu/Tavrix.lnk" ] && fail "unelevated all users uninstall: shortcut left"
check "unelevated all users uninstall: per-user entry" "DisplayName=Tavrix (x64)" \
  "$(reg_values HKCU "$uninstall_key\\Tavrix_x64" 64)"
[ -f "$user_menu/Tavrix.lnk" ] || fail "unelevated all users uninstall: per-user shortcut removed"
tavrix_wine64 "$prefix" reg delete "HKCU\\$uninstall_key\\Tavrix_x64" /f /reg:64 >/dev/null
rm -rf "$dir64" "$user_menu/Tavrix.lnk"
step_done "x64 refusals beside an all-users install, its unelevated uninstall"

if [ -n "${x86_job:-}" ]; then
  wait "$x86_job"
  x86_failures=$?
  cat "$work/x86.log"
  failures=$((failures + x86_failures))
  step_done "waiting for x86"
fi

# Nothing of Tavrix left anywhere in the prefix: no file (the uninstaller's
# copy in the temporary folder has another name) and, once the server has
# written the registry out, no key or value.
tavrix_wine_stop_all
left=$(cd "$c" && find . -iname '*tavrix*')
check "files left" "" "$left"
check "registry left" "" "$(grep -il tavrix "$prefix"/*.reg)"

# The prefix (over a gigabyte) is kept only when something failed.
[ "$failures" -ne 0 ] || rm -rf "$work"
finish "installer test"
