# SPDX-License-Identifier: MIT
"""A screen reader started late, in a process of its own so that it joins the
accessibility bus as it is now: finds the program by its process id, reads
its window, then prints "listening", reports the first focus event that
comes from the program, and then the keys it heard as a screen reader hears
them (the key that moved the focus among them).
Usage: late_reader.py PID CAPTION BUTTON KEY"""

import sys

import pyatspi

from driver import (E2EFailure, EventLog, children, find_descendant, name_of, pump_events, safe,
                    wait_until)


def main():
    pid, caption, button, key = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    heard = []

    def on_key(event):
        heard.append(event.event_string)
        return False  # the key goes on to the program
    try:
        def program():
            desktop = pyatspi.Registry.getDesktop(0)
            return next((a for a in children(desktop) if safe(a.get_process_id) == pid), None)
        app = wait_until(program, "the program on the accessibility bus", 15)
        frame = wait_until(lambda: next((c for c in children(app) if name_of(c) == caption), None),
                           "its main window", 5)
        found = find_descendant(frame, lambda a: safe(a.getRole) == pyatspi.ROLE_PUSH_BUTTON
                                and name_of(a) == button)
        print(f"window {name_of(frame)!r} button {name_of(found)!r}", flush=True)
        log = EventLog()
        pyatspi.Registry.registerKeystrokeListener(on_key, mask=pyatspi.allModifiers(),
                                                   kind=(pyatspi.KEY_PRESSED_EVENT,),
                                                   synchronous=True, preemptive=False)
        mark = log.mark()
        print("listening", flush=True)
        focused = log.wait_for(mark, "a focus event from the program",
                               lambda e: e.type.startswith("object:state-changed:focused")
                               and e.detail1 == 1
                               and safe(lambda: e.source.get_process_id()) == pid, 10)
        print(f"focus {focused.name!r}", flush=True)
        try:
            wait_until(lambda: pump_events() or key in heard, f"the key {key}", 5)
        finally:
            print(f"keys {heard}", flush=True)
        return 0
    except E2EFailure as failure:
        print(f"late reader: {failure}", flush=True)
        return 1


if __name__ == "__main__":
    sys.exit(main())
