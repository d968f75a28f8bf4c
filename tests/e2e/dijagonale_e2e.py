# SPDX-License-Identifier: MIT
"""End-to-end cases of Dijagonale: the real binary on a real X server, driven by
keys and clicks, read over AT-SPI. Usage: dijagonale_e2e.py BINARY CASE"""

import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

from driver import (E2EFailure, EventLog, Program, check, click_at, description_of,
                    extents_of, is_active, key, name_of, pump_events, run, safe, text_of, type_text,
                    wait_until, window_controls, xprop)

APP_TITLE = "Dijagonale"  # derived from the executable's name
FORM_CAPTION = "Form1"
FORM_GEOMETRY = (192, 114, 696, 480)  # outer frame: left, top, width, height

# The grid's cells: a 2-pixel sunken border, then 64 + 1 by 24 + 1 pixels each.
GRID_BORDER, COL_PITCH, ROW_PITCH = 2, 65, 25

MATRIX = [["1", "2", "3"],
          ["4", "5", "6"],
          ["7", "8", "10"]]
MAIN_SUM, SECONDARY_SUM = "16", "15"


def conversion_error(text):
    return f"'{text}' is not a valid integer value."


# --- steps a user takes -------------------------------------------------------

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
    form_grid(p, "3")
    enter_matrix(p, MATRIX)
    tick(p, "CheckBox1")
    tick(p, "CheckBox2")
    p.click("Button2")
    wait_until(lambda: label(p, "Label2") == MAIN_SUM and label(p, "Label3") == SECONDARY_SUM,
               f"Label2 {MAIN_SUM} and Label3 {SECONDARY_SUM}")
    check(p.alert() is None, "an error box appeared during the typical use")


# --- the cases ----------------------------------------------------------------

def case_typical_use(p):
    typical_use(p)
    # The grid is 3 x 3 now: from (2, 2), Right and Down stay in place, Up moves.
    click_cell(p, 2, 2)  # the current cell: opens its editor
    key("Return", "Right", "Down", "Up")
    wait_until(lambda: current_cell(p) == ("column 2, row 1", "6"),
               f"cell (2, 1) after Right, Down, Up from (2, 2) (shows {current_cell(p)})")
    check(p.alert() is None, "an error box appeared while moving in the formed grid")


def case_bad_diagonal_cell(p):
    typical_use(p)
    # A format directive, a quote and markup must all reach the box as typed.
    bad = "<b>5</b>%s'x"
    click_cell(p, 1, 1)
    type_text(bad)
    wait_until(lambda: current_cell(p) == ("column 1, row 1", bad), "the bad text in (1, 1)")
    p.click("Button2")
    expect_error_box(p, conversion_error(bad))  # and the main window is active again
    check((label(p, "Label2"), label(p, "Label3")) == (MAIN_SUM, SECONDARY_SUM),
          f"labels changed by a failed calculation: {label(p, 'Label2')!r} {label(p, 'Label3')!r}")


def case_press_on_cell_at_start(p):
    # The grid has the focus at start, so a key that moves the cell already
    # forms the grid from the empty Edit1 and fails.
    key("Down")
    wait_until(lambda: current_cell(p) == ("column 0, row 1", ""), "current cell (0, 1)")
    expect_error_box(p, conversion_error(""))

    click_cell(p, 1, 1)
    p.wait_alert()
    # While the box is up, the main window takes no input.
    p.click("Edit1")
    type_text("7")
    expect_error_box(p, conversion_error(""))
    check(text_of(p.control("Edit1")) == "", "Edit1 took input while the error box was open")

    click_cell(p, 1, 1)  # the current cell now: opens its editor, and fails again
    expect_error_box(p, conversion_error(""))
    check(current_cell(p) == ("column 1, row 1", ""), f"current cell {current_cell(p)}")
    check(label(p, "Label2") == "" and label(p, "Label3") == "", "labels changed")


def frame_geometry(window):
    info = run("xwininfo", "-id", str(window))
    field = {k.strip(): v.strip() for k, v in
             (line.split(":", 1) for line in info.splitlines() if ":" in line)}
    x, y = int(field["Absolute upper-left X"]), int(field["Absolute upper-left Y"])
    w, h = int(field["Width"]), int(field["Height"])
    extents = xprop(window, "_NET_FRAME_EXTENTS")
    left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
    return x - left, y - top, w + left + right, h + top + bottom


# Where each control sits in the client area: left, top, width, height; None
# where the size is the text's (labels' widths) or where AT-SPI reports the
# click area (box and text) rather than the control (a check box's size).
LAYOUT = {
    "Label1": (72, 32, None, 13),
    "Label2": (560, 128, None, 13),
    "Label3": (560, 208, None, 13),
    "StringGrid1": (40, 96, 249, 145),
    "Edit1": (96, 32, 89, 21),
    "Button1": (48, 280, 89, 33),
    "Button2": (176, 280, 89, 33),
    "CheckBox1": (384, None, None, None),
    "CheckBox2": (384, None, None, None),
}


def check_layout(p):
    origin_x, origin_y, _, _ = extents_of(p.find_frame())
    for name, expected in LAYOUT.items():
        x, y, w, h = extents_of(p.control(name))
        actual = (x - origin_x, y - origin_y, w, h)
        shown = tuple(a if e is not None else None for a, e in zip(actual, expected))
        check(shown == expected, f"{name} at {actual}, expected {expected}")


def xprop_text(window, prop):
    """The value of a text property, or None when the window has none."""
    out = xprop(window, prop)
    if "=" not in out:
        return None
    return out.split("=", 1)[1].strip().strip('"')


def case_window_geometry_and_names(p):
    geometry = frame_geometry(p.window)
    check(geometry == FORM_GEOMETRY, f"outer frame {geometry}, expected {FORM_GEOMETRY}")
    check_layout(p)
    title = xprop_text(p.window, "_NET_WM_NAME")
    check(title == FORM_CAPTION, f"title bar {title!r}, expected {FORM_CAPTION!r}")
    # Task bars name a window by its icon name; X has an old and a new property.
    icon_names = {xprop_text(p.window, "_NET_WM_ICON_NAME"), xprop_text(p.window, "WM_ICON_NAME")}
    check(icon_names == {APP_TITLE}, f"task-bar (icon) name {icon_names}, expected {APP_TITLE!r}")
    # Placed by its outer corner, whatever gravity the window manager honours.
    hints = xprop(p.window, "WM_NORMAL_HINTS")
    check("window gravity: NorthWest" in hints, f"size hints without north-west gravity: {hints!r}")
    managed = [line.split()[0] for line in run("wmctrl", "-l", "-p").splitlines()
               if line.split()[2] == str(p.pid)]
    check(managed == [f"0x{p.window:08x}"],
          f"windows of the program on the desktop: {managed}; only the main window should be")
    wm_class = xprop(p.window, "WM_CLASS")
    check(wm_class.endswith(f'"{APP_TITLE}"'), f"WM_CLASS {wm_class!r}, class not {APP_TITLE!r}")


def case_close_with_bad_texts(p):
    type_text("zz")   # the grid has the focus at start: this opens its editor
    key("Tab")        # on to Edit1, without a click on the grid
    type_text("bad")
    wait_until(lambda: text_of(p.control("Edit1")) == "bad", "Edit1 to hold 'bad'")
    check(current_cell(p) == ("column 0, row 0", "zz"), f"cell (0, 0) is {current_cell(p)}")
    p.close_window()
    try:
        code = p.wait_exit()
    except E2EFailure:
        box = p.alert()
        raise E2EFailure("the program did not end on close" +
                         (f"; a box asks: {Program.alert_text(box)!r}" if box else ""))
    check(code == 0, f"exit code {code}, expected 0")


def case_grid_current_cell(p):
    cell = lambda: current_cell(p)
    wait_until(lambda: cell() == ("column 0, row 0", ""), "current cell (0, 0) at start")
    key("Tab")
    type_text("3")
    key("shift+Tab")  # back to the grid; Edit1 now holds an order, so moves form no error
    for keys, expected in [(["Down"], ("column 0, row 1", "")),
                           (["Right"], ("column 1, row 1", "")),
                           (["4", "2"], ("column 1, row 1", "42")),
                           (["BackSpace"], ("column 1, row 1", "4")),
                           (["Up"], ("column 1, row 0", "")),
                           (["Down"], ("column 1, row 1", "4"))]:
        key(*keys)
        wait_until(lambda: cell() == expected, f"{expected} after {keys} (shows {cell()})")
    check(p.alert() is None, "an error box appeared while moving with an order in Edit1")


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
    clipboard = Clipboard(text)
    try:
        key("ctrl+v")
        return clipboard
    except Exception:
        clipboard.close()
        raise


def timed_error_box(p, action, text):
    start = time.monotonic()
    action()
    p.wait_alert(timeout=5.0)
    print(f"error box for a {len(text)}-character text after {time.monotonic() - start:.2f} s")
    expect_error_box(p, conversion_error(text))


def case_large_texts(p):
    megabyte = 1 << 20
    order = "9" * megabyte           # digits, but far out of range
    p.click("Edit1")
    clipboard = paste(order)
    try:
        wait_until(lambda: len(text_of(p.control("Edit1"))) == len(order),
                   f"Edit1 to hold all {len(order)} pasted characters "
                   f"(holds {len(text_of(p.control('Edit1')))})")
    finally:
        clipboard.close()
    timed_error_box(p, lambda: p.click("Button1"), order)

    form_grid(p, "1")
    cell_text = "x" * megabyte
    click_cell(p, 0, 0)              # the current cell: opens its editor
    clipboard = paste(cell_text)
    try:
        wait_until(lambda: (current_cell(p) or ("", ""))[1] == cell_text,
                   f"cell (0, 0) to hold all {len(cell_text)} pasted characters")
    finally:
        clipboard.close()
    timed_error_box(p, lambda: p.click("Button2"), cell_text)

    # Still responsive: the next action is handled at once.
    replace_edit_text(p, "2")
    p.click("Button1")
    check(p.alert() is None and p.running(), "the program is not usable after large texts")


def case_long_text_editing(p):
    """Keys in a long text act on all of it, and a screen reader is told of each
    change and caret move in positions of the whole text."""
    size = 100_000
    text = "".join(str(i % 10) for i in range(size))
    edit = p.control("Edit1")
    changes, carets = [], []

    def record(event):
        if safe(lambda: event.source.getRole()) != pyatspi.ROLE_TEXT or name_of(event.source) != "N":
            return
        if event.type.startswith("object:text-changed"):
            changes.append((event.type.split(":")[2], event.detail1, event.detail2))
        else:
            carets.append(event.detail1)

    pyatspi.Registry.registerEventListener(record, "object:text-changed:insert",
                                           "object:text-changed:delete", "object:text-caret-moved")
    p.click("Edit1")
    key("ctrl+a", "BackSpace")
    wait_until(lambda: text_of(edit) == "", "Edit1 to be empty")
    pump_events()
    del changes[:], carets[:]
    clipboard = paste(text)
    try:
        wait_until(lambda: len(text_of(edit)) == size, f"Edit1 to hold all {size} characters")
    finally:
        clipboard.close()
    key("End")
    type_text("ab")
    key("Home", "Right", "Right", "Right", "Delete")
    expected = text[:3] + text[4:] + "ab"
    wait_until(lambda: text_of(edit) == expected, "Edit1 to hold the edited text")
    caret = safe(lambda: edit.queryText().caretOffset)
    check(caret == 3, f"the caret is at {caret}, not after the third character")
    wanted = [("insert", 0, size), ("insert", size, 1), ("insert", size + 1, 1), ("delete", 3, 1)]
    wait_until(lambda: pump_events() or changes == wanted,
               f"the changes a screen reader hears: {changes}, not {wanted}")
    check(carets and carets[-1] == 3, f"the caret moves heard: {carets[-8:]}")
    check(all(0 <= c <= size + 2 for c in carets), f"caret moves out of the text: {carets}")
    pyatspi.Registry.deregisterEventListener(record, "object:text-changed:insert",
                                             "object:text-changed:delete", "object:text-caret-moved")


def case_repeated_errors(p):
    p.click("Button1")  # the pointer stays on Formiraj from here on
    expect_error_box(p, conversion_error(""))

    def fail_once():
        run("xdotool", "click", "1")
        p.wait_alert()
        key("Return")
        p.wait_no_alert()

    for _ in range(30):  # let the first boxes fill the caches
        fail_once()
    before = p.rss_kib()
    rounds = 300
    for _ in range(rounds):
        fail_once()
    after = p.rss_kib()
    print(f"VmRSS {before} KiB before, {after} KiB after {rounds} error boxes")
    check(p.running(), "the program ended during repeated errors")
    check(after - before < 2048, f"resident memory grew by {after - before} KiB")


def windows_of(pid):
    out = run("xdotool", "search", "--all", "--pid", str(pid), ".*", timeout=10) or ""
    return [int(w) for w in out.split()]


NAME_PROPERTIES = ("_NET_WM_NAME", "WM_NAME", "_NET_WM_ICON_NAME", "WM_ICON_NAME", "WM_CLASS")


def case_empty_title(p):
    """A program file whose name begins with a full stop has the empty title:
    error boxes and the task-bar entry have empty names, and nothing the window
    manager or a panel reads names the file."""
    p.stop()
    folder = tempfile.mkdtemp(prefix="e2e-title.")
    hidden = os.path.join(folder, ".hidden")
    shutil.copy(p.binary, hidden)  # a copy: /proc/self/exe would resolve a link
    q = Program(hidden, FORM_CAPTION)
    try:
        q.wait_for_window()
        check(xprop_text(q.window, "_NET_WM_ICON_NAME") == "", "the task-bar entry is not empty")
        check(xprop_text(q.window, "WM_ICON_NAME") == "", "the old icon name is not empty")
        q.click("Button1")  # Edit1 is empty: the conversion error
        q.wait_alert()
        shown = run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(q.pid), ".*").split()
        boxes = [int(w) for w in shown if int(w) != q.window]
        check(boxes, "no error box window")
        titles = {xprop_text(w, "_NET_WM_NAME") for w in boxes}
        check(titles <= {"", None}, f"error box title bars {titles}, expected empty")
        for window in windows_of(q.pid):
            for prop in NAME_PROPERTIES:
                value = xprop(window, prop)
                check("hidden" not in value, f"window 0x{window:x} {prop}: {value!r}")
        key("Return")
        q.wait_no_alert()
    finally:
        q.stop()
        shutil.rmtree(folder, ignore_errors=True)


def case_toolkit_options_change_nothing(p):
    """Qt's own options and its font-resolution setting change nothing."""
    p.stop()
    args = ["-qwindowtitle", "Other", "-qwindowgeometry", "300x200+10+10", "-reverse",
            "-style", "fusion", "-geometry", "300x200+10+10", "-title", "Other"]
    q = Program(p.binary, FORM_CAPTION, args=args,
                env=dict(os.environ, QT_QPA_PLATFORM="xcb", QT_FONT_DPI="192"))
    try:
        q.wait_for_window()
        geometry = frame_geometry(q.window)
        check(geometry == FORM_GEOMETRY, f"outer frame {geometry}, expected {FORM_GEOMETRY}")
        check_layout(q)  # left to right, at the stored places, in the 11-pixel face
        check(xprop_text(q.window, "_NET_WM_NAME") == FORM_CAPTION, "the caption changed")
    finally:
        q.stop()


def case_no_window_system(p):
    """Where no window system answers: one line naming the cause, exit code 1."""
    p.stop()
    base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY",
                                                              "QT_QPA_PLATFORM")}
    scenes = [("no DISPLAY", {}, "DISPLAY is not set"),
              ("no server", {"DISPLAY": ":199"}, '":199"'),
              ("unknown platform", {"DISPLAY": os.environ["DISPLAY"], "QT_QPA_PLATFORM": "nonsense"},
               '"nonsense"')]
    for what, extra, cause in scenes:
        done = subprocess.run([p.binary], env=dict(base, **extra), capture_output=True, text=True,
                              timeout=20)
        lines = done.stderr.splitlines()
        check(done.returncode == 1, f"{what}: exit status {done.returncode}, expected 1")
        check(len(lines) == 1 and cause in lines[0], f"{what}: standard error {done.stderr!r}")


def start_weston(runtime_dir):
    socket = "e2e-wayland"
    log = open(os.path.join(runtime_dir, "weston.log"), "w")
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", f"--socket={socket}",
                               "--no-config", "--idle-time=0"], stdout=log, stderr=log,
                              env=dict(os.environ, XDG_RUNTIME_DIR=runtime_dir),
                              start_new_session=True)
    wait_until(lambda: os.path.exists(os.path.join(runtime_dir, socket)), "weston's socket", 20)
    return weston, socket


def case_x_first_on_wayland(p):
    """With a Wayland display beside the X one, the window goes to X, at its place,
    and nothing is said about Wayland."""
    p.stop()
    runtime_dir = os.environ["XDG_RUNTIME_DIR"]
    weston, socket = start_weston(runtime_dir)
    errors = open(os.path.join(runtime_dir, "program.err"), "w+")
    env = {k: v for k, v in os.environ.items() if k != "QT_QPA_PLATFORM"}
    env.update(WAYLAND_DISPLAY=socket, XDG_SESSION_TYPE="wayland")
    q = Program(p.binary, FORM_CAPTION, env=env, stderr=errors)
    try:
        q.wait_for_window()
        geometry = frame_geometry(q.window)
        check(geometry == FORM_GEOMETRY, f"outer frame {geometry}, expected {FORM_GEOMETRY}")
        errors.seek(0)
        said = [line for line in errors.read().splitlines() if "ayland" in line]
        check(not said, f"the program spoke of Wayland: {said}")
    finally:
        q.stop()
        os.killpg(weston.pid, 9)
        weston.wait()


def case_wheel_over_window_scroll_bars(p):
    """With the window smaller than its controls, a notch over the window's own
    scroll bar moves the focused grid's current cell; the window does not scroll."""
    run("xdotool", "windowsize", "--sync", str(p.window), "300", "200")
    key("Tab")
    type_text("5")
    key("shift+Tab")  # back to the grid; Edit1 holds an order, so moves form no error
    grid = p.control("StringGrid1")
    before = extents_of(grid)
    info = {k: int(v) for k, v in (line.split("=") for line in
            run("xdotool", "getwindowgeometry", "--shell", str(p.window)).split() if "=" in line)}
    # The vertical scroll bar runs down the client area's right edge.
    run("xdotool", "mousemove", "--window", str(p.window), str(info["WIDTH"] - 5), "60")
    run("xdotool", "click", "5")
    wait_until(lambda: current_cell(p) == ("column 0, row 1", ""), "the current cell on row 1")
    check(extents_of(grid) == before, f"the window scrolled: grid {before} -> {extents_of(grid)}")
    check(p.alert() is None, "an error box came up")


# --- the seeded soak ------------------------------------------------------------

SOAK_KEYS = ["Up", "Down", "Left", "Right", "Prior", "Next", "Home", "End", "ctrl+Home",
             "ctrl+End", "ctrl+Prior", "ctrl+Next", "ctrl+Up", "ctrl+Down", "Tab", "shift+Tab",
             "Return", "Escape", "F2", "BackSpace", "Delete", "ctrl+a", "ctrl+c", "ctrl+v",
             "ctrl+x", "ctrl+z", "1", "7", "minus", "x", "space", "apostrophe"]
SOAK_ORDERS = ["3", "5", "1", "2147483647", "0", "-7", "-2147483648", "abc", "12x", " 4",
               "0x1F", "2147483648", ""]


def soak_text(rng):
    """A text to paste: short numbers and words, direction marks, binary-looking
    characters from many scripts, and now and then a large one."""
    kind = rng.randrange(10)
    if kind < 3:
        return str(rng.randint(-10 ** 6, 10 ** 6))
    if kind < 5:
        return "".join(rng.choice("abc xyz'%<>&") for _ in range(rng.randint(1, 40)))
    if kind < 6:
        return "\u202e" + str(rng.randint(0, 999)) + "\u202dx\u200f"
    if kind < 9:
        return "".join(chr(rng.choice([rng.randint(1, 0x1f), rng.randint(0x80, 0x2fff),
                                       rng.randint(0x3000, 0xd7ff), rng.randint(0xe000, 0xfffd)]))
                       for _ in range(rng.randint(1, 3000)))
    return rng.choice("9x") * rng.choice([1 << 16, 1 << 20])


class Soak:
    """Random actions drawn from one seed; the program's answers (error boxes)
    are closed as they come and draw nothing from the seed, so a seed replays."""

    def __init__(self, p, rng):
        self.p, self.rng = p, rng
        self.clipboard = None
        self.done = []
        x, y, w, h = extents_of(p.find_frame())
        self.area = (x, y, w, h)
        self.controls = {name: extents_of(p.control(name)) for name in
                         ("Edit1", "Button1", "Button2", "StringGrid1", "CheckBox1", "CheckBox2")}

    @staticmethod
    def click(x, y, button):
        # Without --sync: a move to where the pointer already is never ends.
        run("xdotool", "mousemove", str(x), str(y), "click", str(button))

    def point_in(self, extents):
        x, y, w, h = extents
        return x + self.rng.randrange(max(w, 1)), y + self.rng.randrange(max(h, 1))

    def act(self):
        rng = self.rng
        roll = rng.randrange(100)
        if roll < 15:
            x, y = self.point_in(self.area)
            button = rng.choice([1, 1, 3])
            self.done.append(f"click {button} at ({x}, {y})")
            self.click(x, y, button)
        elif roll < 35:
            name = rng.choice(list(self.controls))
            x, y = self.point_in(self.controls[name])
            button = rng.choice([1, 1, 1, 3])
            self.done.append(f"click {button} on {name} at ({x}, {y})")
            self.click(x, y, button)
        elif roll < 70:
            keys = [rng.choice(SOAK_KEYS) for _ in range(rng.randint(1, 4))]
            self.done.append(f"keys {keys}")
            key(*keys)
        elif roll < 80:
            x, y = self.point_in(rng.choice([self.area, self.controls["StringGrid1"]]))
            button, turns = rng.choice([4, 5]), rng.randint(1, 3)
            self.done.append(f"wheel {button} x{turns} at ({x}, {y})")
            run("xdotool", "mousemove", str(x), str(y), "click", "--repeat", str(turns),
                "--delay", "5", str(button))
        elif roll < 92:
            text = soak_text(rng)
            self.done.append(f"paste {len(text)} characters")
            self.paste(text)
        else:
            order = rng.choice(SOAK_ORDERS)
            self.done.append(f"order {order!r}")
            x, y = self.point_in(self.controls["Edit1"])
            self.click(x, y, 1)
            self.close_boxes()
            key("ctrl+a")
            if order:
                type_text(order)
            else:
                key("Delete")
            x, y = self.point_in(self.controls["Button1"])
            self.click(x, y, 1)
        self.close_boxes()

    def paste(self, text):
        # The owner of the last paste stays until the next one: the program
        # reads the clipboard while it handles the key.
        if self.clipboard is not None:
            self.clipboard.close()
        self.clipboard = paste(text)

    def close_boxes(self):
        """Closes every error box that comes up, with Enter once it has the keyboard."""
        for _ in range(20):
            box = self.p.alert()
            if box is None:
                return
            self.p.wait_alert(timeout=10.0)
            key("Return")
            wait_until(lambda: not is_active(box), "the error box to close", timeout=10.0)
        check(self.p.alert() is None, "error boxes keep coming")

    def check_alive(self, rss_start, rss_limit_kib):
        check(self.p.running(), "the program ended during the soak")
        start = time.monotonic()
        frame = wait_until(self.p.find_frame, "the main window over AT-SPI", timeout=5.0)
        answered = time.monotonic() - start
        check(frame is not None and answered < 5.0, f"AT-SPI answered after {answered:.1f} s")
        rss = self.p.rss_kib()
        check(rss - rss_start < rss_limit_kib,
              f"resident memory grew from {rss_start} to {rss} KiB during the soak")
        return rss

    def close(self):
        if self.clipboard is not None:
            self.clipboard.close()
            self.clipboard = None


def ensure_ticked(p, name):
    box = p.control(name)
    if not safe(lambda: box.getState().contains(pyatspi.STATE_CHECKED)):
        tick(p, name)


def case_soak(p):
    """Random clicks, keys, wheel turns, pastes and orders from a printed seed
    for a bounded time; the program stays alive, answering and bounded in
    memory, works normally afterwards and ends with exit code 0.
    DIAG_SOAK_SEED replays a seed, DIAG_SOAK_SECONDS sets the time and
    DIAG_SOAK_ACTIONS the number of actions instead."""
    seed = int(os.environ.get("DIAG_SOAK_SEED") or random.SystemRandom().randrange(1 << 32))
    seconds = float(os.environ.get("DIAG_SOAK_SECONDS", "60"))
    actions = int(os.environ.get("DIAG_SOAK_ACTIONS", "0"))
    rss_limit_kib = int(os.environ.get("DIAG_SOAK_RSS_MIB", "300")) * 1024
    print(f"soak seed {seed} (replay with DIAG_SOAK_SEED={seed})", flush=True)
    # The accessibility library caches states from when it first saw an object;
    # a box first seen while it was being built would stay inactive for ever.
    from gi.repository import Atspi
    p.app.set_cache_mask(Atspi.Cache(int(Atspi.Cache.DEFAULT) & ~int(Atspi.Cache.STATES)))
    soak = Soak(p, random.Random(seed))
    rss_start = p.rss_kib()
    peak = rss_start
    end = time.monotonic() + seconds
    count = 0
    try:
        while (count < actions) if actions else (time.monotonic() < end):
            soak.act()
            count += 1
            if count % 25 == 0:
                peak = max(peak, soak.check_alive(rss_start, rss_limit_kib))
        peak = max(peak, soak.check_alive(rss_start, rss_limit_kib))
    except Exception as failure:
        recent = "\n  ".join(soak.done[-15:])
        raise E2EFailure(f"seed {seed}, action {count}: {failure}\n last actions:\n  {recent}")
    finally:
        soak.close()
    print(f"soak: {count} actions (DIAG_SOAK_ACTIONS={count} replays them), "
          f"VmRSS {rss_start} KiB at start, peak {peak} KiB", flush=True)

    # Afterwards it works as ever: form 1, one value, both boxes, the sums.
    key("Escape")  # a menu left open by a right click
    soak.close_boxes()
    form_grid(p, "1")
    soak.close_boxes()
    check(p.alert() is None, "forming 1 failed after the soak")
    click_cell(p, 0, 0)
    type_text("42")
    key("Return")
    ensure_ticked(p, "CheckBox1")
    ensure_ticked(p, "CheckBox2")
    p.click("Button2")
    wait_until(lambda: label(p, "Label2") == "42" and label(p, "Label3") == "42",
               f"Label2 and Label3 to show 42 (show {label(p, 'Label2')!r}, {label(p, 'Label3')!r})")
    p.close_window()
    code = p.wait_exit(timeout=30)
    check(code == 0, f"exit code {code}, expected 0")

def relation_targets(acc, relation):
    def read():
        return [r.getTarget(i) for r in acc.getRelationSet() if r.getRelationType() == relation
                for i in range(r.getNTargets())]
    return safe(read, [])


def is_cell_at(event, col, row):
    return event.role == pyatspi.ROLE_TABLE_CELL and cell_place(event.source) == (col, row)


def focus_on(log, mark, what, predicate):
    """The focus event a step must bring; no later focus may take it elsewhere."""
    event = log.wait_for(mark, what, lambda e: e.type.startswith("focus") and predicate(e))
    time.sleep(0.3)
    last = log.since(mark, "focus")[-1]
    check(predicate(last), f"after {what} the focus went on to {last}")
    return event


def case_screen_reader_walk(p):
    """A keyboard-only walk as a screen reader hears it, over the events it receives."""
    p.stop()
    log = EventLog()  # before the start: the first focus counts too
    q = Program(p.binary, FORM_CAPTION)
    try:
        walk(q, log)
    finally:
        q.stop()


def walk(p, log):
    p.wait_for_window()
    frame = p.find_frame()
    check(safe(frame.getRole) == pyatspi.ROLE_FRAME, f"the window's role {safe(frame.getRoleName)}")
    grid = p.control("StringGrid1")
    check(name_of(grid) == "Matrica", f"the grid is named {name_of(grid)!r}")
    start = focus_on(log, 0, "the first cell focused at start", lambda e: is_cell_at(e, 0, 0))
    check(safe(lambda: start.source.parent.getRole()) == pyatspi.ROLE_TABLE, "cell outside a table")
    for acc in window_controls(frame):
        said = name_of(acc) + " " + description_of(acc)
        check(not any(n in said for n in Program.CONTROLS), f"a component name is spoken: {said!r}")

    mark = log.mark()
    key("Tab")
    edit = focus_on(log, mark, "the order box focused", lambda e: e.role == pyatspi.ROLE_TEXT)
    check(edit.name == "N", f"the order box is named {edit.name!r}")
    labels = relation_targets(edit.source, pyatspi.RELATION_LABELLED_BY)
    check([name_of(a) for a in labels] == ["N"], f"the order box is labelled by {labels}")
    check(relation_targets(labels[0], pyatspi.RELATION_LABEL_FOR) == [edit.source],
          "the label N is not the label for the order box")
    type_text("3")
    wait_until(lambda: text_of(edit.source) == "3", "the order box to hold 3")

    mark = log.mark()
    key("Tab")
    focus_on(log, mark, "Formiraj focused", lambda e: e.name == "Formiraj")
    key("space")
    table = grid.queryTable()
    wait_until(lambda: (table.nRows, table.nColumns) == (3, 3), "a table of 3 rows and 3 columns")

    mark = log.mark()
    key("shift+Tab", "shift+Tab")
    focus_on(log, mark, "the current cell focused from Shift+Tab", lambda e: is_cell_at(e, 0, 0))

    for r, row in enumerate(MATRIX):
        for c, text in enumerate(row):
            mark = log.mark()
            type_text(text)
            editor = focus_on(log, mark, f"the editor of ({c}, {r})",
                              lambda e: e.role == pyatspi.ROLE_TEXT and e.name != "N")
            check(editor.name == f"row {r + 1}, column {c + 1}", f"editor named {editor.name!r}")
            check(is_cell_at(_as_event(editor.source.parent), c, r),
                  f"the editor of ({c}, {r}) is not under its cell")
            mark = log.mark()
            key("Return")
            back = focus_on(log, mark, f"the cell ({c}, {r}) after Enter",
                            lambda e: is_cell_at(e, c, r))
            check(back.name == text, f"cell ({c}, {r}) says {back.name!r}, expected {text!r}")
            check(back.description == f"row {r + 1}, column {c + 1}",
                  f"cell ({c}, {r}) described {back.description!r}")
            step = ["Right"] if c + 1 < len(row) else (["Down", "Home"] if r + 1 < len(MATRIX) else [])
            if step:
                mark = log.mark()
                key(*step)
                to = (c + 1, r) if c + 1 < len(row) else (0, r + 1)
                moved = focus_on(log, mark, f"the move to {to}", lambda e: is_cell_at(e, *to))
                check(moved.source != back.source, "a move focused the same object")
    check(safe(lambda: grid.childCount, 99) <= 4 * 6 + 1, "the table lists more than its view")

    key("Tab", "Tab", "Tab")  # the order box, Formiraj, Racunaj
    for caption in ("Suma glavne dijagonale", "Suma sporedne dijagonale"):
        mark = log.mark()
        key("Tab")
        focus_on(log, mark, f"{caption} focused", lambda e: e.name == caption)
        mark = log.mark()
        key("space")
        log.wait_for(mark, f"{caption} ticked",
                     lambda e: e.type == "object:state-changed:checked" and e.detail1 == 1)
    mark = log.mark()
    key("shift+Tab", "shift+Tab")
    focus_on(log, mark, "Racunaj focused", lambda e: e.name == "Racunaj")
    mark = log.mark()
    key("space")
    note = log.wait_for(mark, "the sums announced",
                        lambda e: e.role == pyatspi.ROLE_NOTIFICATION and e.detail1 == 1)
    expected = f"Suma glavne dijagonale {MAIN_SUM}, Suma sporedne dijagonale {SECONDARY_SUM}"
    check(note.name == expected, f"announced {note.name!r}, expected {expected!r}")
    check(not log.since(mark, "focus"), "the announcement moved the focus")
    check((label(p, "Label2"), label(p, "Label3")) == (MAIN_SUM, SECONDARY_SUM), "labels")
    for name, total in (("CheckBox1", MAIN_SUM), ("CheckBox2", SECONDARY_SUM)):
        mark = log.mark()
        key("Tab")
        box = focus_on(log, mark, f"{name} focused", lambda e: e.role == pyatspi.ROLE_CHECK_BOX)
        check(box.description == total, f"{box.name} speaks {box.description!r}, not {total!r}")

    # A bad diagonal cell: the error box is spoken, and the focus comes back.
    click_cell(p, 1, 1)  # the current cell is (2, 2): this moves to (1, 1)
    type_text("x")
    key("Return")
    mark = log.mark()
    p.click("Button2")
    log.wait_for(mark, "the error box", lambda e: e.role == pyatspi.ROLE_ALERT)
    box = p.wait_alert()
    check(Program.alert_text(box) == conversion_error("x"), "the error box's text")
    mark = log.mark()
    key("Return")
    p.wait_no_alert()
    focus_on(log, mark, "Racunaj focused again after the box", lambda e: e.name == "Racunaj")


def _as_event(acc):
    """An object dressed as an event, for the predicates that take events."""
    class Seen:
        pass
    seen = Seen()
    seen.source, seen.role = acc, safe(acc.getRole)
    return seen


def case_table_reading_stays_bounded(p):
    """A screen reader reads every cell of a row on each move: at the largest
    order that must neither grow the program nor fail."""
    p.click("Edit1")
    type_text("2147483647")
    p.click("Button1")
    table = p.control("StringGrid1").queryTable()
    wait_until(lambda: table.nColumns == 2147483647, "the largest order")
    for _ in range(300):
        table.getAccessibleAt(0, 0)  # warm up the bus caches
    before = p.rss_kib()
    for col in range(0, 2147483647, 2147483647 // 1000):
        cell = table.getAccessibleAt(0, col)
        check(cell is not None, f"no cell at column {col}")
    after = p.rss_kib()
    print(f"VmRSS {before} KiB before, {after} KiB after 1000 far cells")
    check(after - before < 1024, f"resident memory grew by {after - before} KiB")
    last = table.getAccessibleAt(2147483646, 2147483646)
    check(description_of(last) == "row 2147483647, column 2147483647", "the far corner's place")


CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        print(f"usage: {sys.argv[0]} BINARY CASE; cases: {', '.join(CASES)}", file=sys.stderr)
        return 2
    binary, case = sys.argv[1], sys.argv[2]
    program = Program(binary, FORM_CAPTION)
    try:
        program.wait_for_window()
        CASES[case](program)
        if program.running():
            check(program.alert() is None, "an error box is still open at the end")
        print(f"{case}: passed")
        return 0
    except (E2EFailure, subprocess.TimeoutExpired) as failure:
        print(f"{case}: FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        program.stop()


if __name__ == "__main__":
    sys.exit(main())
