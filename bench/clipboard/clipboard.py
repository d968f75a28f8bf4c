# SPDX-License-Identifier: MIT
"""A matrix through the clipboard in the real program, accessibility bus on:
an N x N block of tab-separated numbers pasted into the grid, "Racunaj" over
it after forming N, and the whole block copied back, each against a 10 x 10
block measured the same way in the same run; then a 50 MB paste, watched for
the longest time the window leaves a question unanswered.
Each measurement starts a fresh program; the sizes alternate from round to
round so that a change of load on the machine hits both alike.
Figures:
  paste s      Ctrl+V until the current cell shows its pasted text (the whole
               block is written at once, so this is the block shown)
  growth MiB   resident memory after the paste against before it
  store MiB    what the cell store needs for the texts: its key and string per
               cell (every text here is short enough to sit inside its string)
  sums s       the click on "Racunaj" until both sums show, after forming N
  copy s       Ctrl+C over the whole block until another program (xclip) has
               read all of it
  delete s, undo delete s, redo delete s, undo paste s, redo paste s, cut s
               each key over the whole block until the current cell shows its
               new text (the grid answers again); "x paste" below is each of
               them over the paste of the same block, in the same run
  undone MiB   resident memory after the paste was taken back (the store then
               holds nothing) against before the paste
  longest gap  the longest a question over the accessibility bus waited for
               an answer while the 50 MB paste went on
Then the big block once more from an owner that offers it as a spreadsheet
does, an HTML table with each cell's value (tens of MB) beside the plain text:
its paste time and growth against the plain paste's.
Runs inside a private X session with its own buses:
  scripts/in-xsession.sh --bus /usr/bin/python3 bench/clipboard/clipboard.py PROGRAM
(ROUNDS=N rounds, 3 by default; ORDER=N of the big block, 1000 by default;
BIG_PASTE=bytes of the unanswering probe, 50 MB by default, 0 leaves it out;
HTML=0 leaves the HTML table out)"""

import os
import select
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

from driver import (FORM_CAPTION, Clipboard, Program, check, click_cell, current_cell,  # noqa: E402
                    extents_of, form_grid, key, label, tick, wait_until)

SMALL = 10
# Per stored cell: its 64-bit address and a std::string holding a short text.
STORE_BYTES_PER_CELL = 8 + 32


def value(col, row):
    return "7" if col == row == 0 else str(1000 + (col * 7 + row * 13) % 9000)


def block(n):
    """The block as tab-separated lines, each ended by LF: as a copy writes it back."""
    return "".join("\t".join(value(c, r) for c in range(n)) + "\n" for r in range(n))


def html_table(n):
    """The block as LibreOffice Calc offers it: a page with a table, each cell
    with its value beside the text it shows."""
    rows = []
    for r in range(n):
        cells = "".join(f'\t\t<td align="right" sdval="{value(c, r)}" sdnum="1033;">'
                        f'{value(c, r)}</td>\n' for c in range(n))
        rows.append(f"\t<tr>\n{cells}\t</tr>\n")
    return ('<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">\n<html><head>'
            '<meta http-equiv="content-type" content="text/html; charset=utf-8"/></head>'
            '<body>\n<table cellspacing="0" border="0">\n' + "".join(rows) +
            "</table>\n</body></html>\n")


class TableOwner:
    """Another program offering text/html beside the plain text (tests/e2e/clipboard_owner.py)."""

    def __init__(self, html, text, folder):
        paths = []
        for name, content in (("table.html", html), ("table.txt", text)):
            paths.append(os.path.join(folder, name))
            with open(paths[-1], "w") as out:
                out.write(content)
        owner = os.path.join(HERE, "..", "..", "tests", "e2e", "clipboard_owner.py")
        self.process = subprocess.Popen(["/usr/bin/python3", owner, "html", *paths],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        ready, _, _ = select.select([self.process.stdout], [], [], 30)
        check(ready and self.process.stdout.readline().strip() == b"ready",
              "the HTML owner did not start")

    def close(self):
        self.process.kill()
        self.process.wait()


def sums(n):
    main = sum(int(value(i, i)) for i in range(n))
    secondary = sum(int(value(n - 1 - i, i)) for i in range(n))
    return str(main), str(secondary)


def read_clipboard():
    result = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                            timeout=60)
    return result.stdout.decode() if result.returncode == 0 else ""


def pasted(p):
    # The text alone: past 256 columns a cell tells tools no row and column
    # (screen readers would read the whole row), so its place reads -1 here.
    cell = current_cell(p)
    return cell is not None and cell[1] == "7"


def measure(binary, n, html=False):
    p = Program(binary, FORM_CAPTION)
    try:
        p.wait_for_window()
        form_grid(p, str(n))
        click_cell(p, 0, 0)  # the current cell: opens its editor
        key("Return")        # closes it: the keys are the grid's
        text = block(n)
        folder = tempfile.TemporaryDirectory()
        clipboard = TableOwner(html_table(n), text, folder.name) if html else Clipboard(text)
        try:
            time.sleep(0.5)  # let start-up work settle before the baseline
            before = p.rss_kib()
            start = time.monotonic()
            key("ctrl+v")
            wait_until(lambda: pasted(p), f"the {n} x {n} block pasted", timeout=120,
                       interval=0.01)
            paste_s = time.monotonic() - start
        finally:
            clipboard.close()
            folder.cleanup()
        time.sleep(0.5)
        growth = (p.rss_kib() - before) / 1024
        tick(p, "CheckBox1")
        tick(p, "CheckBox2")
        expected = sums(n)
        start = time.monotonic()
        p.click("Button2")
        wait_until(lambda: (label(p, "Label2"), label(p, "Label3")) == expected,
                   f"the sums {expected}", timeout=120, interval=0.01)
        sums_s = time.monotonic() - start
        click_cell(p, 1, 0)
        key("ctrl+Home", "ctrl+shift+End")
        time.sleep(0.3)
        start = time.monotonic()
        key("ctrl+c")
        wait_until(lambda: read_clipboard() == text, "the copy read back whole", timeout=120,
                   interval=0.01)
        copy_s = time.monotonic() - start
        erase = erasing(p, n, before)
        check(p.alert() is None, "an error box came up")
        return {"paste s": paste_s, "growth MiB": growth,
                "store MiB": n * n * STORE_BYTES_PER_CELL / (1 << 20), "sums s": sums_s,
                "copy s": copy_s, **erase}
    finally:
        p.stop()


def erasing(p, n, rss_before):
    """Delete, undo and redo over the whole block selected by the copy, then
    the paste taken back and put back, then a cut: each key until the current
    cell shows the text it leads to."""
    far = value(n - 1, n - 1)
    steps = [("delete s", "Delete", ""), ("undo delete s", "ctrl+z", "7"),
             ("redo delete s", "ctrl+y", ""), (None, "ctrl+z", "7"),
             ("undo paste s", "ctrl+z", ""), ("redo paste s", "ctrl+y", "7"),
             ("cut s", "ctrl+x", "")]
    check(current_cell(p)[1] == far, f"the far corner current before Delete ({current_cell(p)})")
    figures = {}
    for name, keys, text in steps:
        start = time.monotonic()
        key(keys)
        wait_until(lambda: (current_cell(p) or ("", None))[1] == text,
                   f"{keys} to leave {text!r} in the current cell", timeout=120, interval=0.01)
        if name is not None:
            figures[name] = time.monotonic() - start
        if name == "undo paste s":
            time.sleep(0.5)
            figures["undone MiB"] = (p.rss_kib() - rss_before) / 1024
    return figures



def longest_gap(binary, size):
    """Asks the window over and over during a paste of size bytes; the longest wait."""
    n = int((size / 5) ** 0.5) + 1  # five bytes a cell: four digits and a tab or LF
    text = block(n)
    p = Program(binary, FORM_CAPTION)
    try:
        p.wait_for_window()
        form_grid(p, "5")
        click_cell(p, 0, 0)
        key("Return")
        grid = p.control("StringGrid1")
        clipboard = Clipboard(text)
        try:
            time.sleep(0.5)
            gap = 0.0
            start = time.monotonic()
            key("ctrl+v")
            while True:
                asked = time.monotonic()
                try:
                    extents_of(grid)  # answered by the window's own thread
                except Exception:
                    pass  # no answer within the bus's own timeout (25 s): the gap says so
                gap = max(gap, time.monotonic() - asked)
                if pasted(p):
                    break
                check(time.monotonic() - start < 600, "the big paste did not finish")
                time.sleep(0.02)
            total = time.monotonic() - start
        finally:
            clipboard.close()
        return n, len(text), gap, total, p.rss_kib() / 1024
    finally:
        p.stop()


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    binary = sys.argv[1]
    rounds = int(os.environ.get("ROUNDS", "3"))
    big = int(os.environ.get("ORDER", "1000"))
    results = {}
    for round_ in range(rounds):
        for n in ((SMALL, big) if round_ % 2 == 0 else (big, SMALL)):
            figures = measure(binary, n)
            results.setdefault(n, []).append(figures)
            print(f"round {round_ + 1} {n:>5} x {n:<5}: " +
                  ", ".join(f"{k} {v:.3f}" for k, v in figures.items()), flush=True)
    print("\nmedians over", rounds, "rounds")
    median = {n: {k: statistics.median(r[k] for r in results[n]) for k in results[n][0]}
              for n in results}
    for k in median[SMALL]:
        ratio = median[big][k] / median[SMALL][k] if median[SMALL][k] > 0 else float("nan")
        print(f"{k:13} {SMALL} x {SMALL} {median[SMALL][k]:8.3f}   {big} x {big} "
              f"{median[big][k]:8.3f}   ratio {ratio:7.1f}")
    print(f"growth / store need at {big} x {big}: "
          f"{median[big]['growth MiB'] / median[big]['store MiB']:.2f}")
    for k in ("delete s", "undo delete s", "redo delete s", "undo paste s", "redo paste s",
              "cut s"):
        print(f"{k:13} x paste at {big} x {big}: {median[big][k] / median[big]['paste s']:.2f}")
    print(f"resident after the paste taken back / store need at {big} x {big}: "
          f"{median[big]['undone MiB'] / median[big]['store MiB']:.2f}")
    if os.environ.get("HTML", "1") != "0":
        html = [measure(binary, big, html=True) for _ in range(rounds)]
        for figures in html:
            print(f"html {big} x {big}: " + ", ".join(f"{k} {v:.3f}" for k, v in figures.items()))
        html_paste = statistics.median(f["paste s"] for f in html)
        html_growth = statistics.median(f["growth MiB"] for f in html)
        print(f"HTML table {len(html_table(big)) / 1e6:.1f} MB: paste {html_paste:.3f} s "
              f"(ratio to the plain paste {html_paste / median[big]['paste s']:.2f}), "
              f"growth / store need {html_growth / median[big]['store MiB']:.2f}")
    size = int(os.environ.get("BIG_PASTE", str(50 * 10**6)))
    if size > 0:
        n, length, gap, total, rss = longest_gap(binary, size)
        print(f"\n{length / 1e6:.1f} MB paste ({n} x {n}): done in {total:.2f} s, "
              f"longest unanswered {gap:.2f} s, resident {rss:.0f} MiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
