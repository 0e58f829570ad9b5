#!/usr/bin/env bash
# Checks that the code depends one way only: the front ends (ui/ and app/,
# the Qt program; win/; web/; batch/) on frontend/, frontend/ on stats/,
# locale/ on stats/, and nothing back; stats/ on nothing outside itself; and
# no folder of the program on tests/, bench/, fuzz/ or tools/. tests/,
# bench/ and fuzz/ may use anything. The core (stats/) and frontend/ are
# the same on every system: they include no system's own headers (windows,
# locales, the environment) and hold no JavaScript; what a system gives them
# comes from locale/ or a front end.
#
#   scripts/check_dependencies.sh
#
# Reads the #include lines of the sources, the imports of the page's
# scripts, the target_link_libraries lines of the CMake files, and the
# paths the program's CMake files name. Prints each dependency that runs the
# wrong way and fails. Run first by ./test: it needs no build. A command
# that fails on the way, or a list of files that comes back empty, fails the
# check too: a check that read nothing has shown nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# What each folder of the program may use besides itself. assets/ holds data
# (the icon picture, the desktop entry), tools/ the programs the build runs.
declare -A may_use=(
  [stats]=""
  [locale]="stats"
  [frontend]="stats"
  [batch]="frontend stats locale"
  [ui]="frontend stats locale assets"
  [app]="ui frontend stats locale assets"
  [win]="frontend stats locale assets"
  [web]="frontend stats locale"
  [tools]="stats assets"
  [assets]=""
)
# The folders an include or a path is told apart by.
known=" ${!may_use[*]} tests bench fuzz "

problems=0
wrong() {
  echo "wrong way: $*"
  problems=$((problems + 1))
}

# Whether folder $1 may depend on folder $2 (anything outside the project's
# folders is not the check's business).
allowed() {
  [ "$1" = "$2" ] && return 0
  [[ $known == *" $2 "* ]] || return 0
  [ -n "${may_use[$1]+set}" ] || return 0  # tests/, bench/, fuzz/
  [[ " ${may_use[$1]} " == *" $2 "* ]]
}

# The project's files, committed or not, without build folders, one a line.
# Called as $(files ...), so that a failing git fails the assignment.
files() { git ls-files --cached --others --exclude-standard -- "$@"; }

# The same into array $1, which must not come back empty.
read_files() {
  local -n into=$1
  local listed
  listed=$(files "${@:2}")
  if [ -z "$listed" ]; then
    echo "check_dependencies: no files match ${*:2}" >&2
    exit 1
  fi
  mapfile -t into <<<"$listed"
  # A file deleted in the checkout but not yet in git is not read.
  local file kept=()
  for file in "${into[@]}"; do [ -e "$file" ] && kept+=("$file"); done
  into=("${kept[@]}")
}

# grep, where finding nothing is an answer and an error (status 2) is not.
# Called as $(matching ...): its exit ends the command substitution with
# grep's status, which fails the assignment and so the script.
matching() {
  local status=0
  grep "$@" || status=$?
  if [ "$status" -gt 1 ]; then
    echo "check_dependencies: grep ${*:1:2} failed (status $status)" >&2
    exit "$status"
  fi
}

# The top folder that path $2 in file $1 names, in $top: relative to the
# file when it starts with ./ or ../, else relative to the root (every
# include path is).
top_folder() {
  local file=$1 path=$2
  if [[ $path == ./* || $path == ../* ]]; then
    path=$(realpath -m --relative-to="$root" "$(dirname "$file")/$path")
  fi
  top=${path%%/*}
}

# --- #include lines and the page's imports -----------------------------------
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"]'
# A system's own headers: its windows, its locale and environment services.
system_header='^(windows\.h|win[a-z]*\.h|langinfo\.h|x?locale\.h|clocale|unistd\.h|emscripten|sys/|X11/|Q[A-Z])'
sources=()
read_files sources '*.cpp' '*.hpp' '*.h' '*.h.in' '*.rc'
includes=$(matching -HnE "$include" "${sources[@]}")
while IFS=: read -r file line text; do
  [[ $text =~ $include ]] || continue
  header=${BASH_REMATCH[1]}
  top_folder "$file" "$header"
  allowed "${file%%/*}" "$top" || wrong "$file:$line includes $header"
  if [[ $file == stats/* || $file == frontend/* ]] && [[ $header =~ $system_header ]]; then
    wrong "$file:$line includes the system header $header"
  fi
done <<<"$includes"
core_scripts=$(files 'stats/*.js' 'frontend/*.js')
for file in $core_scripts; do
  wrong "$file is JavaScript in the core"
done

import="(from|import[[:space:]]*\\()[[:space:]]*['\"](\\.{1,2}/[^'\"]*)['\"]"
scripts=()
read_files scripts '*.js' '*.mjs'
imports=$(matching -HnE "$import" "${scripts[@]}")
while IFS=: read -r file line text; do
  [[ $text =~ $import ]] || continue
  top_folder "$file" "${BASH_REMATCH[2]}"
  allowed "${file%%/*}" "$top" || wrong "$file:$line imports ${BASH_REMATCH[2]}"
done <<<"$imports"

# --- CMake: which folder defines each target, and who links it ---------------
cmake_files=()
read_files cmake_files '*CMakeLists.txt' '*.cmake'
declare -A defined_in=()
definitions=$(matching -HoE '(add_library|add_executable)\([[:space:]]*[A-Za-z0-9_.+-]+' \
  "${cmake_files[@]}")
while IFS=: read -r file definition; do
  [ -n "$file" ] || continue
  defined_in[${definition##*[( ]}]+=" ${file%%/*}"
done <<<"$definitions"

# Each target_link_libraries command on one line (they span lines), without
# comments: "FILE:LINE: target_link_libraries(TARGET ITEM...)".
link_commands() {
  awk '
    { sub(/#.*/, "") }
    /target_link_libraries\(/ { command = ""; at = FNR; open = 1 }
    open { command = command " " $0; if (index($0, ")")) { print FILENAME ":" at ":" command; open = 0 } }
  ' "${cmake_files[@]}"
}
links=$(link_commands)
while IFS=: read -r file line command; do
  folder=${file%%/*}
  [ "$folder" = CMakeLists.txt ] && continue  # the root wires the folders together
  read -r -a words <<<"$(sed -E 's/.*target_link_libraries\(//; s/\).*//' <<<"$command")"
  for item in "${words[@]:1}"; do
    [ -n "${defined_in[$item]:-}" ] || continue  # a system or Qt library
    ok=1
    for home in ${defined_in[$item]}; do
      allowed "$folder" "$home" && ok=0
    done
    [ "$ok" -eq 0 ] || wrong "$file:$line links $item (from${defined_in[$item]})"
  done
done <<<"$links"

# --- Paths the program's CMake files name --------------------------------------
for folder in "${!may_use[@]}"; do
  own=$(files "$folder/*CMakeLists.txt" "$folder/*.cmake")
  [ -n "$own" ] || continue  # a folder of data without a CMake file
  mapfile -t own_files <<<"$own"
  named=$(matching -HnE '(\}|\.\.)/(tests|bench|fuzz)(/|\b)' "${own_files[@]}")
  while IFS=: read -r file line text; do
    [ -n "$file" ] || continue
    wrong "$file:$line names $(grep -oE '(tests|bench|fuzz)/[^ )"]*' <<<"$text" | head -n 1)"
  done <<<"$named"
done

if [ "$problems" -ne 0 ]; then
  echo "check_dependencies: $problems dependencies run the wrong way"
  exit 1
fi
echo "check_dependencies: every dependency runs one way" \
  "(${#sources[@]} C++ files, ${#scripts[@]} scripts, ${#cmake_files[@]} CMake files)"
