# SPDX-License-Identifier: MIT
"""Clipboard owners that do not behave: another program is stopped while it
holds the clipboard (a paste gives up within 2 s with an error box, and the
window answers all the while); owners written with python3-xlib that send
without end, lie about sizes, send no text or refuse (a box, nothing changes);
and owners offering an HTML table beside their text, as spreadsheets and
browsers do (the table's cells land)."""

import os
import select
import signal
import subprocess
import time

from driver import (Clipboard, check, click_cell, conversion_error, current_cell, expect_error_box,
                    form_grid, key, label, replace_edit_text, run, text_of, tick, type_text,
                    wait_until)

NO_ANSWER = "The program that holds the clipboard did not answer in time."


def paste_from_stopped_owner(p, typed, shows):
    """Ctrl+V, then a typed character that must show while the paste waits."""
    start = time.monotonic()
    key("ctrl+v")
    type_text(typed)
    wait_until(shows, "the typed character while the paste waits", timeout=1.0)
    answered = time.monotonic() - start
    p.wait_alert(timeout=5.0)
    waited = time.monotonic() - start
    print(f"typing shown after {answered:.2f} s, error box after {waited:.2f} s")
    check(waited < 2.0, f"the paste gave up only after {waited:.2f} s")
    expect_error_box(p, NO_ANSWER)


def case_clipboard_owner_stopped(p):
    replace_edit_text(p, "12345")
    clipboard = Clipboard("67890")
    try:
        os.kill(clipboard.process.pid, signal.SIGSTOP)
        key("End")
        paste_from_stopped_owner(p, "6", lambda: text_of(p.control("Edit1")) == "123456")
        check(text_of(p.control("Edit1")) == "123456", "Edit1 changed by the failed paste")

        # The same in a cell's editor. (The pointer leaves Edit1 first: a
        # synchronous move to where it already is would wait for ever.)
        run("xdotool", "mousemove", "0", "0")
        form_grid(p, "1")
        click_cell(p, 0, 0)
        paste_from_stopped_owner(p, "7", lambda: (current_cell(p) or ("", ""))[1] == "7")
    finally:
        clipboard.close()
    # Once the owner is gone the clipboard is empty, and a paste does nothing.
    key("ctrl+v")
    time.sleep(0.3)
    check(p.alert() is None and (current_cell(p) or ("", ""))[1] == "7",
          "a paste from an empty clipboard changed something")


# --- owners that misbehave, and spreadsheets' tables ----------------------------

HERE = os.path.dirname(os.path.abspath(__file__))
OWNER = os.path.join(HERE, "clipboard_owner.py")
FIXTURES = os.path.join(HERE, "fixtures")

TOO_LARGE = ("The text on the clipboard is larger than 256 MB, the most a paste takes: "
             "nothing was pasted.")
NOT_TEXT = ("The program that holds the clipboard sent something other than text: "
            "nothing was pasted.")
REFUSED = "The program that holds the clipboard refused to give its text: nothing was pasted."
NO_TEXT = "The clipboard holds no text: nothing was pasted."


class Owner:
    """Another program holding the clipboard as clipboard_owner.py's mode says."""

    def __init__(self, *args):
        self.process = subprocess.Popen(["/usr/bin/python3", OWNER, *args],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        ready, _, _ = select.select([self.process.stdout], [], [], 10)
        check(ready and self.process.stdout.readline().strip() == b"ready",
              f"the clipboard owner {args} did not start")

    def close(self):
        self.process.kill()
        self.process.wait()


def fixture(name):
    return os.path.join(FIXTURES, name)


HOSTILE = [
    (("endless", "0xFFFFFFF0"), TOO_LARGE),  # announces 4 GiB, sends for ever
    (("endless", "100"), TOO_LARGE),         # announces 100 bytes, sends for ever
    (("endless", "0x80000000"), TOO_LARGE),  # 2 GiB offered
    (("reply", "INTEGER", "32"), NOT_TEXT),
    (("reply", "UTF8_STRING", "16"), NOT_TEXT),
    (("reply", "ATOM", "32"), NOT_TEXT),
    (("refuse",), REFUSED),
    (("unwritten",), REFUSED),  # names a property it never wrote
    (("image",), NO_TEXT),      # as xclip -t image/png
]


def case_clipboard_hostile_owners(p):
    """Each paste from a misbehaving owner ends in a box naming why; the cells stay
    as they were, and the memory a bounded read took goes back."""
    form_grid(p, "3")
    click_cell(p, 0, 0)
    type_text("5")
    key("Return")
    wait_until(lambda: current_cell(p) == ("column 0, row 0", "5"), "cell (0, 0) to hold 5")
    for args, message in HOSTILE:
        before = p.rss_kib()
        owner = Owner(*args)
        try:
            start = time.monotonic()
            key("ctrl+v")
            expect_error_box(p, message, timeout=60)
            took = time.monotonic() - start
        finally:
            owner.close()
        check(current_cell(p) == ("column 0, row 0", "5"),
              f"{args}: the paste changed the grid ({current_cell(p)})")
        time.sleep(0.5)
        growth = (p.rss_kib() - before) / 1024
        print(f"{' '.join(args)}: box after {took:.2f} s, resident {growth:+.1f} MiB")
        check(growth < 32, f"{args}: {growth:.0f} MiB more resident after the refused paste")


def paste_table(p, order, name, first):
    """A 3 x 3 grid (or order), then a paste from an owner offering the fixture's
    HTML table beside its plain text; waits for (0, 0) to show first."""
    form_grid(p, order)
    click_cell(p, 0, 0)  # the current cell: opens its editor
    key("Return")        # closes it, so the keys are the grid's
    owner = Owner("html", fixture(name + ".html"), fixture(name + ".txt"))
    try:
        key("ctrl+v")
        wait_until(lambda: current_cell(p) == ("column 0, row 0", first),
                   f"{name}: cell (0, 0) to hold {first!r} (shows {current_cell(p)})")
    finally:
        owner.close()


def case_clipboard_html_owner(p):
    """Tables as Calc, Gnumeric and a browser offer them: the cells come from the
    table (Calc's values in place of what its cells show), not from the plain
    text beside it (which here is a matrix of zeros, or Calc's displayed text)."""
    tick(p, "CheckBox1")
    tick(p, "CheckBox2")
    for name, first, sums in [("calc_table", "1234", ("1236", "25")),
                              ("gnumeric_table", "1", ("16", "15")),
                              ("browser_table", "1", ("16", "15"))]:
        paste_table(p, "3", name, first)
        p.click("Button2")
        wait_until(lambda: (label(p, "Label2"), label(p, "Label3")) == sums,
                   f"{name}: the sums {sums} (show {label(p, 'Label2')!r}, "
                   f"{label(p, 'Label3')!r})")
        check(p.alert() is None, f"{name}: an error box came up")
    # 3.7 shown without decimals: its value lands, and Racunaj names it.
    paste_table(p, "1", "calc_fraction", "3.7")
    p.click("Button2")
    expect_error_box(p, conversion_error("3.7"))
