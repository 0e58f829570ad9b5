"""Reads and drives the window program through AT-SPI, as a screen reader
does: the names and descriptions of the main window's controls, the log's
text, a whole run answered through the value prompts' edit boxes, and the
text insertion that announces the report. Needs a display and a session bus
(screen_reader_test.sh provides both)."""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

GREETING = "GOボタンをクリックして下さい。"
REPORT_END = "ヘイキン = 2      ヒョウジュンヘンサ = 0.816496580927726"
failures = []
inserted = []


def fail(message):
    print("FAIL", message, flush=True)
    failures.append(message)


def pump(seconds):
    """Lets AT-SPI's events arrive for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(what, find, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # an object that went away while being read
            found = None
        if found is not None:
            return found
        pump(0.1)
    raise TimeoutError("timed out waiting for " + what)


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def descendants(accessible, role):
    found = []
    for child in children(accessible):
        if child is None:
            continue
        if child.getRole() == role:
            found.append(child)
        found.extend(descendants(child, role))
    return found


def application():
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app is not None and app.name == "Tavrix":
            return app
    return None


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def window(app, role, name):
    for child in children(app):
        if child is not None and child.getRole() == role and child.name == name and showing(child):
            return child
    return None


def is_japanese(text):
    return any("\u3040" <= c <= "\u9fff" for c in text)


def press(button):
    actions = button.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    actions.doAction(names.index("Press") if "Press" in names else 0)


def on_insert(event):
    # Qt sends line breaks in inserted text as paragraph separators.
    if event.source is not None and event.source.name == "ログ":
        inserted.append(event.any_data.replace("\u2029", "\n"))


def check_controls(frame):
    texts = descendants(frame, pyatspi.ROLE_TEXT)
    buttons = {b.name: b for b in descendants(frame, pyatspi.ROLE_PUSH_BUTTON)}
    logs = [t for t in texts if t.name == "ログ"]
    if len(logs) != 1:
        fail("the log is not named ログ: %r" % [t.name for t in texts])
        return None, buttons
    log = logs[0]
    for control in [log] + [buttons.get(n) for n in ("GO", "Close")]:
        if control is None:
            fail("buttons found: %r" % sorted(buttons))
            continue
        if not is_japanese(control.description):
            fail("%s has no Japanese description: %r" % (control.name, control.description))
    text = log.queryText().getText(0, -1)
    if text.rstrip("\n") != GREETING:
        fail("log reads %r" % text)
    return log, buttons


def answer(app, caption, expected_name, value):
    dialog = wait_for("prompt " + caption, lambda: window(app, pyatspi.ROLE_DIALOG, caption))
    edits = descendants(dialog, pyatspi.ROLE_TEXT)
    buttons = {b.name: b for b in descendants(dialog, pyatspi.ROLE_PUSH_BUTTON)}
    if [e.name for e in edits] != [expected_name]:
        fail("prompt %r: edit boxes %r" % (caption, [e.name for e in edits]))
    if sorted(buttons) != ["OK", "キャンセル"]:
        fail("prompt %r: buttons %r" % (caption, sorted(buttons)))
    for control in edits + list(buttons.values()):
        if not is_japanese(control.description):
            fail("prompt %r: %s has no Japanese description" % (caption, control.name))
    edits[0].queryEditableText().setTextContents(value)
    press(buttons["OK"])
    wait_for("prompt %r to close" % caption, lambda: None if showing(dialog) else True)


def main():
    # Only the program is given the display, so that no helper of the
    # accessibility bus holds on to the X server when the test stops it.
    env = dict(os.environ, DISPLAY=os.environ["TAVRIX_TEST_DISPLAY"], QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen(sys.argv[1:], env=env)
    try:
        app = wait_for("the program on the accessibility bus", application, 30)
        frame = wait_for("the main window", lambda: window(app, pyatspi.ROLE_FRAME, "Form1"))
        log, buttons = check_controls(frame)
        if log is None or "GO" not in buttons:
            return

        pyatspi.Registry.registerEventListener(on_insert, "object:text-changed:insert")
        press(buttons["GO"])
        answer(app, "サイショウチ = ", "サイショウチ = ", "0")
        for number, value in enumerate(["1", "2", "3", "-1"], start=1):
            answer(app, str(number), "デ－タ = ", value)

        wait_for("the report's announcement", lambda: True if inserted else None, 10)
        text = log.queryText().getText(0, -1)
        if not text.rstrip("\n").endswith(REPORT_END):
            fail("log after the run reads %r" % text)
        if len(inserted) != 1 or inserted[0].rstrip("\n") != text[len(GREETING) + 1 :].rstrip("\n"):
            fail("announced %r" % inserted)

        press(buttons["Close"])
        if program.wait(timeout=10) != 0:
            fail("exit status %d" % program.returncode)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


if __name__ == "__main__":
    try:
        main()
    except TimeoutError as error:
        fail(str(error))
    if failures:
        sys.exit(1)
    print("screen reader check ok")
