# SPDX-License-Identifier: MIT
"""Another program holding the X clipboard, as spreadsheets, browsers and
misbehaving programs hold it. Prints "ready" once it owns the clipboard, then
answers until it loses it or is killed.
  clipboard_owner.py endless HINT       INCR announcing HINT bytes, then sending for ever
  clipboard_owner.py reply TYPE FORMAT  answers text with data of another TYPE or FORMAT
  clipboard_owner.py refuse             offers text, then refuses it (no property)
  clipboard_owner.py unwritten          answers naming a property it never wrote
  clipboard_owner.py image              offers only image/png (and sends it for any target)
  clipboard_owner.py html HTML [TEXT]   offers text/html from the file HTML beside the
                                        plain text of the file TEXT, as spreadsheets do
  clipboard_owner.py text TEXT          offers the plain text of the file TEXT only"""

import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event

PNG = (b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00"
       b"\x00\x1f\x15\xc4\x89\x00\x00\x00\rIDATx\x9cc\xf8\x0f\x00\x00\x01\x01\x00\x05\x18\xd8N"
       b"\x00\x00\x00\x00IEND\xaeB`\x82")


class Owner:
    def __init__(self, mode, args):
        self.d = display.Display()
        self.mode, self.args = mode, args
        self.atom = lambda name: self.d.intern_atom(name)
        self.clipboard = self.atom("CLIPBOARD")
        self.targets = self.atom("TARGETS")
        self.incr = self.atom("INCR")
        self.utf8 = self.atom("UTF8_STRING")
        self.html = self.atom("text/html")
        self.png = self.atom("image/png")
        self.chunk = min(self.d.display.info.max_request_length * 4 - 64, 1 << 18)
        self.sending = {}  # (requestor, property) -> (next piece, type)
        self.window = self.d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.window.set_selection_owner(self.clipboard, X.CurrentTime)
        self.d.flush()
        self.offers = {
            "html": [self.html, self.utf8], "image": [self.png], "text": [self.utf8],
        }.get(mode, [self.utf8])
        self.files = {}
        if mode == "html":
            self.files[self.html] = open(args[0], "rb").read()
            if len(args) > 1:
                self.files[self.utf8] = open(args[1], "rb").read()
            else:
                self.offers = [self.html]
        elif mode == "text":
            self.files[self.utf8] = open(args[0], "rb").read()

    def notify(self, request, property):
        reply = event.SelectionNotify(time=request.time, requestor=request.requestor,
                                      selection=request.selection, target=request.target,
                                      property=property)
        request.requestor.send_event(reply, event_mask=0)
        self.d.flush()

    def pieces(self, data):
        for at in range(0, len(data), self.chunk):
            yield data[at:at + self.chunk]
        yield b""

    def endless(self):
        piece = b"1\t" * (self.chunk // 2)
        while True:
            yield piece

    def start_incr(self, request, hint, pieces, type_):
        request.requestor.change_attributes(event_mask=X.PropertyChangeMask)
        request.requestor.change_property(request.property, self.incr, 32, [hint & 0xFFFFFFFF])
        self.sending[(request.requestor.id, request.property)] = (request.requestor, pieces, type_)
        self.notify(request, request.property)

    def send(self, request, type_, data):
        if len(data) > self.chunk:
            self.start_incr(request, len(data), self.pieces(data), type_)
            return
        request.requestor.change_property(request.property, type_, 8, data)
        self.notify(request, request.property)

    def answer(self, request):
        target = request.target
        if target == self.targets:
            request.requestor.change_property(request.property, Xatom.ATOM, 32,
                                              [self.targets] + self.offers)
            self.notify(request, request.property)
        elif self.mode == "image":
            self.send(request, self.png, PNG)  # whatever is asked, as xclip -t image/png does
        elif target not in self.offers:
            self.notify(request, X.NONE)
        elif self.mode == "endless":
            self.start_incr(request, int(self.args[0], 0), self.endless(), target)
        elif self.mode == "reply":
            type_, format_ = self.atom(self.args[0]), int(self.args[1])
            data = {8: b"12", 16: [0x3231, 0x0a33], 32: [1, 2, 3, 4]}[format_]
            request.requestor.change_property(request.property, type_, format_, data)
            self.notify(request, request.property)
        elif self.mode == "refuse":
            self.notify(request, X.NONE)
        elif self.mode == "unwritten":
            self.notify(request, request.property)
        else:
            self.send(request, target, self.files[target])

    def next_piece(self, e):
        key = (e.window.id, e.atom)
        if e.state != X.PropertyDelete or key not in self.sending:
            return
        requestor, pieces, type_ = self.sending[key]
        piece = next(pieces)
        requestor.change_property(e.atom, type_, 8, piece)
        self.d.flush()
        if not piece:
            del self.sending[key]

    def run(self):
        print("ready", flush=True)
        while True:
            e = self.d.next_event()
            if e.type == X.SelectionRequest:
                self.answer(e)
            elif e.type == X.PropertyNotify:
                self.next_piece(e)
            elif e.type == X.SelectionClear:
                return


if __name__ == "__main__":
    Owner(sys.argv[1], sys.argv[2:]).run()
