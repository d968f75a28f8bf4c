#!/usr/bin/env bash
# Saves a picture of the program's window after a typical use (order 3, nine
# numbers, both sums shown), taken under a private Xvfb with openbox.
# Usage: scripts/screenshot.sh [BINARY] [OUTPUT]   (defaults: the release build, docs/screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/release/app/Dijagonale}
output=${2:-docs/screenshot.png}

if [ $# -eq 0 ]; then
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIAG_BUILD_TESTS=OFF \
        -DDIAG_BUILD_BENCH=OFF >/dev/null
    cmake --build build/release -j "$(nproc)" --target Dijagonale
fi
mkdir -p "$(dirname "$output")"
output=$(realpath "$output")
binary=$(realpath "$binary")

source tests/e2e/xsession.sh
work=$(mktemp -d /tmp/screenshot.XXXXXX)
cleanup() {
    xsession_stop
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work
xsession_start
dbus-run-session -- /usr/bin/python3 tests/e2e/screenshot.py "$binary" "$output" 2>&1 |
    { grep -v -e 'Failed to set fd limit' -e 'ctivat' -e 'SpiRegistry daemon' || true; }
exit "${PIPESTATUS[0]}"
