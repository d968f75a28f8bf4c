# SPDX-License-Identifier: MIT
"""A matrix through the real X clipboard: pasted from another program, copied
back to one, and the grid's edit menu opened by a right press and the Menu key."""

import os
import signal
import subprocess
import time

import pyatspi

from driver import (MAIN_SUM, MATRIX, SECONDARY_SUM, Clipboard, EventLog, check, children,
                    click_at, click_cell, current_cell, extents_of, form_grid, key, label,
                    name_of, safe, tick, type_text, typical_use, wait_until)

MATRIX_TSV = "".join("\t".join(row) + "\r\n" for row in MATRIX)


def case_clipboard_paste_then_sums(p):
    form_grid(p, "3")
    click_cell(p, 0, 0)  # the current cell: opens its editor
    key("Return")        # closes it, so the keys are the grid's
    clipboard = Clipboard(MATRIX_TSV)
    try:
        key("ctrl+v")
        wait_until(lambda: current_cell(p) == ("column 0, row 0", "1"),
                   f"cell (0, 0) to hold 1 after the paste (shows {current_cell(p)})")
    finally:
        clipboard.close()
    tick(p, "CheckBox1")
    tick(p, "CheckBox2")
    p.click("Button2")
    wait_until(lambda: label(p, "Label2") == MAIN_SUM and label(p, "Label3") == SECONDARY_SUM,
               f"Label2 {MAIN_SUM} and Label3 {SECONDARY_SUM} over the pasted matrix "
               f"(show {label(p, 'Label2')!r}, {label(p, 'Label3')!r})")
    check(p.alert() is None, "an error box appeared after the paste")


def read_clipboard():
    result = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                            timeout=10)
    return result.stdout.decode() if result.returncode == 0 else None


def case_clipboard_copy_read_back(p):
    typical_use(p)
    click_cell(p, 0, 0)
    key("shift+Right", "shift+Right", "shift+Down", "shift+Down", "ctrl+c")
    expected = "".join("\t".join(row) + "\n" for row in MATRIX)
    wait_until(lambda: read_clipboard() == expected,
               f"another program to read the copied matrix (reads {read_clipboard()!r})")
    check(p.alert() is None, "an error box appeared after the copy")


def opened_menu(log, mark):
    """The items of the menu that opened after mark, as (name, enabled): Qt keeps
    popups out of the application's children, so the menu is found as the parent
    of its item that Down puts the focus on, as a screen reader hears it."""
    key("Down")
    event = log.wait_for(mark, "a menu item to take the focus",
                         lambda e: e.type.startswith("object:state-changed:focused")
                         and e.detail1 == 1 and e.role == pyatspi.ROLE_MENU_ITEM)
    menu = event.source.parent
    return [(name_of(c), bool(safe(lambda: c.getState().contains(pyatspi.STATE_ENABLED))))
            for c in children(menu) if safe(c.getRole) == pyatspi.ROLE_MENU_ITEM]


EXPECTED_MENU = [("Undo", False), ("Redo", False), ("Cut", True), ("Copy", True), ("Paste", True),
                 ("Delete", True), ("Select All", True)]


def case_clipboard_edit_menu(p):
    log = EventLog()
    form_grid(p, "3")
    click_cell(p, 1, 1)
    clipboard = Clipboard("5")
    try:
        x, y, _, _ = extents_of(p.control("StringGrid1"))
        mark = log.mark()
        click_at(x + 2 + 2 * 65 + 32, y + 2 + 2 * 25 + 12, button=3)  # a right press on (2, 2)
        items = opened_menu(log, mark)
        check(items == EXPECTED_MENU, f"the menu by a right press holds {items}")
        check(current_cell(p)[0] == "column 1, row 1", "the right press moved the current cell")
        key("Escape")
        mark = log.mark()
        key("Menu")
        items = opened_menu(log, mark)
        check(items == EXPECTED_MENU, f"the menu by the Menu key holds {items}")
        key("p")  # &Paste
        wait_until(lambda: current_cell(p) == ("column 1, row 1", "5"),
                   f"the menu's Paste to fill (1, 1) (shows {current_cell(p)})")
    finally:
        clipboard.close()
    check(p.alert() is None, "an error box appeared around the menu")


def paste_and_wait(p, text, cell):
    """Ctrl+V of text; returns once the current cell reads cell (the grid
    takes no keys until the paste has landed)."""
    clipboard = Clipboard(text)
    try:
        key("ctrl+v")
        wait_until(lambda: current_cell(p) == cell,
                   f"the current cell to read {cell} after the paste (reads {current_cell(p)})")
    finally:
        clipboard.close()


def case_clipboard_select_all(p):
    form_grid(p, "3")
    click_cell(p, 0, 0)
    key("Return")
    paste_and_wait(p, MATRIX_TSV, ("column 0, row 0", "1"))
    click_cell(p, 2, 1)
    key("ctrl+a", "ctrl+c")
    expected = "".join("\t".join(row) + "\n" for row in MATRIX)
    wait_until(lambda: read_clipboard() == expected,
               f"Ctrl+A then Ctrl+C to copy the whole matrix (reads {read_clipboard()!r})")
    check(current_cell(p) == ("column 0, row 0", "1"),
          f"Select All leaves the first cell current (shows {current_cell(p)})")
    key("Delete")
    wait_until(lambda: current_cell(p) == ("column 0, row 0", ""), "Delete to empty every cell")
    key("End")
    wait_until(lambda: current_cell(p) == ("column 2, row 0", ""), "cell (2, 0) to be empty")
    check(p.alert() is None, "an error box appeared around Select All")


def case_clipboard_paste_at_selection_top_left(p):
    form_grid(p, "3")
    click_cell(p, 1, 1)
    key("shift+Down", "shift+Right")  # selected downward: (2, 2) is current
    # (With a range selected, the driver's current cell is the first selected one.)
    time.sleep(0.3)
    paste_and_wait(p, "7\t8\n9\t10\n", ("column 1, row 1", "7"))
    key("Down")
    wait_until(lambda: current_cell(p) == ("column 1, row 2", "9"), "cell (1, 2) to hold 9")
    key("Right")
    wait_until(lambda: current_cell(p) == ("column 2, row 2", "10"), "cell (2, 2) to hold 10")
    check(p.alert() is None, "an error box appeared after the paste")


def case_clipboard_undo_redo_over_typing(p):
    form_grid(p, "3")
    click_cell(p, 0, 0)
    key("Return")
    paste_and_wait(p, "1\t2\n3\t4\n", ("column 0, row 0", "1"))
    type_text("99")
    key("Return")
    wait_until(lambda: current_cell(p) == ("column 0, row 0", "99"), "the typed 99 stored")
    steps = [("ctrl+z", "1", "the typing taken back, the paste kept"),
             ("ctrl+z", "", "the paste taken back"),
             ("ctrl+y", "1", "the paste put back"),
             ("ctrl+shift+z", "99", "the typing put back")]
    for keys, text, what in steps:
        key(keys)
        wait_until(lambda: current_cell(p) == ("column 0, row 0", text),
                   f"{keys}: {what} (shows {current_cell(p)})")
    check(p.alert() is None, "an error box appeared around undo and redo")


def case_clipboard_slow_owner(p):
    """An owner that answers late: the block lands where Ctrl+V was pressed,
    keys meanwhile write and move nothing, and Escape gives a paste up."""
    form_grid(p, "3")
    click_cell(p, 0, 0)
    key("Return")
    clipboard = Clipboard("1\t2\n")
    try:
        os.kill(clipboard.process.pid, signal.SIGSTOP)
        key("ctrl+v", "Right", "Down")
        type_text("55")
        key("Return")
        time.sleep(0.6)
        os.kill(clipboard.process.pid, signal.SIGCONT)
        wait_until(lambda: current_cell(p) == ("column 0, row 0", "1"),
                   f"the late block to land at (0, 0) (shows {current_cell(p)})")
        key("Right", "Down")
        wait_until(lambda: current_cell(p) == ("column 1, row 1", ""),
                   f"nothing typed into (1, 1) while the paste waited (shows {current_cell(p)})")
        os.kill(clipboard.process.pid, signal.SIGSTOP)
        key("ctrl+v", "Escape", "Left")
        wait_until(lambda: current_cell(p) == ("column 0, row 1", ""),
                   f"keys to work at once after Escape (shows {current_cell(p)})")
        os.kill(clipboard.process.pid, signal.SIGCONT)
        time.sleep(0.5)
        check(current_cell(p) == ("column 0, row 1", ""),
              f"the paste given up landed after all (shows {current_cell(p)})")
    finally:
        clipboard.close()
    check(p.alert() is None, "an error box appeared around the late pastes")
