#!/usr/bin/env bash
# tavrix-batch-node with a stand-in for node that records what it was given:
# tavrix-batch.js from the script's folder, the arguments and the environment
# unchanged, an open standard stream as it was, and a closed one opened on
# /dev/null the wrong way round (input for writing, output and error for
# reading), as the native driver's guard does.
# Argument: the script.
set -u
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/support/checks.sh
source "$(dirname "$0")/../support/checks.sh"
mkdir "$work/bin" "$work/record"
cp "$1" "$work/bin/tavrix-batch-node"
: >"$work/bin/tavrix-batch.js"
launcher="$work/bin/tavrix-batch-node"

cat >"$work/node" <<'PY'
#!/usr/bin/python3
# Records its arguments, its environment and its standard streams.
import fcntl, os, sys
record = os.environ["RECORD"]
with open(record + "/args", "wb") as f:
    f.write(b"".join(os.fsencode(a) + b"\0" for a in sys.argv[1:]))
with open(record + "/env", "wb") as f:
    f.write(b"".join(k + b"=" + v + b"\0" for k, v in sorted(os.environb.items())))
modes = {os.O_RDONLY: "r", os.O_WRONLY: "w", os.O_RDWR: "rw"}
with open(record + "/streams", "w") as f:
    for fd in range(3):
        try:
            mode = modes[fcntl.fcntl(fd, fcntl.F_GETFL) & os.O_ACCMODE]
            f.write("%d:%s:%s " % (fd, mode, os.readlink("/proc/self/fd/%d" % fd)))
        except OSError:
            f.write("%d:closed " % fd)
PY
chmod +x "$work/node"

# The launcher in an environment of our own, with arguments that a shell
# could easily change: empty, blanks, a glob, a line break, an option. The
# environment is compared with what the stand-in gets from a shell that
# only runs it, since any POSIX shell sets PWD and IFS when it starts.
arguments=('' 'a  b' '*' $'line\nbreak' --version)
environment=(PATH=/usr/bin:/bin "TAVRIX_NODE=$work/node" "RECORD=$work/record"
             LC_ALL=C.UTF-8 LANG=de_DE.UTF-8 folder=mine here=x)
launch() { env -i "${environment[@]}" "$@"; }
launch sh -c 'exec "$TAVRIX_NODE" "$@"' sh
mv "$work/record/env" "$work/shell_env"

# expect_record NAME RECORD EXPECTED-FILE
expect_record() {
  cmp -s "$work/record/$2" "$3" || fail "$1: $2
  got:      $(cat -v "$work/record/$2")
  expected: $(cat -v "$3")"
}
expect_arguments() {  # name, the path of tavrix-batch.js expected
  printf '%s\0' "$2" "${arguments[@]}" >"$work/args"
  expect_record "$1" args "$work/args"
}
expect_streams() {  # name, the expected record of the streams
  printf '%s' "$2" >"$work/streams"
  expect_record "$1" streams "$work/streams"
}

launch "$launcher" "${arguments[@]}" </dev/null >"$work/out" 2<>"$work/err"
expect_arguments "by path" "$work/bin/tavrix-batch.js"
expect_record "by path" env "$work/shell_env"
expect_streams "open streams" "0:r:/dev/null 1:w:$work/out 2:rw:$work/err "
(cd "$work/bin" && launch sh tavrix-batch-node "${arguments[@]}")
expect_arguments "from its folder" ./tavrix-batch.js
launch sh -c 'PATH="$0:$PATH" exec tavrix-batch-node "$@"' "$work/bin" "${arguments[@]}"
expect_arguments "on PATH" "$work/bin/tavrix-batch.js"

# Every combination of closed streams: input is opened for writing only,
# output and error for reading only, the others stay as they were.
for closed in 0 1 2 01 02 12 012; do
  expected="" redirections=""
  for fd in 0 1 2; do
    case $closed in
      *$fd*) mode=$([ $fd = 0 ] && echo w || echo r); redirections+=" $fd>&-" ;;
      *) mode=$([ $fd = 0 ] && echo r || echo w) ;;
    esac
    expected+="$fd:$mode:/dev/null "
  done
  eval 'launch "$launcher" "${arguments[@]}" </dev/null >/dev/null 2>/dev/null'"$redirections"
  expect_streams "closed $closed" "$expected"
  expect_arguments "closed $closed" "$work/bin/tavrix-batch.js"
  expect_record "closed $closed" env "$work/shell_env"
done

finish "tavrix-batch-node"
