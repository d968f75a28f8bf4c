# SPDX-License-Identifier: MIT
"""Drives the real program under X the way a person does: keys and clicks through
xdotool, windows through wmctrl/xprop/xwininfo, and reads what it shows over
AT-SPI. Every wait polls with a deadline, so a hang fails the test instead of
stalling it. Below the means of driving: how a case starts the program
(Start, started) and the steps a user takes that more than one case needs."""

import contextlib
import os
import re
import shlex
import shutil
import signal
import subprocess
import tempfile
import time
from dataclasses import dataclass, field

import pyatspi
from gi.repository import GLib

DEFAULT_TIMEOUT = 10.0


class E2EFailure(AssertionError):
    pass


def wait_until(condition, what, timeout=DEFAULT_TIMEOUT, interval=0.02):
    """Returns the first true value of condition(); fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        pump_events()
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise E2EFailure(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(interval)


def pump_events():
    """Hands the AT-SPI events that have arrived to the listeners of EventLog."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


class Event:
    """What a screen reader learns from one event, read when it arrives."""

    def __init__(self, event):
        self.type = event.type
        self.detail1 = event.detail1
        self.source = event.source
        self.role = safe(event.source.getRole)
        self.name = name_of(event.source)
        self.description = description_of(event.source)

    def __repr__(self):
        return f"{self.type}({self.detail1}) {self.role} {self.name[:40]!r} {self.description!r}"


class EventLog:
    """Records the AT-SPI events that screen readers listen to, in order."""

    TYPES = ("focus:", "object:state-changed:focused", "object:state-changed:showing",
             "object:state-changed:checked", "object:children-changed",
             "object:property-change:accessible-name",
             "object:property-change:accessible-description")

    def __init__(self):
        self.events = []
        pyatspi.Registry.registerEventListener(self._record, *self.TYPES)

    def _record(self, event):
        self.events.append(Event(event))

    def mark(self):
        pump_events()
        return len(self.events)

    def since(self, mark, kind=None):
        pump_events()
        return [e for e in self.events[mark:] if kind is None or e.type.startswith(kind)]

    def wait_for(self, mark, what, predicate, timeout=DEFAULT_TIMEOUT):
        """The first event after mark that satisfies predicate."""
        return wait_until(lambda: next((e for e in self.since(mark) if predicate(e)), None),
                          f"{what} (events: {self.since(mark)})", timeout)


def check(condition, message):
    if not condition:
        raise E2EFailure(message)


def run(*args, timeout=DEFAULT_TIMEOUT, input_text=None):
    result = subprocess.run(args, capture_output=True, text=True, timeout=timeout,
                            input=input_text)
    if result.returncode != 0:
        raise E2EFailure(f"{' '.join(args)} failed ({result.returncode}): {result.stderr.strip()}")
    return result.stdout


def key(*keys):
    """Sends keys to whatever has the focus, as a keyboard would (XTEST)."""
    run("xdotool", "key", "--delay", "5", *keys)


def type_text(text):
    run("xdotool", "type", "--delay", "5", "--", text, timeout=60)


def click_at(x, y, button=1):
    run("xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button))


def safe(call, default=None):
    """AT-SPI objects vanish while we look at them (a box closing); that is no error."""
    try:
        return call()
    except Exception:  # GLib errors of a defunct object come in several types
        return default


def children(acc):
    count = safe(lambda: acc.childCount, 0)
    result = []
    for i in range(count):
        child = safe(lambda: acc.getChildAtIndex(i))
        if child is not None:
            result.append(child)
    return result


def find_descendant(acc, predicate):
    """Depth-first search; the program's tree is small."""
    for child in children(acc):
        if predicate(child):
            return child
        found = find_descendant(child, predicate)
        if found is not None:
            return found
    return None


def window_controls(frame):
    """The objects of a window in their order, the table's cells left out."""
    result = []
    for child in children(frame):
        result.append(child)
        if safe(child.getRole) != pyatspi.ROLE_TABLE:
            result.extend(window_controls(child))
    return result


def name_of(acc):
    return safe(lambda: acc.name, "")


def description_of(acc):
    return safe(lambda: acc.description, "")


def text_of(acc):
    """The whole text of an editable text, read through the Text interface."""
    def read():
        text = acc.queryText()
        return text.getText(0, text.characterCount)
    return safe(read, "")


def is_active(acc):
    return acc is not None and safe(lambda: acc.getState().contains(pyatspi.STATE_ACTIVE), False)


def extents_of(acc):
    ext = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return ext.x, ext.y, ext.width, ext.height


def xprop(window, prop):
    return run("xprop", "-id", str(window), prop).strip()


def xprop_text(window, prop):
    """The value of a text property, or None when the window has none."""
    out = xprop(window, prop)
    if "=" not in out:
        return None
    return out.split("=", 1)[1].strip().strip('"')


def frame_geometry(window):
    """The outer frame of a window, the window manager's decoration included."""
    info = run("xwininfo", "-id", str(window))
    fields = {k.strip(): v.strip() for k, v in
              (line.split(":", 1) for line in info.splitlines() if ":" in line)}
    x, y = int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])
    w, h = int(fields["Width"]), int(fields["Height"])
    extents = xprop(window, "_NET_FRAME_EXTENTS")
    left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
    return x - left, y - top, w + left + right, h + top + bottom


class Program:
    """One run of the program under test; stop() ends it whatever happened."""

    def __init__(self, binary, title, args=(), env=None, stderr=None):
        self.binary = binary
        self.title = title
        # The private X server, whatever platform the caller's session uses,
        # unless the case sets the scene itself.
        if env is None:
            env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.args, self.env = list(args), env  # as started, for cases that depend on them
        self.process = subprocess.Popen([binary, *args], env=env, start_new_session=True,
                                        stderr=stderr)
        self.pid = self.process.pid
        self.stderr = stderr
        self.events = None  # an EventLog, when the events are recorded from the start
        self.window = None
        self.app = None
        self._controls = {}

    # --- start and stop -------------------------------------------------
    def wait_for_window(self, timeout=DEFAULT_TIMEOUT):
        out = run("xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.pid),
                  "--name", f"^{re.escape(self.title)}$", timeout=timeout)
        self.window = int(out.split()[0])
        self.app = wait_until(self._find_app, "the program on the accessibility bus", timeout)
        wait_until(lambda: self.find_frame() is not None, "the main window over AT-SPI", timeout)
        run("xdotool", "windowactivate", "--sync", str(self.window))
        self.wait_main_window_active(timeout)
        return self

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if safe(app.get_process_id) == self.pid:
                return app
        return None

    def find_frame(self):
        for child in children(self.app):
            if name_of(child) == self.title:
                return child
        return None

    def running(self):
        return self.process.poll() is None

    def close_window(self):
        """Closes the main window the polite way, as its close box does."""
        run("wmctrl", "-i", "-c", hex(self.window))

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise E2EFailure(f"the program did not end within {timeout:.0f} s")

    def stop(self):
        if self.running():
            os.killpg(self.pid, signal.SIGKILL)
            self.process.wait()

    # --- reading ---------------------------------------------------------
    # A control is named by its kind and a number, the number counting the
    # controls of that kind in the window's order, which is the order AT-SPI
    # lists them in. Nothing spoken holds the name itself, so it is found by
    # the role of its kind and that count.
    KIND_ROLES = {
        "StringGrid": pyatspi.ROLE_TABLE,
        "Edit": pyatspi.ROLE_TEXT,
        "Label": pyatspi.ROLE_LABEL,
        "Button": pyatspi.ROLE_PUSH_BUTTON,
        "CheckBox": pyatspi.ROLE_CHECK_BOX,
    }

    @classmethod
    def kind_and_count(cls, name):
        match = re.fullmatch(r"([A-Za-z]+)([1-9][0-9]*)", name)
        if match is None or match.group(1) not in cls.KIND_ROLES:
            raise E2EFailure(f"{name!r} is not the name of a control of the window")
        return cls.KIND_ROLES[match.group(1)], int(match.group(2))

    def main_window(self):
        return wait_until(self.find_frame, "the main window over AT-SPI")

    def control(self, name):
        """A control of the main window by its component name (Button1, Edit1 ...)."""
        if name not in self._controls:
            role, count = self.kind_and_count(name)
            frame = self.main_window()

            def find():
                found = [a for a in window_controls(frame) if safe(a.getRole) == role]
                return found[count - 1] if count <= len(found) else None
            self._controls[name] = wait_until(find, f"the control {name} over AT-SPI")
        return self._controls[name]

    def control_names(self):
        """The component names of the window's controls, as control() finds them."""
        counts = {}
        for acc in window_controls(self.main_window()):
            kind = next((k for k, r in self.KIND_ROLES.items() if r == safe(acc.getRole)), None)
            if kind is not None:
                counts[kind] = counts.get(kind, 0) + 1
        return [f"{kind}{n}" for kind, count in counts.items() for n in range(1, count + 1)]

    def alert(self):
        for child in children(self.app):
            if safe(child.getRole) == pyatspi.ROLE_ALERT:
                return child
        return None

    def wait_alert(self, timeout=DEFAULT_TIMEOUT):
        """The error box once it is up and has the keyboard: the window manager
        activates it a moment after it appears, and keys sent before that
        would go to the main window."""
        box = wait_until(self.alert, "the error box", timeout)
        wait_until(lambda: is_active(box), "the error box to become the active window", timeout)
        return box

    def wait_main_window_active(self, timeout=DEFAULT_TIMEOUT):
        wait_until(lambda: is_active(self.find_frame()), "the main window to be active", timeout)

    def wait_no_alert(self, timeout=DEFAULT_TIMEOUT):
        wait_until(lambda: self.alert() is None, "the error box to close", timeout)

    @staticmethod
    def alert_text(alert):
        """The message of a box: its one label with text."""
        label = find_descendant(alert, lambda a: safe(a.getRole) == pyatspi.ROLE_LABEL
                                and name_of(a) != "")
        return name_of(label) if label is not None else None

    def rss_kib(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise E2EFailure("no VmRSS for the program")

    # --- acting ----------------------------------------------------------
    def click(self, name, dx=None, dy=None):
        """Clicks a control: its centre, or (dx, dy) from its top-left corner."""
        x, y, w, h = extents_of(self.control(name))
        click_at(x + (w // 2 if dx is None else dx), y + (h // 2 if dy is None else dy))


# --- how a case starts the program ---------------------------------------------

APP_TITLE = "Dijagonale"  # derived from the executable's name
FORM_CAPTION = "Form1"

DISPLAYS = ("x", "x+wayland", "none")


@dataclass
class Start:
    """How a case starts the program: the words after its file in cases.txt,
    each NAME=VALUE (see there)."""

    args: list = field(default_factory=list)
    env: dict = field(default_factory=dict)
    file: str | None = None
    display: str = "x"
    stderr: str = "inherit"
    events: str | None = None

    @classmethod
    def parse(cls, words):
        start = cls()
        for word in words:
            name, _, value = word.partition("=")
            if name == "args":
                start.args.extend(shlex.split(value))
            elif name == "env" and "=" in value:
                variable, _, setting = value.partition("=")
                start.env[variable] = setting
            elif name == "file" and value and "/" not in value:
                start.file = value
            elif name == "display" and value in DISPLAYS:
                start.display = value
            elif name == "stderr" and value == "capture":
                start.stderr = value
            elif name == "events" and value == "before-start":
                start.events = value
            else:
                raise ValueError(f"cannot start the program with {word!r}")
        return start


def start_weston(runtime_dir):
    """A headless Wayland compositor beside the X server; returns it and its socket."""
    socket = "e2e-wayland"
    log = open(os.path.join(runtime_dir, "weston.log"), "w")
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", f"--socket={socket}",
                               "--no-config", "--idle-time=0"], stdout=log, stderr=log,
                              env=dict(os.environ, XDG_RUNTIME_DIR=runtime_dir),
                              start_new_session=True)
    wait_until(lambda: os.path.exists(os.path.join(runtime_dir, socket)), "weston's socket", 20)
    return weston, socket


def stop_process_group(process):
    os.killpg(process.pid, signal.SIGKILL)
    process.wait()


@contextlib.contextmanager
def started(binary, start=None):
    """The program started as start says, its main window up and active; on
    leaving, the program and whatever its start brought up are gone. The
    program's standard error goes to the file p.stderr with stderr=capture,
    and p.events (an EventLog) holds the events since before the start with
    events=before-start."""
    start = start or Start()
    if start.display == "none":
        raise ValueError("display=none: the case starts the program itself")
    with contextlib.ExitStack() as teardown:
        # The private X server, whatever platform the caller's session uses.
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        runtime_dir = os.environ.get("XDG_RUNTIME_DIR") or tempfile.gettempdir()
        if start.file is not None:
            folder = tempfile.mkdtemp(prefix="e2e-file.")
            teardown.callback(shutil.rmtree, folder, ignore_errors=True)
            copy = os.path.join(folder, start.file)
            shutil.copy(binary, copy)  # a copy: /proc/self/exe would resolve a link
            binary = copy
        if start.display == "x+wayland":
            weston, socket = start_weston(runtime_dir)
            teardown.callback(stop_process_group, weston)
            del env["QT_QPA_PLATFORM"]
            env.update(WAYLAND_DISPLAY=socket, XDG_SESSION_TYPE="wayland")
        env.update(start.env)
        errors = None
        if start.stderr == "capture":
            errors = teardown.enter_context(open(os.path.join(runtime_dir, "program.err"), "w+"))
        events = EventLog() if start.events else None  # before the start: the first focus counts
        p = Program(binary, FORM_CAPTION, args=start.args, env=env, stderr=errors)
        teardown.callback(p.stop)
        p.events = events
        p.wait_for_window()
        yield p


# --- steps a user takes -------------------------------------------------------

FORM_GEOMETRY = (192, 114, 696, 480)  # outer frame: left, top, width, height

# The grid's cells: a 2-pixel sunken border, then 64 + 1 by 24 + 1 pixels each.
GRID_BORDER, COL_PITCH, ROW_PITCH = 2, 65, 25

MATRIX = [["1", "2", "3"],
          ["4", "5", "6"],
          ["7", "8", "10"]]
MAIN_SUM, SECONDARY_SUM = "16", "15"


def conversion_error(text):
    return f"'{text}' is not a valid integer value."


def click_cell(p, col, row):
    x, y, _, _ = extents_of(p.control("StringGrid1"))
    click_at(x + GRID_BORDER + col * COL_PITCH + 32, y + GRID_BORDER + row * ROW_PITCH + 12)


def replace_edit_text(p, text):
    p.click("Edit1")
    key("ctrl+a")
    type_text(text)
    wait_until(lambda: text_of(p.control("Edit1")) == text, f"Edit1 to hold {text!r}")


def form_grid(p, order):
    replace_edit_text(p, order)
    p.click("Button1")


def enter_matrix(p, rows):
    """Types the matrix from cell (0, 0) on, moving with the arrow keys."""
    click_cell(p, 0, 0)
    for r, row in enumerate(rows):
        for c, text in enumerate(row):
            type_text(text)      # opens the editor with this first keystroke
            key("Return")        # and closes it again, so the arrows move the cell
            if c + 1 < len(row):
                key("Right")
        if r + 1 < len(rows):
            key("Down", "Home")


def tick(p, name):
    box = p.control(name)
    p.click(name)
    wait_until(lambda: safe(lambda: box.getState().contains(pyatspi.STATE_CHECKED)),
               f"{name} to be ticked")


def label(p, name):
    return safe(lambda: p.control(name).name, "")


def cell_place(cell):
    """(column, row) of a cell object, read as screen readers do: its index
    in the table, turned into row and column by the table."""
    def read():
        table = cell.parent.queryTable()
        index = cell.getIndexInParent()
        return table.getColumnAtIndex(index), table.getRowAtIndex(index)
    return safe(read)


def cell_text(cell):
    """A cell's whole text: its open editor's, else its name."""
    editor = safe(lambda: cell.getChildAtIndex(0)) if safe(lambda: cell.childCount, 0) else None
    return text_of(editor) if editor is not None else name_of(cell)


def current_cell(p):
    """The grid's current (selected) cell as AT-SPI shows it: ("column c, row r", text)."""
    grid = p.control("StringGrid1")
    for i in range(safe(lambda: grid.childCount, 0)):
        child = safe(lambda: grid.getChildAtIndex(i))
        if child is not None and safe(lambda: child.getState().contains(pyatspi.STATE_SELECTED)):
            place = cell_place(child)
            if place is not None:
                return f"column {place[0]}, row {place[1]}", cell_text(child)
    return None


def expect_error_box(p, text, timeout=5.0):
    """The box is up with the title as caption and the message; closes it with Enter."""
    box = p.wait_alert(timeout)
    check(box.name == APP_TITLE, f"error box caption {box.name!r}, expected {APP_TITLE!r}")
    shown = wait_until(lambda: Program.alert_text(box), "the error box's text")
    check(shown == text, f"error box text {shorten(shown)!r}, expected {shorten(text)!r}")
    key("Return")
    p.wait_no_alert()
    check(p.running(), "the program ended after the error box")
    p.wait_main_window_active()


def shorten(text, limit=80):
    if text is None or len(text) <= limit:
        return text
    return f"{text[:limit // 2]}...({len(text)} characters)...{text[-limit // 2:]}"


def typical_use(p):
    """Order 3, the nine numbers of MATRIX, both boxes ticked, the sums shown."""
    form_grid(p, "3")
    enter_matrix(p, MATRIX)
    tick(p, "CheckBox1")
    tick(p, "CheckBox2")
    p.click("Button2")
    wait_until(lambda: label(p, "Label2") == MAIN_SUM and label(p, "Label3") == SECONDARY_SUM,
               f"Label2 {MAIN_SUM} and Label3 {SECONDARY_SUM}")
    check(p.alert() is None, "an error box appeared during the typical use")


class Clipboard:
    """Owns the X clipboard through xclip until closed."""

    def __init__(self, text):
        if shutil.which("xclip") is None:
            raise E2EFailure("xclip is needed to paste large texts (Debian package xclip)")
        self.process = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet", "-i"],
                                        stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.process.stdin.write(text.encode())
        self.process.stdin.close()
        wait_until(lambda: subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t",
                                           "TARGETS"], capture_output=True).returncode == 0,
                   "xclip to own the clipboard")

    def close(self):
        self.process.kill()
        self.process.wait()


def paste(text):
    """Ctrl+V of text; the caller closes the returned Clipboard once it is read."""
    clipboard = Clipboard(text)
    try:
        key("ctrl+v")
        return clipboard
    except Exception:
        clipboard.close()
        raise
