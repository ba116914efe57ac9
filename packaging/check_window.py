#!/usr/bin/python3
"""Starts Mirvel and reads its window through the accessibility bus (AT-SPI):
every result box, found by its label, must show today's value as
`mirvel-almanac day` prints it.

    check_window.py ALMANAC PROGRAM [ARGS...]

Runs inside an X display and a D-Bus session (xvfb-run, dbus-run-session);
exits 0 when the window shows today's entry, 1 with the differences otherwise.
"""
import datetime
import os
import subprocess
import sys
import time

import pyatspi

TIMEOUT_SECONDS = 30


def expected_boxes(almanac, day):
    """The label and value of each column, from `mirvel-almanac day DAY`."""
    out = subprocess.run([almanac, "day", day], check=True, capture_output=True, text=True).stdout
    boxes = {}
    for line in out.splitlines():
        label, colon, value = line.split(maxsplit=1)[1].partition("：")
        if not colon:
            raise SystemExit(f"check_window: no label in {line!r} of {almanac} day {day}")
        boxes[label + colon] = value
    if len(boxes) != 11:
        raise SystemExit(f"check_window: {almanac} day {day} printed {len(boxes)} columns, not 11")
    return boxes


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def shown_boxes(app):
    """Name and text of every text box of the application's windows."""
    boxes = {}

    def visit(node):
        if node is None:
            return
        if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and node.name:
            text = node.queryText()
            boxes[node.name] = text.getText(0, text.characterCount)
        for child in node:
            visit(child)

    visit(app)
    return boxes


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    almanac, command = sys.argv[1], sys.argv[2:]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    today = datetime.date.today().isoformat()  # as the program reads its clock at start
    program = subprocess.Popen(command, env=env)
    try:
        if datetime.date.today().isoformat() != today:  # midnight passed: which day it shows is unsure
            raise SystemExit("check_window: the day changed while the program started; run again")
        wanted = expected_boxes(almanac, today)
        deadline = time.monotonic() + TIMEOUT_SECONDS
        shown = {}
        while time.monotonic() < deadline:
            if program.poll() is not None:
                raise SystemExit(f"check_window: {command[0]} ended with {program.returncode}")
            app = application(program.pid)
            if app is not None:
                shown = shown_boxes(app)
                if all(shown.get(label) == value for label, value in wanted.items()):
                    print(f"check_window: the window of {command[0]} shows {today}'s entry "
                          f"in its {len(wanted)} boxes")
                    return 0
            time.sleep(0.5)
        print(f"check_window: the window of {command[0]} does not show {today}'s entry:",
              file=sys.stderr)
        for label, value in wanted.items():
            if shown.get(label) != value:
                print(f"  {label} shows {shown.get(label)!r}, not {value!r}", file=sys.stderr)
        return 1
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()


if __name__ == "__main__":
    sys.exit(main())
