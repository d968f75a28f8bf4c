# SPDX-License-Identifier: MIT
"""The program under a session manager: the restart command it gives names
its own executable; a logout ends it with 0 and asks nothing; the manager
dying under it leaves it running and working.
Usage: session_manager.py STAND_IN PROGRAM (inside an X session with a bus)."""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from cases_platform import session_env, use_without_reader, window_of  # noqa: E402
from driver import FORM_CAPTION, E2EFailure, check  # noqa: E402


class Manager:
    """The stand-in session manager, its lines read as they come."""

    def __init__(self, stand_in, mode):
        self.process = subprocess.Popen([stand_in, mode], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        first = self.process.stdout.readline().strip()
        check(first.startswith("SESSION_MANAGER="), f"the stand-in said {first!r}")
        self.address = first.split("=", 1)[1]
        self.lines = []

    def wait_for(self, word, timeout=10):
        """Reads lines until one starts with word (the stand-in prints at once)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            line = self.process.stdout.readline()
            if not line:
                break
            self.lines.append(line.rstrip("\n"))
            if line.startswith(word):
                return self.lines[-1]
        raise E2EFailure(f"the session manager never said {word!r}; it said {self.lines}")

    def log_out(self):
        self.process.stdin.write("logout\n")
        self.process.stdin.flush()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def under(manager):
    return session_env(SESSION_MANAGER=manager.address)


def restart_command_names_the_executable(stand_in, program):
    manager = Manager(stand_in, "save")
    try:
        process = subprocess.Popen([program], env=under(manager), start_new_session=True)
        try:
            manager.wait_for("saved")
            said = dict(line.split("\t", 1) for line in manager.lines if "\t" in line)
            command = said.get("RestartCommand", "").split("\t")
            check(command[0] == os.path.realpath(program),
                  f"restart command {command}, expected it to start with {os.path.realpath(program)}")
            check(said.get("Program") == os.path.realpath(program), f"program {said.get('Program')!r}")
        finally:
            process.kill()
            process.wait()
    finally:
        manager.stop()


def logout_ends_the_run_with_zero(stand_in, program):
    manager = Manager(stand_in, "logout")
    try:
        process = subprocess.Popen([program], env=under(manager), start_new_session=True)
        try:
            window_of(process.pid, FORM_CAPTION, 10)
            manager.wait_for("saved")
            manager.log_out()
            manager.wait_for("die")
            status = process.wait(10)
            check(status == 0, f"exit status {status} after a logout, expected 0")
            check(not any("interact" in line for line in manager.lines),
                  f"the program asked the user: {manager.lines}")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    finally:
        manager.stop()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def manager_dying_leaves_the_program_working(stand_in, program):
    manager = Manager(stand_in, "save")

    def kill_the_manager_once_linked(pid):
        manager.wait_for("saved")
        manager.process.send_signal(signal.SIGKILL)
        manager.process.wait()
        time.sleep(1)
        check(subprocess.run(["kill", "-0", str(pid)]).returncode == 0,
              "the program ended with its session manager")
        # The dead link is dropped, not polled: the program idles.
        before = cpu_seconds(pid)
        time.sleep(1)
        check(cpu_seconds(pid) - before < 0.5, "the program spins after losing its manager")

    try:
        use_without_reader(program, under(manager), "session manager killed",
                           before_use=kill_the_manager_once_linked)
    finally:
        manager.stop()


def main():
    stand_in, program = sys.argv[1:3]
    failed = 0
    for scene in (restart_command_names_the_executable, logout_ends_the_run_with_zero,
                  manager_dying_leaves_the_program_working):
        try:
            scene(stand_in, program)
            print(f"{scene.__name__}: passed")
        except (E2EFailure, subprocess.TimeoutExpired) as failure:
            print(f"{scene.__name__}: FAILED: {failure}", file=sys.stderr)
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
