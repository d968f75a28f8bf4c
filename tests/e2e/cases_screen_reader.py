# SPDX-License-Identifier: MIT
"""What a screen reader learns: a keyboard-only walk over the events it
receives, reading the largest table, the selected cells, and what the
program announces (its sums, forming, block operations, selections, menus)."""

import time

import pyatspi

from driver import (MAIN_SUM, MATRIX, SECONDARY_SUM, Clipboard, EventLog, Program, cell_place, check,
                    click_cell, conversion_error, description_of, form_grid, key, label, name_of,
                    pump_events, safe, text_of, type_text, wait_until, window_controls)


class Announcements:
    """What the program announces, as a screen reader hears it: Qt's own
    announcement (object:announcement, Qt 6.8 on) or the showing of a
    notification named by the text (before)."""

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(
            self._record, "object:announcement", "object:state-changed:showing")

    def _record(self, event):
        if event.type.startswith("object:announcement"):
            if isinstance(event.any_data, str):
                self.heard.append(event.any_data)
        elif event.detail1 == 1 and safe(event.source.getRole) == pyatspi.ROLE_NOTIFICATION:
            self.heard.append(name_of(event.source))

    def mark(self):
        pump_events()
        return len(self.heard)

    def since(self, mark):
        pump_events()
        return self.heard[mark:]

    def wait_for(self, mark, what, predicate):
        return wait_until(lambda: next((t for t in self.since(mark) if predicate(t)), None),
                          f"{what} (heard: {self.since(mark)})")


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
    """A keyboard-only walk as a screen reader hears it, over the events it
    receives. Started with the events recorded from before the start: the
    first focus counts too."""
    check(p.events is not None, "not started with the events recorded from the start")
    walk(p, p.events)


def walk(p, log):
    frame = p.find_frame()
    check(safe(frame.getRole) == pyatspi.ROLE_FRAME, f"the window's role {safe(frame.getRoleName)}")
    grid = p.control("StringGrid1")
    check(name_of(grid) == "Matrica", f"the grid is named {name_of(grid)!r}")
    start = focus_on(log, 0, "the first cell focused at start", lambda e: is_cell_at(e, 0, 0))
    check(safe(lambda: start.source.parent.getRole()) == pyatspi.ROLE_TABLE, "cell outside a table")
    names = p.control_names()
    check(len(names) == 9, f"the window's nine controls over AT-SPI, found {names}")
    for acc in window_controls(frame):
        said = name_of(acc) + " " + description_of(acc)
        check(not any(n in said for n in names), f"a component name is spoken: {said!r}")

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
    # What a word move to the end makes a tool ask: the pieces at and before
    # the end. Qt's own answer walked the text for ever and the program hung.
    box = edit.source.queryText()
    asked = {"word at the end": box.getTextAtOffset(1, pyatspi.TEXT_BOUNDARY_WORD_START),
             "word before the end": box.getTextBeforeOffset(1, pyatspi.TEXT_BOUNDARY_WORD_START),
             "sentence at the end": box.getTextAtOffset(1, pyatspi.TEXT_BOUNDARY_SENTENCE_START),
             "line at the end": box.getTextAtOffset(1, pyatspi.TEXT_BOUNDARY_LINE_START)}
    wanted = {"word at the end": ("", 1, 1), "word before the end": ("3", 0, 1),
              "sentence at the end": ("", 1, 1), "line at the end": ("3", 0, 1)}
    for what, answer in asked.items():
        check(tuple(answer) == wanted[what], f"the {what} of the order box: {tuple(answer)}")

    mark = log.mark()
    key("Tab")
    focus_on(log, mark, "Formiraj focused", lambda e: e.name == "Formiraj")
    heard = Announcements()
    mark = log.mark()
    said = heard.mark()
    key("space")
    table = grid.queryTable()
    wait_until(lambda: (table.nRows, table.nColumns) == (3, 3), "a table of 3 rows and 3 columns")
    size = heard.wait_for(said, "the new size announced", lambda t: True)
    check(size == "Matrica 3 \u00d7 3", f"forming announced {size!r}")
    check(not log.since(mark, "focus"), "the announcement moved the focus")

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
    said = heard.mark()
    key("space")
    note = heard.wait_for(said, "the sums announced", lambda t: True)
    expected = f"Suma glavne dijagonale {MAIN_SUM}, Suma sporedne dijagonale {SECONDARY_SUM}"
    check(note == expected, f"announced {note!r}, expected {expected!r}")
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
    # Orca reads a focused cell's whole row, column by column, whenever the
    # table gives it the cell's row: this wide a table gives none.
    check(cell_place(last) == (-1, -1), f"the table gives the far corner's place {cell_place(last)}")


def selected_places(table, order):
    """(column, row) of every cell the table calls selected, asked cell by cell."""
    return {(c, r) for r in range(order) for c in range(order)
            if safe(lambda: table.isSelected(r, c), False)}


def cell_states_selected(grid):
    """(column, row) of the cells that show and say they are selected."""
    places = set()
    for i in range(safe(lambda: grid.childCount, 0)):
        cell = safe(lambda: grid.getChildAtIndex(i))
        if cell is not None and safe(lambda: cell.getState().contains(pyatspi.STATE_SELECTED)):
            places.add(cell_place(cell))
    return places


def case_selection_told_and_heard(p):
    """Shift+arrows and a paste's block: the table reports the selected cells
    (each cell, whole rows) and the range is heard by its corners and size."""
    heard = Announcements()
    form_grid(p, "3")
    grid = p.control("StringGrid1")
    table = grid.queryTable()
    wait_until(lambda: table.nColumns == 3, "a table of 3 columns")
    click_cell(p, 0, 0)  # the current cell: opens its editor
    key("Return")        # closes it, so the keys are the grid's
    check(selected_places(table, 3) == {(0, 0)}, "more than the current cell is selected")

    said = heard.mark()
    key("shift+Down", "shift+Right")
    block = {(0, 0), (1, 0), (0, 1), (1, 1)}
    wait_until(lambda: selected_places(table, 3) == block,
               f"the 2 x 2 range selected (table says {selected_places(table, 3)})")
    check(cell_states_selected(grid) == block, f"cells selected: {cell_states_selected(grid)}")
    check(table.nSelectedRows == 0, f"{table.nSelectedRows} whole rows selected")
    heard.wait_for(said, "the range heard",
                   lambda t: t == "row 1, column 1 through row 2, column 2 selected, 2 \u00d7 2")
    check(heard.since(said)[0] == "row 1, column 1 through row 2, column 1 selected, 1 \u00d7 2",
          f"Shift+Down heard as {heard.since(said)[0]!r}")

    said = heard.mark()
    key("shift+Right")
    wait_until(lambda: table.nSelectedRows == 2, "two whole rows selected")
    check(list(table.getSelectedRows()) == [0, 1], f"rows {list(table.getSelectedRows())}")
    check(table.isRowSelected(1) and not table.isRowSelected(2), "the rows' own answers")
    heard.wait_for(said, "the wider range heard",
                   lambda t: t == "row 1, column 1 through row 2, column 3 selected, 3 \u00d7 2")

    said = heard.mark()
    key("Down")
    wait_until(lambda: selected_places(table, 3) == {(2, 2)}, "only the current cell selected")
    time.sleep(0.3)
    check(not [t for t in heard.since(said) if "selected" in t], "a plain move heard as a range")

    # A pasted block is left selected, and both are heard.
    key("ctrl+Home")
    clipboard = Clipboard("1\t2\n3\t4\n")
    try:
        said = heard.mark()
        key("ctrl+v")
        wait_until(lambda: selected_places(table, 3) == block,
                   f"the pasted block selected (table says {selected_places(table, 3)})")
        heard.wait_for(said, "the paste heard", lambda t: t == "Zalepljeno 2 \u00d7 2. 1")
        heard.wait_for(said, "the pasted block heard as selected",
                       lambda t: t == "row 1, column 1 through row 2, column 2 selected, 2 \u00d7 2")
    finally:
        clipboard.close()
    check(p.alert() is None, "an error box appeared")


def focused_menu_item(log, *keys):
    """The name of the menu item the keys put the focus on."""
    mark = log.mark()
    key(*keys)
    event = log.wait_for(mark, "a menu item to take the focus",
                         lambda e: e.type.startswith("object:state-changed:focused")
                         and e.detail1 == 1 and e.role == pyatspi.ROLE_MENU_ITEM)
    return event.name


def case_edit_menu_heard(p):
    """The grid's menu by Shift+F10 and the order box's by the Menu key are
    heard as they open; Enter on a greyed item says so and keeps the menu."""
    heard = Announcements()
    form_grid(p, "3")
    click_cell(p, 0, 0)
    key("Return")
    said = heard.mark()
    # F10 by its key code: on Debian testing's keymap xdotool reaches the F10
    # keysym through a level it holds Alt for, and Shift+Alt+F10 is no menu key.
    key("shift+76")
    opened = heard.wait_for(said, "the grid's menu heard", lambda t: t.startswith("menu, "))
    check(opened.startswith("menu, Undo unavailable, Redo unavailable, Cut, Copy, "), f"the menu heard as {opened!r}")
    log = EventLog()
    item = focused_menu_item(log, "Down")
    check(item == "Undo", f"Down put the focus on {item!r}, not the greyed Undo")
    said = heard.mark()
    key("Return")
    heard.wait_for(said, "Enter on Undo heard", lambda t: t == "Undo unavailable")
    # Still open: Down goes on to the next item, not to the next cell.
    item = focused_menu_item(log, "Down")
    check(item == "Redo", f"after Enter on Undo, Down put the focus on {item!r}")
    key("Escape")

    p.click("Edit1")
    said = heard.mark()
    key("Menu")
    opened = heard.wait_for(said, "the order box's menu heard", lambda t: t.startswith("menu, "))
    expected = ("menu, Undo, Cut unavailable, Copy unavailable, Paste unavailable, "
                "Delete unavailable, Select All")
    check(opened == expected, f"the menu heard as {opened!r}")
    key("Escape")
    check(p.alert() is None, "an error box appeared")
