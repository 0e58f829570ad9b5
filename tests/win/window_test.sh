#!/bin/bash
# The Windows window program (x86-64) under Wine, on an X server of its own,
# driven by the keyboard only. The log is read back through the clipboard
# and compared byte for byte with the Linux batch driver's report for the
# same answers; error boxes are found by their title and read through the
# window API (window_probe.exe).
#
#   tests/win/window_test.sh WINDOWS_BUILD_DIR [I686_BUILD_DIR]
#
# TAVRIX_BATCH names the Linux tavrix-batch (default build/batch/tavrix-batch).
# The program runs in a Wine prefix of the test's own, made in
# WINDOWS_BUILD_DIR/window-test by scripts/wine.sh as every test prefix is,
# on an X server of its own (tests/support/xvfb.sh). Screenshots of the
# main window, a prompt and an error box go to WINDOWS_BUILD_DIR/screenshots.
# Every wait polls with a timeout; no step sleeps for a fixed time.
#
# Wine runs a virtual desktop there: one X window holds every Windows window,
# and Wine alone decides which of them is active. Without it, a Wine window
# that loses the X focus for a moment (there is no window manager to give it
# back) makes Wine hand the foreground to the desktop, and the program's
# keys go nowhere: the focus rows would fail now and then for a fault that
# is not the program's.
#
# With I686_BUILD_DIR, the 32-bit tavrix.exe built there then runs too, under
# qemu-i386 as every 32-bit Wine process here, in one start (about a minute
# of it the start itself): a whole run, a cancel, an error box, 300 values
# and Close, with the x86-64 build's probe.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=scripts/wine.sh
source "$root/scripts/wine.sh"
# shellcheck source=tests/support/xvfb.sh
source "$root/tests/support/xvfb.sh"
# shellcheck source=tests/support/checks.sh
source "$root/tests/support/checks.sh"
build=$(cd "${1:?usage: window_test.sh WINDOWS_BUILD_DIR [I686_BUILD_DIR]}" && pwd)
build32=${2:+$(cd "$2" && pwd)}
batch=${TAVRIX_BATCH:-$root/build/batch/tavrix-batch}
program=$build/win/tavrix.exe
inspected=$build/tests/win/inspected_program.exe
probe_exe=$build/tests/win/window_probe.exe
startup_failure=$build/tests/win/startup_failure.exe
work=$build/window-test
shots=$build/screenshots

for tool in Xvfb xdotool xclip import; do
  command -v "$tool" > /dev/null || { echo "window_test: $tool is missing" >&2; exit 1; }
done
[[ -x $batch ]] || { echo "window_test: no batch driver at $batch" >&2; exit 1; }
[[ -z $build32 || -f $build32/win/tavrix.exe ]] ||
  { echo "window_test: no tavrix.exe in $build32/win" >&2; exit 1; }
export LC_ALL=C.UTF-8

pass() { echo "ok: $*"; }

cleanup() {
  [[ -n ${program_pid:-} ]] && kill "$program_pid" 2> /dev/null || true
  tavrix_wine_stop_all
  tavrix_xvfb_stop
}
trap cleanup EXIT

# Polls a command until it succeeds, for at most $1 seconds.
poll() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# A probe that fails says which one, so that no row ends the test unnamed.
probe() {
  local status=0
  "$wine" "$probe_exe" "$@" | tr -d '\r' || status=$?
  ((status == 0)) || echo "window_test: window_probe $* ended with status $status" >&2
  return "$status"
}

# --- The X server and the Wine prefix ---------------------------------------

rm -rf "$work"
mkdir -p "$work" "$shots"
tavrix_xvfb_start "$work" || { echo "window_test: no X server" >&2; exit 1; }

# The tests' prefix settings (scripts/wine.sh): the Windows face names map to
# Ume P Gothic (Wine's own choice for them has no proportional Japanese
# glyphs); Marlett for the caption buttons; no window manager, so Wine draws
# the window frames itself and does not wait for one; and the dpi. Every
# Wine process of the test runs in this prefix, its server kept up, on a
# virtual desktop as large as the X screen, at its top left corner: the
# windows keep the screen coordinates they would have without it, and the
# desktop named "Default" has no taskbar, so the work area is the screen.
started=$SECONDS
prefix=$(tavrix_wine_prefix "$work" C.UTF-8 96)
tavrix_wine_once "$prefix" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
tavrix_wine_once "$prefix" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f
tavrix_wine_start "$prefix"
mapfile -t wine_environment < <(tavrix_wine_env "$prefix")
export "${wine_environment[@]}"
wine=$(tavrix_wine_loader64 "$prefix")
echo "prefix ready in $((SECONDS - started)) s"

# The dpi is read when the window system starts, so each dpi gets a fresh
# server for the same prefix.
set_dpi() {
  tavrix_wine_stop_all
  tavrix_wine_apply_settings "$prefix" "$1"
  tavrix_wine_start "$prefix"
}

# --- Driving the program ----------------------------------------------------

# Starts a program ($1, else tavrix.exe) with the loader $2 (else the 64-bit
# one) and waits until its main window shows, for at most $3 seconds (else
# 20). The program makes its main window active itself.
start() {
  local exe=${1:-$program} loader=${2:-$wine} seconds=${3:-20}
  "$loader" "$exe" > "$work/program.log" 2>&1 &
  program_pid=$!
  poll "$seconds" probe wait TForm1 Form1 2> /dev/null ||
    { echo "window_test: the main window of $exe did not appear in $seconds s" >&2; return 1; }
}

# Waits for the started program to end and sets `ended` to its exit status
# ("timeout" when it does not end within $1 seconds, else 20).
wait_ended() {
  ended=0
  poll "${1:-20}" bash -c "! kill -0 $program_pid 2> /dev/null" || {
    ended=timeout
    return
  }
  wait "$program_pid" || ended=$?
  program_pid=
}

# The key names that type a text.
keys_of() {
  local text=$1 i c
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case $c in
      [0-9a-zA-Z]) echo "$c" ;;
      .) echo period ;;
      -) echo minus ;;
      +) echo plus ;;
      ' ') echo space ;;
      ,) echo comma ;;
      *)
        echo "window_test: no key for '$c'" >&2
        return 1
        ;;
    esac
  done
}

# Presses Enter on the focused GO button, then types each answer into its
# prompt once the prompt is ready (keys typed ahead would reach whichever
# prompt has the focus when Wine reads them) and confirms it with Enter.
run_with_answers() {
  await_go
  xdotool key Return
  (($# > 0)) || return 0
  local answer keys follower_pid status=0
  coproc follower { "$wine" "$probe_exe" follow $#; }
  # shellcheck disable=SC2154  # set by coproc
  follower_pid=$follower_PID
  for answer in "$@"; do
    if ! read -r -t 20 -u "${follower[0]}" _; then
      fail "no prompt for the answer '$answer'"
      break
    fi
    mapfile -t keys < <(keys_of "$answer")
    xdotool key --delay 1 "${keys[@]}" Return
  done
  # Bash unsets follower_PID once the coprocess has ended, and still knows
  # its status by its process id.
  wait "$follower_pid" || status=$?
  ((status == 0)) || fail "the prompt follower ended with status $status"
}

# Waits for the prompt with this caption to be ready for keys.
await_prompt() { probe prompt "$1" > /dev/null; }

# Waits until the run is over and the focus is back on GO, in the main window,
# which the program itself makes active again when a prompt or a box goes:
# that is read before anything activates the main window, and fails the
# test when it is not so. The probe then makes the main window the
# foreground window, as a click on it would, so that the rows after it can
# still run when the activation was lost (a focus lost inside the active
# window stays lost, and the rows after it fail too).
focus_is() { [[ $(probe focus) == "$1" ]]; }
prompt_shows() { [[ $(probe prompt "$1") == *"$2"* ]]; }
active_on_go() { [[ $(probe focus x) == $'active Form1\nGO' ]]; }
await_go() {
  poll 5 active_on_go && return
  fail "the main window is not active again with the focus on GO: $(probe focus x | tr '\n' ' ')"
  probe activate || fail "the main window could not be made the foreground window"
  poll 10 focus_is GO || fail "the focus did not come back to GO"
}

# Closes the main window with a close request and checks the exit status.
close_program() {
  probe close || fail "$1: no close request"
  wait_ended
  [[ $ended == 0 ]] && pass "$1: status 0 after a close request" || fail "$1: status $ended"
}

# The batch driver's report (or its error line) for the same answers.
batch_report() { printf '%s\n' "$@" | "$batch"; }
batch_error() { printf '%s\n' "$@" | "$batch" 2>&1 > /dev/null | sed 's/^[A-Za-z]*: //'; }

# Puts a text into the clipboard through Wine and waits until X shows it.
# (Put there by xclip, Wine would take it over only some time later, and
# perhaps over a copy made meanwhile.)
set_clipboard() {
  printf '%s' "$1" > "$work/clipboard.in"
  probe set-clipboard "$(winepath_of "$work/clipboard.in")"
  poll 10 bash -c "timeout 5 xclip -o -selection clipboard 2> /dev/null | cmp -s - '$work/clipboard.in'"
}

# Reads the whole log through the clipboard: from GO, Shift+Tab to the log,
# Ctrl+A and Ctrl+C, then Tab back to GO. Wine hands the text to X
# asynchronously, so this waits until the clipboard holds the log, which
# starts with the greeting, instead of what was put there before. xclip
# asks for UTF-8 and, when Wine refuses that, takes Latin-1 instead, with a
# "?" for every other character (a run once read the log so): the greeting
# read back whole also says the text came as UTF-8. xclip itself waits for
# an answer without end (a run once hung there for 11 minutes), so each
# read gets 5 seconds.
read_log() {
  local out=$1 sentinel="window test: before the copy"
  await_go
  set_clipboard "$sentinel"
  xdotool key --delay 2 shift+Tab ctrl+a ctrl+c
  poll 10 bash -c "timeout 5 xclip -o -selection clipboard > '$out' 2> /dev/null &&
                   [[ \$(head -n 1 '$out') == '$greeting' ]]" ||
    echo "window_test: no log in UTF-8 in the clipboard; focus: $(probe focus x | tr '\n' ' ')" >&2
  xdotool key Tab
}

# Waits for the error box captioned $1, checks its text against $2, and
# dismisses it with Enter.
check_box() {
  local caption=$1 expected=$2 what=$3 focus=${4:-GO} got
  if ! got=$(probe box "$caption"); then
    fail "$what: no error box captioned $caption"
    return
  fi
  # Without a main window (an error while starting) only the text counts.
  [[ $focus == none ]] && got=${got%$'\n'main window enabled=?}$'\n'"main window enabled=0"
  if [[ $got == "$expected"$'\n'"main window enabled=0" ]]; then
    pass "$what"
  else
    fail "$what: box says [$got], expected [$expected] with the main window disabled"
  fi
  xdotool key Return
  probe gone '#32770' "$caption" || fail "$what: the box did not go"
  # The focus is back where it was, on GO.
  [[ $focus == none ]] || await_go
}

expected_log=$work/expected.log
got_log=$work/got.log
greeting='GOボタンをクリックして下さい。'

check_log() {
  local what=$1
  read_log "$got_log"
  if cmp -s "$expected_log" "$got_log"; then
    pass "$what"
  else
    fail "$what: the log differs from the batch driver's reports"
    diff <(od -c "$expected_log") <(od -c "$got_log") | head -20 || true
    import -window root "$shots/failed-$(date +%s%N).png" || true
  fi
}

# --- 96 dpi: runs into one log, cancels, errors, limits -----------------------
started=$SECONDS
start
printf '%s\n' "$greeting" > "$expected_log"

layout=$(probe geometry)
[[ $layout == *"outer 192 114 696 480"*"Memo1 24 16 513 409"*"GO 584 104 75 25"*"Close 584 288 75 25"* &&
  $layout == *"horizontal=0 vertical=0"* ]] &&
  pass "layout at 96 dpi" || fail "layout at 96 dpi: $layout"
[[ $(probe focus) == Memo1 ]] && pass "the log has the focus at start" || fail "focus at start"
state=$(probe state)
[[ $state == *"application title=Tavrix visible=1"* ]] &&
  pass "application title from tavrix.exe" || fail "application window: $state"
import -window root "$shots/main-window-start.png"

# The first prompt, as opened from GO; Esc cancels it.
xdotool key Tab Return
prompt=$(probe prompt '')
expected_prompt='owner=TForm1 owner-enabled=0
minimize-box=0 maximize-box=0 sizable=0 modal-frame=1 app-window=0
centred=1
control Static "サイショウチ = "
control Edit "" focused
selection 0 0 of 0
control Button "OK"
control Button "キャンセル"'
[[ $prompt == "$expected_prompt" ]] && pass "the lower-bound prompt" ||
  fail "the lower-bound prompt: $prompt"
import -window root "$shots/value-prompt.png"
# Each cancel is tried with "1a" typed: confirmed, the box would quote it.
xdotool key 1 a Escape
check_box Tavrix "$(batch_error '')" "Esc cancels the prompt"

run_with_answers 0 1 2 3 4 -1
batch_report 0 1 2 3 4 -1 >> "$expected_log"
check_log "a whole run"

run_with_answers 1 1.5 2.25 3 0
batch_report 1 1.5 2.25 3 0 >> "$expected_log"
run_with_answers 0 ' 1.50' +2 ' 3 ' -1
batch_report 0 ' 1.50' +2 ' 3 ' -1 >> "$expected_log"
check_log "several runs into one log"

# Cancel by the button: Tab from the edit box to OK and on to キャンセル, then
# Enter; then Space on it, and Alt+F4 on a prompt.
run_with_answers 0 1 2
await_prompt 3
xdotool key 1 a Tab Tab Return
check_box Tavrix "$(batch_error 0 1 2)" "Enter on the cancel button"
run_with_answers 0
await_prompt 1
xdotool key 1 a Tab Tab space
check_box Tavrix "$(batch_error 0)" "Space on the cancel button"
run_with_answers
await_prompt ''
xdotool key 1 a alt+F4
check_box Tavrix "$(batch_error)" "Alt+F4 on a prompt"
run_with_answers abc
probe box Tavrix > /dev/null && import -window root "$shots/error-box.png"
check_box Tavrix "$(batch_error abc)" "a text that is not a number"
run_with_answers 10 9.99
check_box Tavrix "$(batch_error 10 9.99)" "an empty series"
# Shift+Enter and Ctrl+Enter do not confirm: the prompt stays with "1a",
# which three Tabs bring back to, wholly selected.
run_with_answers 0 5
await_prompt 2
xdotool key 1 a shift+Return ctrl+Return
poll 10 prompt_shows 2 'control Edit "1a" focused'$'\n''selection 2 2 of 2' &&
  pass "Enter with Shift or Ctrl held does nothing" ||
  fail "Shift+Enter, Ctrl+Enter: $(probe prompt 2)"
xdotool key Tab Tab Tab
poll 10 prompt_shows 2 'control Edit "1a" focused'$'\n''selection 0 2 of 2' &&
  pass "Tab back into the edit box selects its text" ||
  fail "Tab back into the edit box: $(probe prompt 2)"
xdotool key Escape
check_box Tavrix "$(batch_error 0 5)" "Esc after Shift+Enter and Ctrl+Enter"
check_log "failed runs append nothing"

# Text typed at the end of the log without Enter: the report's empty first
# line only ends that line.
await_go
xdotool key shift+Tab ctrl+End a b c Tab
printf 'abc' >> "$expected_log"
run_with_answers 0 5 5 -1
batch_report 0 5 5 -1 >> "$expected_log"
check_log "a report after typed text"

# 300 values: the answer after them, asked for as value 301, ends the series
# though it is above the bound.
mapfile -t values < <(seq 1 301)
run_with_answers 0 "${values[@]}"
batch_report 0 "${values[@]}" >> "$expected_log"
check_log "300 values and a 301st"

# The byte limit: 300 zeros and a 5 leave 255 zeros.
zeros=$(printf '0%.0s' $(seq 1 300))
run_with_answers -1 "${zeros}5" -2
batch_report -1 "${zeros:0:255}" -2 >> "$expected_log"
check_log "typing stops at 255 bytes"

# The same limit, exact to the byte: the error box quotes the text kept.
letters=$(printf 'a%.0s' $(seq 1 300))
run_with_answers "$letters"
check_box Tavrix "$(batch_error "${letters:0:255}")" "the 255 bytes kept, to the byte"

# Pasted: double-byte characters are cut a whole character at a time (127
# of them, 254 bytes), then one more byte fits and a second does not. A
# character outside the BMP counts as one "?".
set_clipboard "$(printf 'ア%.0s' $(seq 1 200))"
run_with_answers
await_prompt ''
xdotool key ctrl+v 1 2 Return
check_box Tavrix "$(batch_error "$(printf 'ア%.0s' $(seq 1 127))1")" "a paste is cut to 255 bytes"
# Pasted between two characters and cut, the caret stands after what was
# kept: Backspace takes the last ア kept, not the 2 after it.
run_with_answers
await_prompt ''
xdotool key 1 2 Left ctrl+v BackSpace Return
check_box Tavrix "$(batch_error "1$(printf 'ア%.0s' $(seq 1 125))2")" \
  "the caret after what was kept of a paste"
set_clipboard "$(printf '😀%.0s' $(seq 1 300))"
run_with_answers
await_prompt ''
xdotool key 1 ctrl+v Return
check_box Tavrix "$(batch_error "1$(printf '😀%.0s' $(seq 1 254))")" \
  "a character outside the BMP is one byte"
# 200 of them fit whole, one byte each. (Above, had each counted two, the
# 127 kept would read as the same 254 "?" in the error box.)
set_clipboard "$(printf '😀%.0s' $(seq 1 200))"
run_with_answers
await_prompt ''
xdotool key 1 ctrl+v Return
check_box Tavrix "$(batch_error "1$(printf '😀%.0s' $(seq 1 200))")" \
  "200 characters outside the BMP fit"

# A log that can hold no more: a report that fills it to the character goes
# in; one that would overflow it is taken out whole and ends the run with
# the error box. (Windows' own limit is far beyond any log typed by hand, so
# the test sets one.)
batch_report 0 1 2 -1 > "$work/report"
report_length=$(($(sed 's/$/\r/' "$work/report" | iconv -f UTF-8 -t UTF-16LE | wc -c) / 2))
probe limit-log "$report_length"
run_with_answers 0 1 2 -1
cat "$work/report" >> "$expected_log"
check_log "a report that fills the log to its limit"
probe limit-log $((report_length - 5))
run_with_answers 0 1 2 -1
check_box Tavrix "Out of memory." "a report the log cannot hold"
check_log "a report the log cannot hold appends nothing"

await_go
import -window root "$shots/main-window.png"
xdotool key Tab Return # Close
wait_ended; [[ $ended == 0 ]] && pass "Close ends the program with status 0" || fail "Close"
echo "96 dpi runs took $((SECONDS - started)) s"

# --- The title from the program file's name; closing with a prompt open -----
started=$SECONDS
cp "$program" "$work/STATS.V2.EXE"
start "$work/STATS.V2.EXE"
[[ $(probe state) == *"application title=Stats "* ]] && pass "STATS.V2.EXE is titled Stats" ||
  fail "title of STATS.V2.EXE: $(probe state)"
xdotool key Tab
run_with_answers abc
check_box Stats "$(batch_error abc)" "the error box is captioned Stats"
run_with_answers 0 1
await_prompt 2
close_program "a close request with a prompt open"

start
answer=$(probe end-session)
[[ $answer == "query answer=1" ]] && pass "the session may end" || fail "end of session: $answer"
wait_ended; [[ $ended == 0 ]] && pass "the end of the session ends the program" ||
  fail "end of session"

# The decimal separator of the user's regional settings. (Read again when
# Windows announces a change, too; Wine 8 keeps the settings a process has
# read, so a running program cannot see a change there.) The batch driver
# gives the reference under a German locale, compiled into the test's folder.
"$wine" reg add 'HKCU\Control Panel\International' /v sDecimal /d , /f > /dev/null 2>&1 ||
  fail "reg add sDecimal=,: status $?"
start
locales=$work/locales
"$root/tests/support/compile_locale.sh" "$locales" de_DE.UTF-8 || true
printf '%s\n' "$greeting" > "$expected_log"
xdotool key Tab
run_with_answers 0 1,5 2,25 -1
printf '%s\n' 0 1,5 2,25 -1 | LOCPATH=$locales LC_ALL=de_DE.UTF-8 "$batch" >> "$expected_log"
if grep -q '1,5' "$expected_log"; then
  check_log "the decimal separator of the regional settings"
else
  fail "no German locale for the reference report"
fi
close_program "the decimal separator's run"
"$wine" reg add 'HKCU\Control Panel\International' /v sDecimal /d . /f > /dev/null 2>&1 ||
  fail "reg add sDecimal=.: status $?"

# The show command the program is started with.
launched=$(probe launch 3 "$(winepath_of "$program")")
[[ $launched == *"form visible=1 zoomed=1"*"exit 0"* ]] && pass "SW_SHOWMAXIMIZED" ||
  fail "SW_SHOWMAXIMIZED: $launched"
launched=$(probe launch 7 "$(winepath_of "$program")")
[[ $launched == *"form visible=0 "*"application title=Tavrix visible=1 iconic=1"*"exit 0"* ]] &&
  pass "SW_SHOWMINNOACTIVE leaves a taskbar button only" || fail "SW_SHOWMINNOACTIVE: $launched"

# An error while starting.
"$wine" "$startup_failure" > /dev/null 2>&1 &
program_pid=$!
check_box "Application Error" "Exception EConvertError in module startup_failure.exe while starting.
'x' is not a valid floating point value." "a start-up error" none
wait_ended; [[ $ended == 1 ]] && pass "a start-up error ends with status 1" || fail "start-up status"
echo "title, closing and start-up checks took $((SECONDS - started)) s"

# --- Scroll bars; closing; the icons and the focus rectangles ---------------
started=$SECONDS
start
# The controls reach 659 pixels across and 425 down. A bar takes room from
# the other direction, so one pixel too few across shows both bars unless
# the area is taller by the horizontal bar's height.
read -r bar_height bar_width < <(probe bar-sizes) || fail "no scroll bar sizes"
while read -r width height bars; do
  got=$(probe client "$width" "$height")
  [[ $got == "$bars" ]] && pass "scroll bars at $width x $height: $bars" ||
    fail "scroll bars at $width x $height: $got, expected $bars"
done << EOF
659 425 horizontal=0 vertical=0
658 425 horizontal=1 vertical=1
658 $((425 + bar_height)) horizontal=1 vertical=0
$((659 + bar_width)) 424 horizontal=0 vertical=1
658 $((424 + bar_height)) horizontal=1 vertical=1
$((658 + bar_width)) 424 horizontal=1 vertical=1
659 424 horizontal=1 vertical=1
EOF
stepped=$(probe scroll-step)
[[ $stepped == "Memo1 16 8 513 409" ]] && pass "an arrow click scrolls 8 pixels" ||
  fail "one arrow click on each bar: $stepped"
got=$(probe client 659 425)
[[ $got == "horizontal=0 vertical=0" ]] && pass "the bars go when there is room" ||
  fail "scroll bars at 659 x 425 again: $got"
if read -r x y < <(probe close-box); then
  xdotool mousemove "$x" "$y" click 1
else
  fail "no close box"
  probe close
fi
wait_ended; [[ $ended == 0 ]] && pass "the close box ends the program with status 0" ||
  fail "the close box: $ended"
start
xdotool key alt+F4
wait_ended; [[ $ended == 0 ]] && pass "Alt+F4 ends the program with status 0" || fail "Alt+F4: $ended"
start
probe taskbar-close || fail "no Close on the taskbar button"
wait_ended; [[ $ended == 0 ]] && pass "Close on the taskbar button ends the program with status 0" ||
  fail "Close on the taskbar button: $ended"

# What Wine 8 lets no other process read: the main window's icons and its
# keyboard cues, answered from inside tavrix.exe's process by
# inspected_program.exe. Focus rectangles, hidden as Windows hides them until
# a key is used, show once a key moves the focus.
start "$inspected"
icons=$(probe icons) || true
[[ $icons == "window big=1 small=1 class big=1 small=1" ]] &&
  pass "the title bar's icon, large and small" || fail "the main window's icons: $icons"
while read -r key focus; do
  probe hide-cues || fail "the focus rectangles could not be hidden"
  cues=$(probe cues) || true
  xdotool key "$key"
  poll 10 focus_is "$focus" || fail "$key did not move the focus to $focus"
  [[ $cues == "focus rectangles hidden" && $(probe cues) == "focus rectangles shown" ]] &&
    pass "$key shows the focus rectangles" || fail "focus rectangles: $cues, then $(probe cues)"
done << EOF
Tab GO
Down Close
shift+Tab GO
EOF
close_program "inspected_program.exe"
echo "scroll bar, closing, icon and focus rectangle checks took $((SECONDS - started)) s"

# --- 120 and 144 dpi ---------------------------------------------------------
started=$SECONDS
set_dpi 120
start
layout=$(probe geometry)
# "0" is 15 pixels high at 120 dpi: the worked example of the layout rule.
[[ $layout == *"outer 192 114 696 480"*"Memo1 30 20 641 511"*"GO 730 130 94 31"*"Close 730 360 94 31"* ]] &&
  pass "layout at 120 dpi" || fail "layout at 120 dpi: $layout"
close_program "120 dpi"

set_dpi 144
start
layout=$(probe geometry)
# "0" is 18 pixels high at 144 dpi: every edge grows by 18 / 12.
[[ $layout == *"outer 192 114 696 480"*"Memo1 36 24 770 614"*"GO 876 156 113 38"*"Close 876 432 113 38"* &&
  $layout == *"horizontal=1 vertical=1"* ]] &&
  pass "layout at 144 dpi, with scroll bars" || fail "layout at 144 dpi: $layout"
printf '%s\n' "$greeting" > "$expected_log"
xdotool key Tab
run_with_answers 0 1 2 2 -1
batch_report 0 1 2 2 -1 >> "$expected_log"
check_log "a whole run at 144 dpi"
import -window root "$shots/main-window-144dpi.png"
await_go
xdotool key Tab Return
wait_ended; [[ $ended == 0 ]] && pass "Close, reached by Tab, at 144 dpi" || fail "Close at 144 dpi"
echo "120 and 144 dpi checks took $((SECONDS - started)) s"

# Wine 8 gives no accessible object for these controls (its oleacc answers
# E_NOINTERFACE): what a screen reader would read there is checked on
# Windows only. A Wine that starts to give one shows here first.
started=$SECONDS
set_dpi 96
start
accessible=$(probe accessible) || true
expected_accessible='Memo1 unavailable (0x80004002)
GO unavailable (0x80004002)
Close unavailable (0x80004002)'
[[ $accessible == "$expected_accessible" ]] && pass "accessible objects as Wine 8 gives them" ||
  fail "accessible objects: [$accessible], expected [$expected_accessible]"
close_program "the accessibility check"
echo "accessibility check took $((SECONDS - started)) s"

# --- The 32-bit program --------------------------------------------------------
if [[ -n $build32 ]]; then
  started=$SECONDS
  loader32="$(cat "$prefix/.tavrix-loaders")/wine"
  # A 32-bit process takes about a minute to start under qemu-i386, up to
  # three on a busy machine.
  if start "$build32/win/tavrix.exe" "$loader32" 240; then
    echo "i686: the main window shows after $((SECONDS - started)) s"
    printf '%s\n' "$greeting" > "$expected_log"
    [[ $(probe focus) == Memo1 ]] && pass "i686: the log has the focus at start" ||
      fail "i686: focus at start"
    xdotool key Tab Return
    await_prompt ''
    xdotool key 1 a Escape
    check_box Tavrix "$(batch_error '')" "i686: Esc cancels the prompt"
    run_with_answers 0 1 2 3 4 -1
    batch_report 0 1 2 3 4 -1 >> "$expected_log"
    check_log "i686: a whole run"
    run_with_answers abc
    check_box Tavrix "$(batch_error abc)" "i686: a text that is not a number"
    run_with_answers 0 "${values[@]}"
    batch_report 0 "${values[@]}" >> "$expected_log"
    check_log "i686: 300 values and a 301st"
    await_go
    xdotool key Tab Return # Close
    wait_ended 60
    [[ $ended == 0 ]] && pass "i686: Close ends the program with status 0" ||
      fail "i686: Close: $ended"
  else
    fail "i686: the main window did not show"
  fi
  echo "i686 checks took $((SECONDS - started)) s"
fi

finish "window test"
