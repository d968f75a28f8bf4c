# SPDX-License-Identifier: MIT
"""A window manager that frames windows but states no frame extents, as
weston's X window manager did before weston 14: every top-level window is put
into a frame with a title strip and a border, _NET_SUPPORTED leaves
_NET_FRAME_EXTENTS out and no window gets that property. A window is placed
where it asks to be (its own top left there, the frame around it) and keeps the
size it asks for. Prints "ready" once it manages the screen.
Usage: no_extents_wm.py DISPLAY"""

import sys

from Xlib import X, Xatom, display, error

TITLE, BORDER = 20, 4  # the frame's strip above the window and its edge elsewhere


class StandIn:
    def __init__(self, name):
        self.d = display.Display(name)
        # Errors about windows that went meanwhile are no concern of a stand-in.
        self.d.set_error_handler(lambda *args: None)
        self.root = self.d.screen().root
        self.frames = {}  # client window id -> frame window
        caught = error.CatchError(error.BadAccess)
        self.root.change_attributes(event_mask=X.SubstructureRedirectMask |
                                    X.SubstructureNotifyMask, onerror=caught)
        self.d.sync()
        if caught.get_error():
            sys.exit("no_extents_wm: another window manager runs")
        atom = self.d.intern_atom
        self.wm_state = atom("WM_STATE")
        self.protocols = atom("WM_PROTOCOLS")
        self.delete = atom("WM_DELETE_WINDOW")
        self.close = atom("_NET_CLOSE_WINDOW")
        self.active = atom("_NET_ACTIVE_WINDOW")
        check = self.root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent)
        supporting = atom("_NET_SUPPORTING_WM_CHECK")
        for window in (self.root, check):
            window.change_property(supporting, Xatom.WINDOW, 32, [check.id])
        check.change_property(atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, b"no-extents")
        self.root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32,
                                  [supporting, self.active, self.close])
        self.d.sync()
        print("ready", flush=True)

    def manage(self, client):
        geometry = client.get_geometry()
        frame = self.root.create_window(
            geometry.x - BORDER, geometry.y - TITLE, geometry.width + 2 * BORDER,
            geometry.height + TITLE + BORDER, 0, X.CopyFromParent,
            background_pixel=self.d.screen().black_pixel,
            event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        client.change_save_set(X.SetModeInsert)
        client.reparent(frame, BORDER, TITLE)
        self.frames[client.id] = frame
        frame.map()
        client.map()
        client.change_property(self.wm_state, self.wm_state, 32, [1, X.NONE])
        client.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.root.change_property(self.active, Xatom.WINDOW, 32, [client.id])
        self.notify(client)

    def notify(self, client):
        """The window's place on the screen, as ICCCM asks after a frame move."""
        frame = self.frames[client.id]
        f = frame.get_geometry()
        c = client.get_geometry()
        event = display.event.ConfigureNotify(
            window=client, event=client, above_sibling=X.NONE, x=f.x + BORDER, y=f.y + TITLE,
            width=c.width, height=c.height, border_width=0, override=0)
        client.send_event(event, X.StructureNotifyMask)

    def configure(self, e):
        frame = self.frames.get(e.window.id)
        if frame is None:
            values = {}
            for bit, key in ((X.CWX, "x"), (X.CWY, "y"), (X.CWWidth, "width"),
                             (X.CWHeight, "height")):
                if e.value_mask & bit:
                    values[key] = getattr(e, key)
            if values:
                e.window.configure(**values)
            return
        f = frame.get_geometry()
        c = e.window.get_geometry()
        x = e.x - BORDER if e.value_mask & X.CWX else f.x
        y = e.y - TITLE if e.value_mask & X.CWY else f.y
        width = e.width if e.value_mask & X.CWWidth else c.width
        height = e.height if e.value_mask & X.CWHeight else c.height
        frame.configure(x=x, y=y, width=width + 2 * BORDER, height=height + TITLE + BORDER)
        e.window.configure(width=width, height=height)
        self.notify(e.window)

    def forget(self, client, destroyed):
        frame = self.frames.pop(client.id)
        if not destroyed:
            # Back to the root where it stands, so that the frame takes only itself along.
            f = frame.get_geometry()
            client.reparent(self.root, f.x + BORDER, f.y + TITLE)
            client.change_save_set(X.SetModeDelete)
        frame.destroy()

    def message(self, e):
        if e.client_type == self.close:
            data = [self.delete, X.CurrentTime, 0, 0, 0]
            event = display.event.ClientMessage(window=e.window, client_type=self.protocols,
                                                data=(32, data))
            e.window.send_event(event)
        elif e.client_type == self.active and e.window.id in self.frames:
            e.window.set_input_focus(X.RevertToParent, X.CurrentTime)
            self.frames[e.window.id].raise_window()

    def run(self):
        while True:
            e = self.d.next_event()
            try:
                if e.type == X.MapRequest:
                    if e.window.id in self.frames:
                        e.window.map()
                    else:
                        self.manage(e.window)
                elif e.type == X.ConfigureRequest:
                    self.configure(e)
                elif e.type in (X.UnmapNotify, X.DestroyNotify) and e.window.id in self.frames:
                    self.forget(e.window, e.type == X.DestroyNotify)
                elif e.type == X.ClientMessage:
                    self.message(e)
            except error.BadWindow:
                pass  # the window went while we looked at it
            self.d.flush()


if __name__ == "__main__":
    StandIn(sys.argv[1]).run()
