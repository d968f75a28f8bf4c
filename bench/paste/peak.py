# SPDX-License-Identifier: MIT
"""The peak memory of one big paste into Edit1 over a selected "12345", as
/usr/bin/time -f %M reports it for the whole run of the program (a fresh
program, accessibility bus on); also the resident size before and after.
Runs inside a private X session with its own buses:
  scripts/in-xsession.sh --bus /usr/bin/python3 bench/paste/peak.py PROGRAM
(SIZE=bytes of the paste, 50 MiB by default)"""

import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

from driver import (FORM_CAPTION, Clipboard, Program, key, replace_edit_text, safe,  # noqa: E402
                    wait_until)


class Timed(Program):
    """The program under /usr/bin/time; pid is the program's own."""

    def __init__(self, binary, out):
        wrapper = os.path.join(os.path.dirname(out), "timed.sh")
        with open(wrapper, "w") as f:
            f.write(f'#!/bin/sh\nexec /usr/bin/time -f %M -o {out} {binary} "$@"\n')
        os.chmod(wrapper, 0o755)
        super().__init__(wrapper, FORM_CAPTION)
        outer = self.pid
        self.pid = int(wait_until(lambda: subprocess.run(
            ["pgrep", "-P", str(outer)], capture_output=True, text=True).stdout.split(),
            "the program under time")[0])


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    size = int(os.environ.get("SIZE", str(50 << 20)))
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "peak")
        p = Timed(sys.argv[1], out)
        try:
            p.wait_for_window()
            replace_edit_text(p, "12345")
            key("ctrl+a")
            edit = p.control("Edit1")
            clipboard = Clipboard("7" * size)
            try:
                time.sleep(0.3)
                before = p.rss_kib()
                start = time.monotonic()
                key("ctrl+v")
                wait_until(lambda: safe(lambda: edit.queryText().characterCount) == size,
                           f"{size} characters in Edit1", timeout=120, interval=0.05)
                pasted = time.monotonic() - start
            finally:
                clipboard.close()
            time.sleep(0.5)
            after = p.rss_kib()
            p.close_window()
            p.process.wait(60)
            with open(out) as f:
                peak = int(f.read().split()[-1])
        finally:
            p.stop()
    print(f"{size} B pasted in {pasted:.2f} s; resident {before} KiB before, {after} KiB after; "
          f"peak {peak} KiB: {(peak - before) * 1024 / size:.2f} x the text above the start")
    return 0


if __name__ == "__main__":
    sys.exit(main())
