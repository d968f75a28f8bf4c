# SPDX-License-Identifier: MIT
"""Runs Debian's screen reader Orca over a keyboard-only walk through the real
program and prints what Orca says at each step, from its debug log (each
"SPEECH OUTPUT" line; no sound is made). With --check it also fails when a
key utterance is missing. With --order N it walks into an N x N grid instead,
with Orca's own settings (braille on), and prints a table of the delay from
each key to Orca's speaking the cell it moved to, and Orca's memory at the
start and the end (--no-braille: with braille off, as the walk runs Orca).
Run inside a private session with its own buses:
scripts/in-xsession.sh --bus /usr/bin/python3 orca_walk.py BINARY [--check | --order N [--no-braille]]"""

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
    "space on Formiraj": ["Matrica 3 \u00d7 3"],
    "Shift+Tab twice into the grid": ["row 1, column 1"],
    "type 1": ["row 1, column 1 text"],
    "Right": ["row 1, column 2"],
    "space on the first box": ["checked"],
    "space on Racunaj": ["Suma glavne dijagonale 16, Suma sporedne dijagonale 15"],
    "Tab to the first box": ["Suma glavne dijagonale", "16"],
    "space on Racunaj with a bad cell": ["is not a valid integer value"],
    "Shift+Down, Shift+Right": ["row 1, column 1 through row 2, column 2 selected, 2 \u00d7 2"],
    "the Menu key on the grid": ["menu, Undo unavailable, Redo unavailable, Cut, Copy"],
    "Enter on the greyed Undo": ["Undo unavailable"],
    "space on Formiraj at the largest order": ["Matrica 2147483647 \u00d7 2147483647"],
    "Down at the largest order": ["row 3, column 2"],
}

LATE_SECONDS = 4

# The keys of the walk into a large grid and the cell (row, column) each
# moves to, from row 1, column 1; each key is given this long to be spoken.
GRID_KEYS = [("Down", (2, 1)), ("Right", (2, 2)), ("Down", (3, 2)), ("Right", (3, 3)),
             ("Up", (2, 3)), ("Left", (2, 2)), ("ctrl+End", None), ("ctrl+Home", (1, 1))]
PATIENCE_SECONDS = 5


class Orca:
    def __init__(self, log, braille=False):
        self.home = tempfile.mkdtemp(prefix="orca-home.")
        env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=f"{self.home}/.config",
                   XDG_DATA_HOME=f"{self.home}/.local/share")
        self.log = log
        # Speech stays on, since Orca 48 and later drop their own messages
        # (announcements among them) with it off; only the speech server is
        # kept away, by a module of its name that fails to load: a real one
        # would stall Orca without sound, and Orca still logs what it says.
        # Without braille unless asked: on by default, it reads a table
        # cell's whole row on every move, asking for each column.
        with open(f"{self.home}/speechd.py", "w") as stand_in:
            stand_in.write('raise ImportError("no speech server in this walk")\n')
        env["PYTHONPATH"] = ":".join(filter(None, [self.home, env.get("PYTHONPATH")]))
        off = [] if braille else ["-d", "braille"]
        self.process = subprocess.Popen(
            ["orca", "-u", f"{self.home}/orca", *off, "--debug-file", log], env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Its log is block-buffered, so readiness shows on the bus instead:
        # Orca registers as an application once its event loop runs.
        # On a loaded machine Orca takes minutes to start; a failed start
        # says so at once.
        def started():
            if self.process.poll() is not None:
                raise E2EFailure(f"Orca ended at its start ({self.process.returncode})")
            return any(name_of(app) == "orca" for app in children(pyatspi.Registry.getDesktop(0)))
        try:
            wait_until(started, "Orca on the accessibility bus", timeout=240)
        except E2EFailure:
            self.stop()
            raise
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

    def rss_kib(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return -1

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
    # A word move that ends at the end of the text once hung the program.
    step("Home", "Home")
    step("Ctrl+Right to the end of N", "ctrl+Right")
    step("Tab to Formiraj", "Tab")
    step("space on Formiraj", "space")
    step("Shift+Tab twice into the grid", "shift+Tab", "shift+Tab")
    for r, row in enumerate(MATRIX):
        for c, value in enumerate(row):
            step(f"type {value}", text=value)
            if r == 0 and c == 0:
                step("Home in the cell editor", "Home")
                step("Ctrl+Right to the end of the cell editor", "ctrl+Right")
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
    # A selection, the grid's menu and a move at the largest order, by ear.
    step("Shift+Tab three times to the grid", "shift+Tab", "shift+Tab", "shift+Tab")
    step("ctrl+Home", "ctrl+Home")
    step("Shift+Down, Shift+Right", "shift+Down", "shift+Right", pause=1.5)
    step("the Menu key on the grid", "Menu", pause=1.5)
    step("Down on the menu", "Down")
    step("Enter on the greyed Undo", "Return", pause=1.5)
    step("Escape closes the menu", "Escape")
    step("Tab to the order box", "Tab")
    step("select all, type 2147483647", "ctrl+a", text="2147483647")
    step("Tab to Formiraj", "Tab")
    step("space on Formiraj at the largest order", "space", pause=2)
    step("Shift+Tab twice into the grid", "shift+Tab", "shift+Tab", pause=2)
    step("Down at the largest order", "Down", pause=2)


def grid_walk(order, steps):
    """Forms an order x order grid, goes into it and moves about; each key
    is a step of its own, so that its delay can be read off."""
    def step(name, *keys, text=None, pause=1.0):
        steps.append((now(), name))
        if keys:
            key(*keys)
        if text is not None:
            type_text(text)
        time.sleep(pause)

    step("start", pause=1.5)
    step("Tab to the order box", "Tab")
    step(f"type {order}", text=str(order))
    step("Tab to Formiraj", "Tab")
    step("space on Formiraj", "space", pause=2)
    step("Shift+Tab twice into the grid", "shift+Tab", "shift+Tab", pause=PATIENCE_SECONDS)
    for name, _ in GRID_KEYS:
        step(name, name, pause=PATIENCE_SECONDS)
    step("Tab out of the grid", "Tab", pause=PATIENCE_SECONDS)


def grid_walk_heard(order):
    """What the steps of grid_walk from the grid on must bring, in order: the
    place of the cell each moves to, then the order box's name."""
    place = "row {}, column {}"
    return ([place.format(1, 1)] + [place.format(*(cell or (order, order))) for _, cell in GRID_KEYS]
            + ["N text"])


def seconds(stamp):
    h, m, s = stamp.split(":")
    return int(h) * 3600 + int(m) * 60 + float(s)


def delay_table(order, steps, speech, rss_before, rss_after):
    """The delay from each key in the grid to Orca's speaking the place it
    moved to (Orca may fall behind: a late answer still counts, and shows)."""
    print(f"order {order}: Orca's VmRSS {rss_before} KiB at the start, {rss_after} KiB at the end")
    print(f"{'key':32} {'until Orca says':32} delay (s)")
    heard = grid_walk_heard(order)
    first = next(i for i, (_, name) in enumerate(steps) if name.startswith("Shift+Tab"))
    for (at, name), wanted in zip(steps[first:], heard):
        said = [ts for ts, t in speech if ts >= at and wanted in t]
        delay = f"{seconds(said[0]) - seconds(at):.2f}" if said else "never"
        print(f"{name:32} {wanted!r:32} {delay}")


def main():
    binary = sys.argv[1]
    if shutil.which("orca") is None:
        print("orca is not installed (Debian package orca)", file=sys.stderr)
        return 77
    checking = "--check" in sys.argv[2:]
    order = int(sys.argv[sys.argv.index("--order") + 1]) if "--order" in sys.argv else None
    log = os.environ.get("ORCA_LOG") or os.path.join(os.environ["XDG_RUNTIME_DIR"], "orca.log")
    orca = Orca(log, braille=order is not None and "--no-braille" not in sys.argv)
    steps = []
    program = None
    rss = []
    try:
        program = Program(binary, FORM_CAPTION)
        program.wait_for_window(timeout=30)
        if order is None:
            walk(program, steps)
        else:
            rss.append(orca.rss_kib())
            grid_walk(order, steps)
            rss.append(orca.rss_kib())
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
    if order is not None:
        delay_table(order, steps, speech, *rss)
        return 0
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
