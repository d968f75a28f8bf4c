#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the screen reader Orca over a keyboard-only walk through the program in
# a private X session and prints what it says at each step. Needs Debian's
# orca, xdotool, Xvfb, openbox and python3-pyatspi; makes no sound. Not part
# of the test command: on a loaded machine Orca falls seconds behind and may
# drop the focus of the order box (a race of its own with Qt's caret events).
# Usage: scripts/orca-walk.sh BINARY [--check | --order N [--no-braille]]
# --order N walks into an N x N grid with Orca's own settings and prints the
# delay from each key to Orca's speaking the cell, and Orca's memory.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec bash "$here/in-xsession.sh" --bus /usr/bin/python3 "$here/../tests/e2e/orca_walk.py" "$@"
