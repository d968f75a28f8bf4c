#!/usr/bin/env bash
# Runs one end-to-end case of the program in a private X session with its own
# session bus (and so its own accessibility bus), and tears it all down after.
# Usage: run.sh BINARY CASE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"

runtime_dir=$(mktemp -d /tmp/e2e-runtime.XXXXXX)
cleanup() {
    xsession_stop
    rm -rf "$runtime_dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export XDG_RUNTIME_DIR=$runtime_dir  # Qt wants one; a private one keeps runs apart
xsession_start || exit 1
# The system's Python: it has Debian's pyatspi.
# The bus daemons chat on stderr about every activation; that is noise here.
dbus-run-session -- /usr/bin/python3 "$here/dijagonale_e2e.py" "$@" 2>&1 |
    grep --line-buffered -v -e 'Failed to set fd limit' -e 'Activating service' \
        -e 'Successfully activated' -e 'SpiRegistry daemon is running'
exit "${PIPESTATUS[0]}"
