# SPDX-License-Identifier: MIT
"""Shows the program after its typical use and saves its window, frame and all,
as a PNG. Usage: screenshot.py BINARY OUTPUT"""

import sys

from driver import frame_geometry, run, started, typical_use


def main():
    binary, output = sys.argv[1], sys.argv[2]
    with started(binary) as program:
        typical_use(program)
        run("xdotool", "mousemove", "0", "0")  # keep the pointer off the buttons
        x, y, w, h = frame_geometry(program.window)
        run("import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", output)
        print(f"saved {output} ({w}x{h})")


if __name__ == "__main__":
    main()
