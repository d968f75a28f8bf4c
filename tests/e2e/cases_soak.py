# SPDX-License-Identifier: MIT
"""The seeded soak: random input for a while, then the program works as ever."""

import os
import random
import time

import pyatspi

from driver import (E2EFailure, check, click_cell, extents_of, form_grid, is_active, key,
                    label, paste, run, safe, tick, type_text, wait_until)


SOAK_KEYS = ["Up", "Down", "Left", "Right", "Prior", "Next", "Home", "End", "ctrl+Home",
             "ctrl+End", "ctrl+Prior", "ctrl+Next", "ctrl+Up", "ctrl+Down", "Tab", "shift+Tab",
             "Return", "Escape", "F2", "BackSpace", "Delete", "ctrl+a", "ctrl+c", "ctrl+v",
             "ctrl+x", "ctrl+z", "1", "7", "minus", "x", "space", "apostrophe"]
SOAK_ORDERS = ["3", "5", "1", "2147483647", "0", "-7", "-2147483648", "abc", "12x", " 4",
               "0x1F", "2147483648", ""]


def soak_text(rng):
    """A text to paste: short numbers and words, direction marks, binary-looking
    characters from many scripts, and now and then a large one."""
    kind = rng.randrange(10)
    if kind < 3:
        return str(rng.randint(-10 ** 6, 10 ** 6))
    if kind < 5:
        return "".join(rng.choice("abc xyz'%<>&") for _ in range(rng.randint(1, 40)))
    if kind < 6:
        return "\u202e" + str(rng.randint(0, 999)) + "\u202dx\u200f"
    if kind < 9:
        return "".join(chr(rng.choice([rng.randint(1, 0x1f), rng.randint(0x80, 0x2fff),
                                       rng.randint(0x3000, 0xd7ff), rng.randint(0xe000, 0xfffd)]))
                       for _ in range(rng.randint(1, 3000)))
    return rng.choice("9x") * rng.choice([1 << 16, 1 << 20])


class Soak:
    """Random actions drawn from one seed; the program's answers (error boxes)
    are closed as they come and draw nothing from the seed, so a seed replays."""

    def __init__(self, p, rng):
        self.p, self.rng = p, rng
        self.clipboard = None
        self.done = []
        x, y, w, h = extents_of(p.find_frame())
        self.area = (x, y, w, h)
        self.controls = {name: extents_of(p.control(name)) for name in
                         ("Edit1", "Button1", "Button2", "StringGrid1", "CheckBox1", "CheckBox2")}

    @staticmethod
    def click(x, y, button):
        # Without --sync: a move to where the pointer already is never ends.
        run("xdotool", "mousemove", str(x), str(y), "click", str(button))

    def point_in(self, extents):
        x, y, w, h = extents
        return x + self.rng.randrange(max(w, 1)), y + self.rng.randrange(max(h, 1))

    def act(self):
        rng = self.rng
        roll = rng.randrange(100)
        if roll < 15:
            x, y = self.point_in(self.area)
            button = rng.choice([1, 1, 3])
            self.done.append(f"click {button} at ({x}, {y})")
            self.click(x, y, button)
        elif roll < 35:
            name = rng.choice(list(self.controls))
            x, y = self.point_in(self.controls[name])
            button = rng.choice([1, 1, 1, 3])
            self.done.append(f"click {button} on {name} at ({x}, {y})")
            self.click(x, y, button)
        elif roll < 70:
            keys = [rng.choice(SOAK_KEYS) for _ in range(rng.randint(1, 4))]
            self.done.append(f"keys {keys}")
            key(*keys)
        elif roll < 80:
            x, y = self.point_in(rng.choice([self.area, self.controls["StringGrid1"]]))
            button, turns = rng.choice([4, 5]), rng.randint(1, 3)
            self.done.append(f"wheel {button} x{turns} at ({x}, {y})")
            run("xdotool", "mousemove", str(x), str(y), "click", "--repeat", str(turns),
                "--delay", "5", str(button))
        elif roll < 92:
            text = soak_text(rng)
            self.done.append(f"paste {len(text)} characters")
            self.paste(text)
        else:
            order = rng.choice(SOAK_ORDERS)
            self.done.append(f"order {order!r}")
            x, y = self.point_in(self.controls["Edit1"])
            self.click(x, y, 1)
            self.close_boxes()
            key("ctrl+a")
            if order:
                type_text(order)
            else:
                key("Delete")
            x, y = self.point_in(self.controls["Button1"])
            self.click(x, y, 1)
        self.close_boxes()

    def paste(self, text):
        # The owner of the last paste stays until the next one: the program
        # reads the clipboard while it handles the key.
        if self.clipboard is not None:
            self.clipboard.close()
        self.clipboard = paste(text)

    def close_boxes(self):
        """Closes every error box that comes up, with Enter once it has the keyboard."""
        for _ in range(20):
            box = self.p.alert()
            if box is None:
                return
            self.p.wait_alert(timeout=10.0)
            key("Return")
            wait_until(lambda: not is_active(box), "the error box to close", timeout=10.0)
        check(self.p.alert() is None, "error boxes keep coming")

    def check_alive(self, rss_start, rss_limit_kib):
        check(self.p.running(), "the program ended during the soak")
        start = time.monotonic()
        frame = wait_until(self.p.find_frame, "the main window over AT-SPI", timeout=5.0)
        answered = time.monotonic() - start
        check(frame is not None and answered < 5.0, f"AT-SPI answered after {answered:.1f} s")
        rss = self.p.rss_kib()
        check(rss - rss_start < rss_limit_kib,
              f"resident memory grew from {rss_start} to {rss} KiB during the soak")
        return rss

    def close(self):
        if self.clipboard is not None:
            self.clipboard.close()
            self.clipboard = None


def ensure_ticked(p, name):
    box = p.control(name)
    if not safe(lambda: box.getState().contains(pyatspi.STATE_CHECKED)):
        tick(p, name)


def case_soak(p):
    """Random clicks, keys, wheel turns, pastes and orders from a printed seed
    for a bounded time; the program stays alive, answering and bounded in
    memory, works normally afterwards and ends with exit code 0.
    DIAG_SOAK_SEED replays a seed, DIAG_SOAK_SECONDS sets the time and
    DIAG_SOAK_ACTIONS the number of actions instead."""
    seed = int(os.environ.get("DIAG_SOAK_SEED") or random.SystemRandom().randrange(1 << 32))
    seconds = float(os.environ.get("DIAG_SOAK_SECONDS", "60"))
    actions = int(os.environ.get("DIAG_SOAK_ACTIONS", "0"))
    rss_limit_kib = int(os.environ.get("DIAG_SOAK_RSS_MIB", "300")) * 1024
    print(f"soak seed {seed} (replay with DIAG_SOAK_SEED={seed})", flush=True)
    # The accessibility library caches states from when it first saw an object;
    # a box first seen while it was being built would stay inactive for ever.
    from gi.repository import Atspi
    p.app.set_cache_mask(Atspi.Cache(int(Atspi.Cache.DEFAULT) & ~int(Atspi.Cache.STATES)))
    soak = Soak(p, random.Random(seed))
    rss_start = p.rss_kib()
    peak = rss_start
    end = time.monotonic() + seconds
    count = 0
    try:
        while (count < actions) if actions else (time.monotonic() < end):
            soak.act()
            count += 1
            if count % 25 == 0:
                peak = max(peak, soak.check_alive(rss_start, rss_limit_kib))
        peak = max(peak, soak.check_alive(rss_start, rss_limit_kib))
    except Exception as failure:
        recent = "\n  ".join(soak.done[-15:])
        raise E2EFailure(f"seed {seed}, action {count}: {failure}\n last actions:\n  {recent}")
    finally:
        soak.close()
    print(f"soak: {count} actions (DIAG_SOAK_ACTIONS={count} replays them), "
          f"VmRSS {rss_start} KiB at start, peak {peak} KiB", flush=True)

    # Afterwards it works as ever: form 1, one value, both boxes, the sums.
    key("Escape")  # a menu left open by a right click
    soak.close_boxes()
    form_grid(p, "1")
    soak.close_boxes()
    check(p.alert() is None, "forming 1 failed after the soak")
    click_cell(p, 0, 0)
    type_text("42")
    key("Return")
    ensure_ticked(p, "CheckBox1")
    ensure_ticked(p, "CheckBox2")
    p.click("Button2")
    wait_until(lambda: label(p, "Label2") == "42" and label(p, "Label3") == "42",
               f"Label2 and Label3 to show 42 (show {label(p, 'Label2')!r}, {label(p, 'Label3')!r})")
    p.close_window()
    code = p.wait_exit(timeout=30)
    check(code == 0, f"exit code {code}, expected 0")
