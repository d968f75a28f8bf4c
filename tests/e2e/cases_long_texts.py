# SPDX-License-Identifier: MIT
"""Long texts: a megabyte pasted into the order box and into a cell, and keys
in a long text as a screen reader hears them."""

import time

import pyatspi

from driver import (check, click_cell, conversion_error, current_cell, expect_error_box, form_grid,
                    key, name_of, paste, pump_events, replace_edit_text, safe, text_of,
                    type_text, wait_until)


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
