# SPDX-License-Identifier: MIT
"""The platform: where no window system answers, and X first when a Wayland
display is there too."""

import os
import signal
import socket
import subprocess
import tempfile
import time

from driver import (APP_TITLE, FORM_CAPTION, FORM_GEOMETRY, E2EFailure, check, frame_geometry,
                    run, start_weston, stop_process_group)


def case_no_window_system(binary):
    """Where no window system answers: one line naming what is missing, exit
    code 1, within a few seconds (each run's deadline). Each scene starts the
    program itself, in an environment of its own."""
    base = {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR")}
    with tempfile.TemporaryDirectory(prefix="e2e-run.") as runtime:
        silent = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        with silent:
            silent.bind(os.path.join(runtime, "silent-0"))
            silent.listen(8)  # connections queue and are never read
            here = {"XDG_RUNTIME_DIR": runtime}
            scenes = [
                ("no DISPLAY", here, "DISPLAY is not set"),
                ("no server", dict(here, DISPLAY=":199"), '":199"'),
                ("unknown platform", dict(here, DISPLAY=os.environ["DISPLAY"],
                                          QT_QPA_PLATFORM="nonsense"), '"nonsense"'),
                ("no compositor", dict(here, WAYLAND_DISPLAY="wayland-99"),
                 'Wayland display "wayland-99"'),
                ("no compositor, no XDG_RUNTIME_DIR", {"WAYLAND_DISPLAY": "wayland-99"},
                 "XDG_RUNTIME_DIR is not set"),
                ("Wayland asked for, dead X display", dict(here, QT_QPA_PLATFORM="wayland",
                                                           DISPLAY=":199"),
                 'Wayland display "wayland-0"'),
                ("Wayland socket that never answers", dict(here, WAYLAND_DISPLAY="silent-0"),
                 'Wayland display "silent-0" does not answer'),
            ]
            for what, extra, cause in scenes:
                try:
                    done = subprocess.run([binary], env=dict(base, **extra), capture_output=True,
                                          text=True, timeout=5)
                except subprocess.TimeoutExpired:
                    raise E2EFailure(f"{what}: still running after 5 s")
                lines = done.stderr.splitlines()
                check(done.returncode == 1, f"{what}: exit status {done.returncode}, expected 1")
                check(len(lines) == 1 and cause in lines[0], f"{what}: standard error {done.stderr!r}")


def case_native_wayland(binary):
    """Where only a Wayland compositor is there, the program runs on it: asking
    the compositor first costs nothing but a round trip."""
    with tempfile.TemporaryDirectory(prefix="e2e-run.") as runtime:
        weston, display = start_weston(runtime)
        try:
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
            env.update(WAYLAND_DISPLAY=display, XDG_RUNTIME_DIR=runtime)
            process = subprocess.Popen([binary], env=env, stderr=subprocess.PIPE, text=True,
                                       start_new_session=True)
            try:
                process.wait(3)
                raise E2EFailure(f"ended with {process.returncode}: {process.stderr.read()!r}")
            except subprocess.TimeoutExpired:
                pass  # still running on the compositor, as it should
            finally:
                if process.poll() is None:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
        finally:
            stop_process_group(weston)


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


def session_env(**changes):
    """The test session's environment for a program started on its X server,
    with changes; a value of None removes the variable."""
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def window_of(pid, name, timeout):
    """A visible window of pid whose title is exactly name."""
    deadline = time.monotonic() + timeout
    while True:
        done = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                              capture_output=True, text=True)
        for window in done.stdout.split():
            title = subprocess.run(["xprop", "-id", window, "WM_NAME"], capture_output=True,
                                   text=True).stdout.strip()
            if title == f'WM_NAME(STRING) = "{name}"' or title == f'WM_NAME(UTF8_STRING) = "{name}"':
                return int(window)
        if time.monotonic() >= deadline:
            raise E2EFailure(f"no window {name!r} within {timeout:.0f} s")
        time.sleep(0.05)


def gone(pid, window):
    done = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                          capture_output=True, text=True)
    return str(window) not in done.stdout.split()


def use_without_reader(binary, env, what, preexec_fn=None, window_within=10.0, before_use=None,
                       **popen):
    """Starts the program, and uses it with nothing but the X server: its window
    comes up within window_within seconds, before_use(pid) runs, a key moves the
    grid's cell, which forms from the empty N and fails, the box is closed with
    Enter, and closing the window ends the run with 0. Returns the process."""
    process = subprocess.Popen([binary], env=env, preexec_fn=preexec_fn, start_new_session=True,
                               **popen)
    try:
        try:
            window = window_of(process.pid, FORM_CAPTION, window_within)
        except E2EFailure:
            raise E2EFailure(f"{what}: no window within {window_within:.0f} s")
        if before_use is not None:
            before_use(process.pid)
        activate(window, what)
        run("xdotool", "key", "Down")
        box = window_of(process.pid, APP_TITLE, 10)
        activate(box, what)
        run("xdotool", "key", "Return")
        deadline = time.monotonic() + 10
        while not gone(process.pid, box):
            check(time.monotonic() < deadline, f"{what}: the error box did not close")
            time.sleep(0.05)
        run("wmctrl", "-i", "-c", hex(window))
        try:
            status = process.wait(10)
        except subprocess.TimeoutExpired:
            raise E2EFailure(f"{what}: the program did not end after its window closed")
        check(status == 0, f"{what}: exit status {status}, expected 0")
        return process
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def activate(window, what):
    """Makes window the active one and waits until it is."""
    deadline = time.monotonic() + 10
    while True:
        active = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True)
        if active.stdout.strip() == str(window):
            return
        check(time.monotonic() < deadline, f"{what}: window {window} did not become active")
        subprocess.run(["xdotool", "windowactivate", str(window)], capture_output=True)
        time.sleep(0.1)


def closing(*descriptors):
    return lambda: [os.close(d) for d in descriptors]


def case_closed_standard_descriptors(binary):
    """Started with standard input, output or error closed, the program comes
    up and works: what it writes cannot end up in the X connection. Under an
    unknown locale Qt warns at the first key; without XDG_RUNTIME_DIR it warns
    at the start."""
    scenes = [("standard error closed, no XDG_RUNTIME_DIR", (2,), {"XDG_RUNTIME_DIR": None}),
              ("standard error closed, unknown locale", (2,), {"LC_ALL": "xx_YY.UTF-8"}),
              ("all three closed", (0, 1, 2), {"XDG_RUNTIME_DIR": None, "LC_ALL": "xx_YY.UTF-8"})]
    for what, descriptors, changes in scenes:
        use_without_reader(binary, session_env(**changes), what, preexec_fn=closing(*descriptors))


def case_no_session_bus(binary):
    """Without an advertised session bus the program starts none and writes
    nothing: no dbus-launch, no ~/.dbus, and it works all the same."""
    for what, address in (("address unset", None), ("address empty", "")):
        with tempfile.TemporaryDirectory(prefix="e2e-home.") as home:
            env = session_env(DBUS_SESSION_BUS_ADDRESS=address, HOME=home,
                              QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            process = use_without_reader(binary, env, what)
            written = [os.path.join(top, name) for top, dirs, files in os.walk(home)
                       for name in dirs + files]
            check(not written, f"{what}: the run wrote {written}")
            started = [pid for pid in started_by_display("dbus-launch", "dbus-daemon")
                       if pid > process.pid]
            check(not started, f"{what}: a bus was started (processes {started})")


def started_by_display(*names):
    """Our processes of those names that run for this X display."""
    display = os.environ["DISPLAY"].encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/comm") as comm:
                if comm.read().strip() not in names:
                    continue
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if b"DISPLAY=" + display in environ.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:  # gone, or not ours
            continue
    return found


def case_silent_session_bus(binary):
    """A session bus that takes the connection and never answers does not hold
    up the start: the window comes up as it does without a bus, and the
    program works; assistive tools are simply absent."""
    with tempfile.TemporaryDirectory(prefix="e2e-bus.") as folder:
        path = os.path.join(folder, "bus")
        silent = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        with silent:
            silent.bind(path)
            silent.listen(8)  # connections queue and are never read
            env = session_env(DBUS_SESSION_BUS_ADDRESS=f"unix:path={path}",
                              QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            use_without_reader(binary, env, "silent bus", window_within=5.0)
