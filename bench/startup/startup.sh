#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up cost of the program against a bare Qt window program, both measured
# the same way in the same run under a private X server with a window manager:
# wall time of start, window shown, close, exit and the CPU time, as the probe
# itself reports them, and peak resident memory (/usr/bin/time). Prints the ratios. Two more baselines give insight:
# one label (what any window with text costs) and the same window made of stock
# Qt widgets (what Qt itself costs for these controls).
# The machine may be busy with other work: the programs are measured in
# alternating rounds so that a change of load hits all alike, and the CPU time
# (user + system, which waiting for a busy core does not inflate) is shown too.
# Runs inside a private X session:
#   scripts/in-xsession.sh bash startup.sh STARTUP_PROBE PROGRAM BASELINE
# (ROUNDS=N rounds, RUNS=N runs per round,
# MEMORY_RUNS=N peak-memory runs of each)
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: $0 STARTUP_PROBE PROGRAM BASELINE" >&2
    exit 2
fi
probe=$(realpath "$1")
program=$(realpath "$2")
baseline=$(realpath "$3")
rounds=${ROUNDS:-6}
runs=${RUNS:-10}
memory_runs=${MEMORY_RUNS:-9}
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d /tmp/startup-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON

# RUNS timed cycles of one command after two untimed ones, each cycle's
# "shown_ms closed_ms cpu_ms" appended to $work/NAME.times.
timed() {
    local name=$1
    shift
    local i
    for i in 1 2; do "$probe" "$@" >/dev/null; done
    for i in $(seq 1 "$runs"); do
        STARTUP_PROBE_REPORT=1 "$probe" "$@" |
            awk '{ print $2, $4, $6 }' >>"$work/$name.times"
    done
}

measure() {
    local round
    for round in $(seq 1 "$rounds"); do
        if [ $((round % 2)) -eq 1 ]; then
            timed Dijagonale "$program"
            timed bare_window "$baseline"
            timed bare_window_text "$baseline" --text
            timed stock_controls "$baseline" --controls
        else
            timed stock_controls "$baseline" --controls
            timed bare_window_text "$baseline" --text
            timed bare_window "$baseline"
            timed Dijagonale "$program"
        fi
        echo "round $round of $rounds done"
    done

    # Peak memory: /usr/bin/time reports the largest resident size in the probe's
    # process tree, which is the program's (the probe itself is far smaller).
    local i
    for i in $(seq 1 "$memory_runs"); do
        /usr/bin/time -f %M -a -o "$work/Dijagonale.rss" "$probe" "$program"
        /usr/bin/time -f %M -a -o "$work/bare_window.rss" "$probe" "$baseline"
        /usr/bin/time -f %M -a -o "$work/bare_window_text.rss" "$probe" "$baseline" --text
        /usr/bin/time -f %M -a -o "$work/stock_controls.rss" "$probe" "$baseline" --controls
    done
}
export -f timed measure
export probe program baseline rounds runs memory_runs work
# As on a desktop, a session bus is there; without one libdbus would try to
# autolaunch a bus inside every measured start.
dbus-run-session -- bash -c "set -euo pipefail; measure" 2>&1 | { grep -v -e 'Failed to set fd limit' || true; }

/usr/bin/python3 "$here/report.py" "$work" "$rounds"
