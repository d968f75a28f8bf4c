# SPDX-License-Identifier: MIT
"""The main window: its place, size, names and layout whatever Qt is told, its
closing, its own scroll bars, and the names an empty title leaves."""

import os

from driver import (APP_TITLE, FORM_CAPTION, FORM_GEOMETRY, E2EFailure, Program, check,
                    current_cell, extents_of, frame_geometry, key, run, text_of, type_text,
                    wait_until, xprop, xprop_text)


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


def windows_of(pid):
    out = run("xdotool", "search", "--all", "--pid", str(pid), ".*", timeout=10) or ""
    return [int(w) for w in out.split()]


NAME_PROPERTIES = ("_NET_WM_NAME", "WM_NAME", "_NET_WM_ICON_NAME", "WM_ICON_NAME", "WM_CLASS")


def case_empty_title(p):
    """A program file whose name begins with a full stop has the empty title:
    error boxes and the task-bar entry have empty names, and nothing the window
    manager or a panel reads names the file. Started as a copy named .hidden."""
    hidden = os.path.basename(p.binary)[1:]
    check(hidden == "hidden", f"started as {p.binary!r}, not as a file named .hidden")
    check(xprop_text(p.window, "_NET_WM_ICON_NAME") == "", "the task-bar entry is not empty")
    check(xprop_text(p.window, "WM_ICON_NAME") == "", "the old icon name is not empty")
    p.click("Button1")  # Edit1 is empty: the conversion error
    p.wait_alert()
    shown = run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(p.pid), ".*").split()
    boxes = [int(w) for w in shown if int(w) != p.window]
    check(boxes, "no error box window")
    titles = {xprop_text(w, "_NET_WM_NAME") for w in boxes}
    check(titles <= {"", None}, f"error box title bars {titles}, expected empty")
    for window in windows_of(p.pid):
        for prop in NAME_PROPERTIES:
            value = xprop(window, prop)
            check(hidden not in value, f"window 0x{window:x} {prop}: {value!r}")
    key("Return")
    p.wait_no_alert()


def case_toolkit_options_change_nothing(p):
    """Qt's own options and its font-resolution setting change nothing. Started
    with a title, a geometry, right to left, another style, and twice the
    resolution."""
    check("-reverse" in p.args and p.env.get("QT_FONT_DPI") == "192",
          f"not started with Qt's options: {p.args} QT_FONT_DPI={p.env.get('QT_FONT_DPI')}")
    geometry = frame_geometry(p.window)
    check(geometry == FORM_GEOMETRY, f"outer frame {geometry}, expected {FORM_GEOMETRY}")
    check_layout(p)  # left to right, at the stored places, in the 11-pixel face
    check(xprop_text(p.window, "_NET_WM_NAME") == FORM_CAPTION, "the caption changed")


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
