# SPDX-License-Identifier: MIT
"""The grid: the typical use, and the current cell as keys move it."""

from driver import check, click_cell, current_cell, key, type_text, typical_use, wait_until


def case_typical_use(p):
    typical_use(p)
    # The grid is 3 x 3 now: from (2, 2), Right and Down stay in place, Up moves.
    click_cell(p, 2, 2)  # the current cell: opens its editor
    key("Return", "Right", "Down", "Up")
    wait_until(lambda: current_cell(p) == ("column 2, row 1", "6"),
               f"cell (2, 1) after Right, Down, Up from (2, 2) (shows {current_cell(p)})")
    check(p.alert() is None, "an error box appeared while moving in the formed grid")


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
