#!/usr/bin/env bash
# Start-up cost of the program against a bare Qt window program, both measured
# the same way in the same run under a private X server with a window manager:
# wall time of start, window shown, close, exit (hyperfine), and peak resident
# memory (/usr/bin/time). Prints both ratios.
# Usage: startup.sh STARTUP_PROBE PROGRAM BASELINE   (RUNS=N to change the run count)
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: $0 STARTUP_PROBE PROGRAM BASELINE" >&2
    exit 2
fi
probe=$(realpath "$1")
program=$(realpath "$2")
baseline=$(realpath "$3")
runs=${RUNS:-40}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/e2e/xsession.sh"

work=$(mktemp -d /tmp/startup-bench.XXXXXX)
cleanup() {
    xsession_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM
xsession_start

# As on a desktop, a session bus is there; without one libdbus would try to
# autolaunch a bus inside every measured start.
measure() {
    hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/time.json" \
        -n Dijagonale "$probe $program" -n bare_window "$probe $baseline"

    # Peak memory: /usr/bin/time reports the largest resident size in the probe's
    # process tree, which is the program's (the probe itself is far smaller).
    local name binary i
    for name in Dijagonale bare_window; do
        binary=$program
        [ "$name" = bare_window ] && binary=$baseline
        for i in 1 2 3 4 5; do
            /usr/bin/time -f %M -a -o "$work/$name.rss" "$probe" "$binary"
        done
    done
}
export -f measure
export probe program baseline runs work
dbus-run-session -- bash -c measure 2>&1 | { grep -v -e 'Failed to set fd limit' || true; }

/usr/bin/python3 - "$work" <<'EOF'
import json, statistics, sys
work = sys.argv[1]
results = {r["command"]: r for r in json.load(open(f"{work}/time.json"))["results"]}
prog, base = results["Dijagonale"], results["bare_window"]
rss = {n: statistics.median(int(v) for v in open(f"{work}/{n}.rss").read().split())
       for n in ("Dijagonale", "bare_window")}
print()
print(f"wall (mean ± sd): Dijagonale {prog['mean'] * 1000:.1f} ± {prog['stddev'] * 1000:.1f} ms, "
      f"bare_window {base['mean'] * 1000:.1f} ± {base['stddev'] * 1000:.1f} ms")
print(f"wall (median):    Dijagonale {prog['median'] * 1000:.1f} ms, "
      f"bare_window {base['median'] * 1000:.1f} ms")
print(f"peak RSS (median of 5): Dijagonale {rss['Dijagonale']:.0f} KiB, "
      f"bare_window {rss['bare_window']:.0f} KiB")
print(f"ratio wall (mean):   {prog['mean'] / base['mean']:.3f}  (target <= 1.15)")
print(f"ratio wall (median): {prog['median'] / base['median']:.3f}")
print(f"ratio peak memory:   {rss['Dijagonale'] / rss['bare_window']:.3f}  (target <= 1.15)")
EOF
