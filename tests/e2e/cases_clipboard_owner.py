# SPDX-License-Identifier: MIT
"""A clipboard owner that does not answer: another program is stopped while it
holds the clipboard. A paste gives up within 2 s with an error box, and the
window answers all the while."""

import os
import signal
import time

from driver import (Clipboard, check, click_cell, current_cell, expect_error_box, form_grid, key,
                    replace_edit_text, run, text_of, type_text, wait_until)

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
