# SPDX-License-Identifier: MIT
"""Big pastes in the real program, as a screen-reader user has it (accessibility
bus on): a 5 MB paste into Edit1 and into a cell, each followed by the action
that shows its conversion error ("Formiraj" for Edit1, "Racunaj" for the cell),
against a 1 KB paste measured the same way in the same run. Each measurement
starts a fresh program; the sizes alternate from round to round so that a
change of load on the machine hits both alike.
For each: the time from Ctrl+V until the whole text is in the control (read
over AT-SPI), the time from the click until the error box is up, the time from
Ctrl+V to the box, and the resident memory after the box is up against before
the paste. Prints the medians and the ratios to the 1 KB paste.
Runs inside a private X session with its own buses:
  scripts/in-xsession.sh --bus /usr/bin/python3 bench/paste/paste.py PROGRAM
(ROUNDS=N rounds, 3 by default; SIZE=bytes of the big paste, 5 MiB by default;
TARGETS="Edit1 cell" by default)"""

import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

from driver import (FORM_CAPTION, Clipboard, Program, check, click_at, click_cell,  # noqa: E402
                    current_cell, extents_of, form_grid, key, wait_until)

SMALL = 1 << 10


def char_count(acc):
    try:
        return acc.queryText().characterCount
    except Exception:
        return -1


def current_cell_size(p):
    """The length of the current cell's text, as the grid tells assistive tools."""
    cell = current_cell(p)
    return len(cell[1]) if cell else -1


def measure(binary, target, size):
    p = Program(binary, FORM_CAPTION)
    try:
        p.wait_for_window()
        if target == "Edit1":
            p.click("Edit1")
            control, button = p.control("Edit1"), "Button1"
        else:
            form_grid(p, "1")
            click_cell(p, 0, 0)  # the current cell: opens its editor
            control, button = None, "Button2"
        # Where to click, read before the paste: a busy program answers late.
        x, y, w, h = extents_of(p.control(button))
        text = "9" * (size - 1) + "x"
        clipboard = Clipboard(text)
        try:
            time.sleep(0.5)  # let start-up work settle before the baseline
            before = p.rss_kib()
            start = time.monotonic()
            key("ctrl+v")
            pasted_size = ((lambda: char_count(control)) if control is not None else
                           (lambda: current_cell_size(p)))
            wait_until(lambda: pasted_size() == size, f"{size} characters in {target}",
                       timeout=120, interval=0.01 if control is not None else 0.2)
            pasted = time.monotonic()
        finally:
            clipboard.close()
        click_at(x + w // 2, y + h // 2)
        clicked = time.monotonic()
        box = p.wait_alert(timeout=120)
        shown = time.monotonic()
        after = p.rss_kib()
        check(p.running() and box is not None, "no error box")
        key("Return")
        p.wait_no_alert(timeout=60)
        return {"paste s": pasted - start, "box s": shown - clicked, "paste to box s": shown - start,
                "growth MiB": (after - before) / 1024}
    finally:
        p.stop()


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    binary = sys.argv[1]
    rounds = int(os.environ.get("ROUNDS", "3"))
    big = int(os.environ.get("SIZE", str(5 << 20)))
    results = {}
    for round_ in range(rounds):
        for target in os.environ.get("TARGETS", "Edit1 cell").split():
            sizes = (SMALL, big) if round_ % 2 == 0 else (big, SMALL)
            for size in sizes:
                figures = measure(binary, target, size)
                results.setdefault((target, size), []).append(figures)
                print(f"round {round_ + 1} {target:5} {size:>8} B: " +
                      ", ".join(f"{k} {v:.2f}" for k, v in figures.items()), flush=True)
    print("\nmedians over", rounds, "rounds")
    for target in os.environ.get("TARGETS", "Edit1 cell").split():
        small = {k: statistics.median(r[k] for r in results[(target, SMALL)])
                 for k in results[(target, SMALL)][0]}
        large = {k: statistics.median(r[k] for r in results[(target, big)])
                 for k in results[(target, big)][0]}
        for k in small:
            ratio = large[k] / small[k] if small[k] > 0 else float("nan")
            print(f"{target:5} {k:15} 1 KiB {small[k]:8.2f}  {big >> 20} MiB {large[k]:8.2f}"
                  f"  ratio {ratio:7.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
