# SPDX-License-Identifier: MIT
"""The error box: what it says, that the main window waits for it, and that
many of them leave no trace."""

from driver import (MAIN_SUM, SECONDARY_SUM, check, click_cell, conversion_error,
                    current_cell, expect_error_box, key, label, run, text_of, type_text,
                    typical_use, wait_until)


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
