# SPDX-License-Identifier: MIT
"""The platform: where no window system answers, and X first when a Wayland
display is there too."""

import os
import subprocess

from driver import FORM_GEOMETRY, check, frame_geometry


def case_no_window_system(binary):
    """Where no window system answers: one line naming the cause, exit code 1.
    Each scene starts the program itself, in an environment of its own."""
    base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY",
                                                              "QT_QPA_PLATFORM")}
    scenes = [("no DISPLAY", {}, "DISPLAY is not set"),
              ("no server", {"DISPLAY": ":199"}, '":199"'),
              ("unknown platform", {"DISPLAY": os.environ["DISPLAY"], "QT_QPA_PLATFORM": "nonsense"},
               '"nonsense"')]
    for what, extra, cause in scenes:
        done = subprocess.run([binary], env=dict(base, **extra), capture_output=True, text=True,
                              timeout=20)
        lines = done.stderr.splitlines()
        check(done.returncode == 1, f"{what}: exit status {done.returncode}, expected 1")
        check(len(lines) == 1 and cause in lines[0], f"{what}: standard error {done.stderr!r}")


def case_x_first_on_wayland(p):
    """With a Wayland display beside the X one, the window goes to X, at its place,
    and nothing is said about Wayland. Started with both displays, the platform
    left to Qt, and its standard error kept."""
    geometry = frame_geometry(p.window)
    check(geometry == FORM_GEOMETRY, f"outer frame {geometry}, expected {FORM_GEOMETRY}")
    check("WAYLAND_DISPLAY" in p.env and "QT_QPA_PLATFORM" not in p.env and p.stderr,
          "not started beside a Wayland display, platform unset, standard error kept")
    p.stderr.seek(0)
    said = [line for line in p.stderr.read().splitlines() if "ayland" in line]
    check(not said, f"the program spoke of Wayland: {said}")
