# SPDX-License-Identifier: MIT
"""The platform: where no window system answers, and X first when a Wayland
display is there too."""

import os
import re
import signal
import socket
import subprocess
import tempfile
import threading
import time

from driver import (APP_TITLE, FORM_CAPTION, FORM_GEOMETRY, E2EFailure, Program, check,
                    frame_geometry, run, start_weston, stop_process_group, wait_until)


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
                ("dead X display, no compositor", dict(here, DISPLAY=":199",
                                                       WAYLAND_DISPLAY="wayland-99"),
                 'X display ":199" nor to the Wayland display "wayland-99"'),
            ]
            frozen, display = silent_x_server()
            with frozen:
                scenes.append(("X server that never answers", dict(here, DISPLAY=display),
                               f'X display "{display}" does not answer'))
                run_failing_starts(binary, base, scenes)


def silent_x_server():
    """A listening socket where an X server of a free display number would be,
    as a stopped server is: connections are taken and never answered. Returns
    the socket and the display's name."""
    for number in range(600, 1000):
        if os.path.exists(f"/tmp/.X11-unix/X{number}"):
            continue
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            server.bind(f"\0/tmp/.X11-unix/X{number}")  # where X clients look first
        except OSError:
            server.close()
            continue
        server.listen(8)
        return server, f":{number}"
    raise E2EFailure("no free display number for a silent X server")


def run_failing_starts(binary, base, scenes):
    """Each scene's start ends within 5 s with exit code 1 and one line naming
    its cause on standard error."""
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


class FakeSessionBus:
    """A socket at path that takes connections as a session bus and never
    answers a call. "silent" never reads at all; "greets" goes through the
    greeting (authentication) as a bus does, then reads every message and
    answers none, not even the first call every client makes."""

    def __init__(self, path, behaviour):
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(path)
        self.server.listen(8)
        self.clients = []
        if behaviour == "greets":
            threading.Thread(target=self.greet_all, daemon=True).start()

    def greet_all(self):
        while True:
            try:
                client, _ = self.server.accept()
            except OSError:
                return
            self.clients.append(client)
            threading.Thread(target=self.greet, args=(client,), daemon=True).start()

    @staticmethod
    def greet(client):
        heard = b""
        replies = {b"AUTH": b"OK 0123456789abcdef0123456789abcdef\r\n",
                   b"NEGOTIATE_UNIX_FD": b"AGREE_UNIX_FD\r\n"}
        try:
            while True:
                data = client.recv(4096)
                if not data:
                    return
                heard += data
                while b"\r\n" in heard:
                    line, heard = heard.split(b"\r\n", 1)
                    word = line.lstrip(b"\0").split(b" ", 1)[0]
                    if word == b"BEGIN":
                        while client.recv(4096):
                            pass  # messages now: read, never answered
                        return
                    client.sendall(replies.get(word, b"ERROR\r\n"))
        except OSError:
            return

    def close(self):
        for client in self.clients:
            client.close()
        self.server.close()


def case_silent_session_bus(binary):
    """A session bus that takes the connection and never answers does not hold
    up the start: the window comes up within 2 s, as it does without a bus, and
    the program works; assistive tools are simply absent. Silent from the first
    byte, or silent only once the greeting is done."""
    for behaviour in ("silent", "greets"):
        with tempfile.TemporaryDirectory(prefix="e2e-bus.") as folder:
            path = os.path.join(folder, "bus")
            bus = FakeSessionBus(path, behaviour)
            try:
                env = session_env(DBUS_SESSION_BUS_ADDRESS=f"unix:path={path}",
                                  QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
                use_without_reader(binary, env, f"{behaviour} bus", window_within=2.0)
            finally:
                bus.close()


def accessibility_stack():
    """The processes of this session's accessibility stack: the bus launcher,
    its bus and the registry, known by the session bus they were started for."""
    session = b"DBUS_SESSION_BUS_ADDRESS=" + os.environ["DBUS_SESSION_BUS_ADDRESS"].encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                command = cmdline.read()
            with open(f"/proc/{entry}/environ", "rb") as environ:
                ours = session in environ.read().split(b"\0")
        except OSError:
            continue
        if ours and (b"at-spi" in command.split(b"\0")[0] or b"at-spi2" in command):
            found.append(int(entry))
    return found


def case_accessibility_bus_restarted(p):
    """The desktop restarts its accessibility stack while the program runs: a
    screen reader started afterwards finds the program, reads its window,
    hears its focus moves and the keys pressed in it, and the keys still reach
    the program. Nothing is written to standard error from the restart on."""
    stack = accessibility_stack()
    check(len(stack) >= 2, f"no accessibility stack to restart: {stack}")
    p.stderr.seek(0, os.SEEK_END)
    said_before = p.stderr.tell()
    for pid in stack:
        os.kill(pid, signal.SIGKILL)
    deadline = time.monotonic() + 10
    while accessibility_stack():
        check(time.monotonic() < deadline, "the accessibility stack did not end")
        time.sleep(0.05)
    # The launcher comes back when anyone asks for the bus, as a desktop's
    # session does when it starts it again.
    run("dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus",
        "org.a11y.Bus.GetAddress")
    reader = subprocess.Popen(["/usr/bin/python3", os.path.join(os.path.dirname(__file__),
                                                                "late_reader.py"),
                               str(p.pid), FORM_CAPTION, "Formiraj", "Tab"],
                              stdout=subprocess.PIPE, text=True)
    try:
        said = []
        for line in reader.stdout:
            said.append(line.strip())
            if line.startswith("listening"):
                time.sleep(0.5)  # the registry tells the program of the new listener
                run("xdotool", "key", "Tab")
        reader.wait(10)
        check(reader.returncode == 0 and len(said) >= 2 and said[-2].startswith("focus"),
              f"the late screen reader: {said}")
        check(said[0] == f"window {FORM_CAPTION!r} button 'Formiraj'", f"read {said[0]!r}")
        check("'Tab'" in said[-1], f"the late screen reader heard {said[-1]!r}")
    finally:
        if reader.poll() is None:
            reader.kill()
            reader.wait()
    p.stderr.seek(said_before)
    # Qt 6.11 says this line itself whenever a newer reader asks for the
    # program's own bus, restart or not; it is not the restart's.
    asked = ('qt.accessibility.atspi: AtSpiAdaptor::applicationInterface does not implement '
             '"GetApplicationBusAddress"')
    written = [line for line in p.stderr.read().splitlines() if not line.startswith(asked)]
    check(not written, f"written to standard error after the restart: {written!r}")


def start_weston_xwayland(runtime_dir):
    """weston with its X server; returns weston and the X display's name."""
    log_path = os.path.join(runtime_dir, "weston-x.log")
    with open(log_path, "w") as log:
        weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--xwayland",
                                   "--socket=e2e-xwayland", "--no-config", "--idle-time=0"],
                                  stdout=log, stderr=log,
                                  env=dict(os.environ, XDG_RUNTIME_DIR=runtime_dir),
                                  start_new_session=True)

    def display():
        with open(log_path) as log:
            found = re.search(r"xserver listening on display (:[0-9]+)", log.read())
        return found.group(1) if found else None
    def window_manager():
        with open(log_path) as log:
            return "created wm" in log.read()
    try:
        name = wait_until(display, "weston's X server", 20)
        # weston starts its X server and window manager for the first X
        # client; a window mapped before the manager runs is placed by the
        # shell, as any window would be that no manager saw.
        run("xwininfo", "-root", "-display", name)
        wait_until(window_manager, "weston's X window manager", 20)
        return weston, name
    except BaseException:
        stop_process_group(weston)
        raise


def absolute_rect(window):
    info = run("xwininfo", "-id", str(window))
    fields = {k.strip(): v.strip() for k, v in
              (line.split(":", 1) for line in info.splitlines() if ":" in line)}
    return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
            int(fields["Width"]), int(fields["Height"]))


def parent_of(window):
    found = re.search(r"Parent window id: (0x[0-9a-f]+)", run("xwininfo", "-children", "-id",
                                                               str(window)))
    return int(found.group(1), 16)


def case_stable_frame_on_xwayland(binary):
    """Under weston's X server, which states no frame extents, every launch
    gives the client its stored size and the same frame, at the stored place
    unless weston's shell places the window itself (it now and then drops the
    place a window was mapped at, putting the frame at its corner (0, 0)), and
    the error box comes up as Form1's own. weston has no input devices
    here: Formiraj is pressed through its accessible action, Edit1 being empty
    at start."""
    saved_display = os.environ.get("DISPLAY")
    with tempfile.TemporaryDirectory(prefix="e2e-run.") as runtime:
        weston, display = start_weston_xwayland(runtime)
        try:
            os.environ["DISPLAY"] = display  # for xdotool and xwininfo
            env = {k: v for k, v in os.environ.items() if k != "WAYLAND_DISPLAY"}
            env.update(QT_QPA_PLATFORM="xcb", XDG_SESSION_TYPE="x11")
            seen = []
            for launch in range(1, 6):
                p = Program(binary, FORM_CAPTION, env=env)
                try:
                    out = run("xdotool", "search", "--sync", "--onlyvisible", "--pid", str(p.pid),
                              "--name", f"^{FORM_CAPTION}$")
                    window = int(out.split()[0])
                    p.app = wait_until(p._find_app, "the program on the accessibility bus")
                    time.sleep(1.0)  # whatever the window manager does after the map
                    client, frame = absolute_rect(window), absolute_rect(parent_of(window))
                    seen.append((client, frame))
                    check(client[2:] == FORM_GEOMETRY[2:],
                          f"launch {launch}: client {client}, expected the stored size")
                    p.control("Button1").queryAction().doAction(0)
                    wait_until(p.alert, "the error box")
                    # weston's shell places a window that belongs to another
                    # wherever it likes; what the program controls is that the
                    # box says whose it is.
                    box = window_of(p.pid, APP_TITLE, 5)
                    owner = run("xprop", "-id", str(box), "WM_TRANSIENT_FOR").split()[-1]
                    check(int(owner, 16) == window,
                          f"launch {launch}: the error box belongs to {owner}, not to Form1")
                finally:
                    p.stop()
            print(f"client and frame over {len(seen)} launches: {seen}")
            check(len({frame[2:] for _, frame in seen}) == 1, f"frame sizes differ: {seen}")
            placed = {frame[:2] for _, frame in seen} - {(0, 0)}
            check(len(placed) <= 1, f"frames at different places: {seen}")
            for client, frame in seen:
                if frame[:2] != (0, 0):
                    check(client[:2] > FORM_GEOMETRY[:2] and frame[:2] < FORM_GEOMETRY[:2],
                          f"client {client} in frame {frame}: not at the stored place")
        finally:
            if saved_display is None:
                os.environ.pop("DISPLAY", None)
            else:
                os.environ["DISPLAY"] = saved_display
            stop_process_group(weston)
