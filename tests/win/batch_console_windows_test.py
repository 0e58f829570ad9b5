#!/usr/bin/env python3
"""tavrix-batch.exe on a console: typed Japanese arrives as text and the
prompts, reports and errors show as Japanese, whatever the console's code
page, with and without --cp932; Ctrl+Z at the start of a line ends the input.

Wine gives a Windows program whose standard streams are a terminal a console
of its own, so the driver runs here on a pseudo-terminal.

usage: batch_console_windows_test.py EMULATOR... TAVRIX_BATCH_EXE
"""

import os
import pty
import re
import select
import sys
import termios
import time

ESCAPES = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")


def on_console(command, keys, timeout=60):
    """Runs command on a pseudo-terminal, typing each of keys once its prompt
    shows and the console has put the terminal in raw mode (keys typed
    before then would be echoed and translated by the terminal itself).
    Returns the screen's text without escape sequences and CR, and the
    exit status."""
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["LC_ALL"] = "C.UTF-8"
        # The console Wine opens here has no display to draw on, which two
        # of its channels report as errors on the terminal; Wine's other
        # errors still show.
        os.environ["TAVRIX_WINEDEBUG"] = "-all,err+all,err-winediag,err-systray"
        os.execvp(command[0], command)
    screen = b""
    keys = list(keys)
    deadline = time.time() + timeout
    prompts_seen = 0
    while time.time() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                data = os.read(fd, 4096)
            except OSError:  # the program ended and the terminal closed
                break
            if not data:
                break
            screen += data
        # Types the next answer once its prompt has shown.
        if (keys and screen.count(b"? [") > prompts_seen and
                not termios.tcgetattr(fd)[3] & termios.ICANON):
            prompts_seen += 1
            os.write(fd, keys.pop(0))
    else:
        os.kill(pid, 9)
        sys.exit(f"no end within {timeout} s; the screen: {screen!r}")
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    text = ESCAPES.sub(b"", screen).replace(b"\r", b"").decode("utf-8", "replace")
    return text, os.waitstatus_to_exitcode(status)


def main():
    command = sys.argv[1:]
    failures = 0
    # The screen: each prompt on a line of its own (the console drops the
    # space at the end of a line), then the echo of what was typed.
    report = "\n入力データ...\n          2\n\nデータ　ノ　カズ　= 1\n\nヘイキン = 2      ヒョウジュンヘンサ = 0\n"
    answered = "? [] サイショウチ =\n0\n? [1] デ－タ =\n2\n? [2] デ－タ =\n-1\n"
    cases = [
        ("typed Japanese", ["--prompts"], ["０\r".encode()],
         "? [] サイショウチ =\n０\nEConvertError: '０' is not a valid floating point value.\n", 1),
        ("report", ["--prompts"], [b"0\r", b"2\r", b"-1\r"], answered + report, 0),
        ("code page 932 report", ["--prompts", "--cp932"], [b"0\r", b"2\r", b"-1\r"],
         answered + report, 0),
        ("Ctrl+Z ends the input", ["--prompts"], [b"0\r", b"\x1a\r"],
         "? [] サイショウチ =\n0\n? [1] デ－タ =\n\n"
         "EConvertError: '' is not a valid floating point value.\n", 1),
    ]
    for name, options, keys, expected, expected_status in cases:
        shown, status = on_console(command + options, keys)
        if shown != expected or status != expected_status:
            print(f"FAIL {name}: status {status} (expected {expected_status})\n"
                  f"  shown:    {shown!r}\n  expected: {expected!r}")
            failures += 1
    if failures:
        print(f"{failures} failed")
        return 1
    print("batch driver on a console: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
