# SPDX-License-Identifier: MIT
"""Runs Debian's screen reader Orca over a keyboard-only walk through the real
program and prints what Orca says at each step, from its debug log (each
"SPEECH OUTPUT" line; no sound is made). With --check it also fails when a
key utterance is missing. Run inside a private session with its own buses:
scripts/in-xsession.sh --bus /usr/bin/python3 orca_walk.py BINARY [--check]"""

import datetime
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

from driver import (FORM_CAPTION, MATRIX, E2EFailure, Program, children, key, name_of, type_text,
                    wait_until)

# What must be heard after a step: a part of one utterance each. The start is
# left out: whether Orca speaks the first focus depends on when it noticed the
# program ("Matrica. table with 5 rows 5 columns. row 1, column 1." when it does).
EXPECTED = {
    "Tab to the order box": ["N text"],
    "Shift+Tab twice into the grid": ["row 1, column 1"],
    "type 1": ["row 1, column 1 text"],
    "Right": ["row 1, column 2"],
    "space on the first box": ["checked"],
    "space on Racunaj": ["Suma glavne dijagonale 16, Suma sporedne dijagonale 15"],
    "Tab to the first box": ["Suma glavne dijagonale", "16"],
    "space on Racunaj with a bad cell": ["is not a valid integer value"],
}

LATE_SECONDS = 4


class Orca:
    def __init__(self, log):
        self.home = tempfile.mkdtemp(prefix="orca-home.")
        env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=f"{self.home}/.config",
                   XDG_DATA_HOME=f"{self.home}/.local/share")
        self.log = log
        # No speech server (it would stall Orca without sound) and no braille,
        # whose generation walks every column of a row on each move.
        self.process = subprocess.Popen(
            ["orca", "-u", f"{self.home}/orca", "-d", "speech", "-d", "braille",
             "--debug-file", log], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Its log is block-buffered, so readiness shows on the bus instead:
        # Orca registers as an application once its event loop runs.
        wait_until(lambda: any(name_of(app) == "orca"
                               for app in children(pyatspi.Registry.getDesktop(0))),
                   "Orca on the accessibility bus", timeout=60)
        time.sleep(2)

    def stop(self):
        # Orca handles SIGTERM in Python, which runs only when an event wakes
        # its loop; its log is complete only once it has ended.
        self.process.send_signal(signal.SIGTERM)
        deadline = time.monotonic() + 15
        while self.process.poll() is None and time.monotonic() < deadline:
            subprocess.run(["xdotool", "key", "shift"], capture_output=True)
            time.sleep(0.1)
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    def said(self):
        speech = []
        for line in open(self.log, errors="replace"):
            m = re.match(r"(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'\s*\{", line)
            if m:
                speech.append((m.group(1), m.group(2)))
        return speech


def now():
    return datetime.datetime.now().strftime("%H:%M:%S.%f")


def walk(p, steps):
    def step(name, *keys, text=None, pause=1.0):
        steps.append((now(), name))
        if keys:
            key(*keys)
        if text is not None:
            type_text(text)
        time.sleep(pause)

    step("start", pause=1.5)
    step("Tab to the order box", "Tab")
    step("type 3", text="3")
    step("Tab to Formiraj", "Tab")
    step("space on Formiraj", "space")
    step("Shift+Tab twice into the grid", "shift+Tab", "shift+Tab")
    for r, row in enumerate(MATRIX):
        for c, value in enumerate(row):
            step(f"type {value}", text=value)
            step("Enter", "Return")
            if c + 1 < len(row):
                step("Right", "Right")
        if r + 1 < len(MATRIX):
            step("Down, Home", "Down", "Home")
    step("Tab to Racunaj", "Tab", "Tab", "Tab")
    step("Tab to the first box", "Tab")
    step("space on the first box", "space")
    step("Tab to the second box", "Tab")
    step("space on the second box", "space")
    step("Shift+Tab to Racunaj", "shift+Tab", "shift+Tab")
    step("space on Racunaj", "space", pause=1.5)
    step("Tab to the first box", "Tab", pause=1.5)
    step("Shift+Tab four times to the grid", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
    step("Up, Left: the cell (1, 1)", "Up", "Left")
    step("type x", text="x")
    step("Enter", "Return")
    step("Tab to Racunaj", "Tab", "Tab", "Tab")
    step("space on Racunaj with a bad cell", "space", pause=1.5)
    step("Enter closes the box", "Return", pause=1.5)


def main():
    binary = sys.argv[1]
    if shutil.which("orca") is None:
        print("orca is not installed (Debian package orca)", file=sys.stderr)
        return 77
    checking = "--check" in sys.argv[2:]
    log = os.environ.get("ORCA_LOG") or os.path.join(os.environ["XDG_RUNTIME_DIR"], "orca.log")
    orca = Orca(log)
    steps = []
    program = None
    try:
        program = Program(binary, FORM_CAPTION)
        program.wait_for_window(timeout=30)
        walk(program, steps)
    finally:
        orca.stop()
        if program is not None:
            program.stop()
    speech = orca.said()
    heard = {}
    for i, (at, name) in enumerate(steps):
        until = steps[i + 1][0] if i + 1 < len(steps) else "99"
        print(f"{at} STEP {name}")
        for ts, t in speech:
            if at <= ts < until:
                print(f"{ts}    SAY {t}")
        # On a busy machine Orca speaks seconds late: the check looks a while on.
        late = (datetime.datetime.strptime(at, "%H:%M:%S.%f") +
                datetime.timedelta(seconds=LATE_SECONDS)).strftime("%H:%M:%S.%f")
        heard.setdefault(name, []).extend(t for ts, t in speech if at <= ts < late)
    missing = [(name, part) for name, parts in EXPECTED.items() for part in parts
               if not any(part in t for t in heard.get(name, []))]
    for name, part in missing:
        print(f"missing after {name!r}: {part!r}", file=sys.stderr)
    return 1 if checking and missing else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except E2EFailure as failure:
        print(f"orca walk: FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
