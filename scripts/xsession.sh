# SPDX-License-Identifier: MIT
# A private X session for one run: Xvfb on a display number nobody uses, and
# openbox, so that windows get frames, focus and polite closing as on a desktop.
# Sourced by scripts/in-xsession.sh, which runs a command inside such a session.
# Sets DISPLAY (and QT_QPA_PLATFORM=xcb); leaves the PIDs in XSESSION_XVFB_PID and XSESSION_WM_PID.

XSESSION_XVFB_PID=""
XSESSION_WM_PID=""
XSESSION_DIR=""

# Polls a command until it succeeds; gives up after $1 seconds.
xsession_wait() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        if [ $SECONDS -ge $deadline ]; then
            return 1
        fi
        sleep 0.05
    done
}

xsession_display_ready() {
    [ -s "$XSESSION_DIR/displayfd" ]
}

xsession_alive() {
    kill -0 "$XSESSION_XVFB_PID" 2>/dev/null
}

# Starts Xvfb on the first free display from 90 (or XSESSION_FIRST_DISPLAY)
# up. Another run may take the same number between the check and the start;
# then Xvfb exits and we move on. A chroot sees only its own lock files but
# shares the abstract sockets, so runs inside one start elsewhere.
xsession_start_xvfb() {
    local n first=${XSESSION_FIRST_DISPLAY:-90}
    for n in $(seq "$first" $((first + 99))); do
        if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then
            continue
        fi
        : >"$XSESSION_DIR/displayfd"
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset -displayfd 3 \
            3>"$XSESSION_DIR/displayfd" 2>"$XSESSION_DIR/xvfb.log" &
        XSESSION_XVFB_PID=$!
        # Xvfb writes its display number to fd 3 once it accepts clients.
        while xsession_alive && ! xsession_display_ready; do
            sleep 0.02
        done
        if xsession_display_ready; then
            export DISPLAY=":$n"
            return 0
        fi
        wait "$XSESSION_XVFB_PID" 2>/dev/null
        XSESSION_XVFB_PID=""
    done
    echo "xsession: no free X display found" >&2
    return 1
}

xsession_start() {
    # Nothing may reach the caller's own desktop: no Wayland, no outside
    # accessibility bus; programs started from here use this X server.
    unset WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS
    export QT_QPA_PLATFORM=xcb
    XSESSION_DIR=$(mktemp -d /tmp/xsession.XXXXXX)
    xsession_start_xvfb || return 1
    openbox --sm-disable >"$XSESSION_DIR/openbox.log" 2>&1 &
    XSESSION_WM_PID=$!
    # The window manager is ready when it has announced itself on the root window.
    if ! xsession_wait 20 wmctrl -m; then
        echo "xsession: openbox did not start" >&2
        cat "$XSESSION_DIR/openbox.log" >&2
        return 1
    fi
}

xsession_stop() {
    local pid
    for pid in $XSESSION_WM_PID $XSESSION_XVFB_PID; do
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
    done
    XSESSION_WM_PID=""
    XSESSION_XVFB_PID=""
    if [ -n "$XSESSION_DIR" ]; then
        rm -rf "$XSESSION_DIR"
        XSESSION_DIR=""
    fi
}
