# SPDX-License-Identifier: MIT
"""A big paste into Edit1 over a selected "12345" with the program's address
space limited (ulimit -v), ROUNDS times, each from a fresh owner: what the
box says, the resident size after each, and then whether Edit1 still holds
"12345" over AT-SPI, and what Ctrl+Z gives.
Runs inside a private X session with its own buses:
  scripts/in-xsession.sh --bus /usr/bin/python3 bench/paste/limits.py PROGRAM
(LIMIT=KiB for ulimit -v, 400000 by default; SIZE=bytes, 30 MiB by default;
ROUNDS=1 by default)"""

import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

from driver import (FORM_CAPTION, Clipboard, E2EFailure, Program, key,  # noqa: E402
                    replace_edit_text, wait_until)


def edit_text(p):
    p._controls.clear()  # looked up afresh: the box may have left the tree
    try:
        text = wait_until(lambda: p.control("Edit1"), "Edit1", timeout=3).queryText()
        return text.characterCount, text.getText(0, 20)
    except Exception as error:
        return None, str(error)


def box_text(p, timeout):
    try:
        box = p.wait_alert(timeout=timeout)
    except E2EFailure:
        return None
    text = Program.alert_text(box)
    key("Return")
    p.wait_no_alert()
    return text


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    limit = int(os.environ.get("LIMIT", "400000"))
    size = int(os.environ.get("SIZE", str(30 << 20)))
    with tempfile.TemporaryDirectory() as folder:
        wrapper = os.path.join(folder, "limited.sh")
        with open(wrapper, "w") as f:
            f.write(f'#!/bin/sh\nulimit -v {limit}\nexec {sys.argv[1]} "$@"\n')
        os.chmod(wrapper, 0o755)
        p = Program(wrapper, FORM_CAPTION)
        try:
            p.wait_for_window()
            replace_edit_text(p, "12345")
            key("ctrl+a")
            print(f"ulimit -v {limit}, {size} B pasted over a selected '12345'; "
                  f"resident {p.rss_kib()} KiB before")
            for round_ in range(int(os.environ.get("ROUNDS", "1"))):
                clipboard = Clipboard("7" * size)
                try:
                    start = time.monotonic()
                    key("ctrl+v")
                    text = box_text(p, 60)
                    print(f"  paste {round_ + 1}: box {text!r} after "
                          f"{time.monotonic() - start:.2f} s; resident {p.rss_kib()} KiB")
                finally:
                    clipboard.close()
            print("  Edit1 over AT-SPI (length, start):", edit_text(p))
            key("ctrl+z")
            print("  Ctrl+Z: box", box_text(p, 3), "; Edit1", edit_text(p))
        finally:
            p.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
