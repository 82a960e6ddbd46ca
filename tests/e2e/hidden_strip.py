"""A strip nobody can see draws nothing, turns on all the same, and shows its current turn
as soon as it is seen again.

For each way of hiding the window named: the X server must say it is hidden that way
(covered: a visibility notice of its own, fully obscured; minimised: WM_STATE iconic and
_NET_WM_STATE_HIDDEN; workspace: another desktop current than the window's); while it is,
the strip's accessible name must follow the ticks and the program must send the server no
drawing request (RECORD, the server's own record of the program's requests, which counts
them at every tick while the window shows); stopped while hidden and shown again, the strip
must show its background and text, and not the turn the server kept from before.

A window partly covered, its strip still in sight (case "partly"), must go on drawing.

usage: hidden_strip.py WINDOW_ID CASE...   (CASE: covered, minimised, workspace, partly)
"""
import sys
import threading
import time

import pyatspi
from Xlib import X, display
from Xlib.error import BadMatch
from Xlib.ext import record

from atspi_client import find_app, poll, walk

# The strip's place in the window, and its background as the form sets it.
STRIP = (8, 8, 249, 17)
BACKGROUND = (0xFF, 0xFF, 0xDC)
# Core requests that draw: ClearArea, CopyArea, CopyPlane, the Poly* and fill requests,
# PutImage and the text requests.
CORE_DRAWING = set(range(61, 73)) | set(range(74, 78))
# Extensions that draw or hand the server a picture.
DRAWING_EXTENSIONS = ("MIT-SHM", "RENDER", "Present")
ICONIC, NORMAL = 3, 1


class DrawingRequests:
    """Counts the drawing requests of the client that made a window, as the X server
    records them."""

    def __init__(self, window_id):
        self.count = 0
        self._control = display.Display()
        self._data = display.Display()
        majors = [info.major_opcode for name in DRAWING_EXTENSIONS
                  if (info := self._control.query_extension(name)) is not None]
        self._drawing = CORE_DRAWING | set(majors)
        empty = {"core_requests": (0, 0), "core_replies": (0, 0),
                 "ext_requests": (0, 0, 0, 0), "ext_replies": (0, 0, 0, 0),
                 "delivered_events": (0, 0), "device_events": (0, 0), "errors": (0, 0),
                 "client_started": False, "client_died": False}
        ranges = [dict(empty, core_requests=(min(CORE_DRAWING), max(CORE_DRAWING)))]
        ranges += [dict(empty, ext_requests=(major, major, 0, 255)) for major in majors]
        self._context = self._control.record_create_context(0, [window_id], ranges)
        self._control.sync()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        self._data.record_enable_context(self._context, self._intercepted)

    def _intercepted(self, reply):
        if reply.category != record.FromClient:
            return
        data = bytes(reply.data)
        offset = 0
        while offset + 4 <= len(data):
            major = data[offset]
            length = int.from_bytes(data[offset + 2:offset + 4], sys.byteorder) * 4
            if length == 0:  # BIG-REQUESTS: the length follows, in 4-byte units
                length = int.from_bytes(data[offset + 4:offset + 8], sys.byteorder) * 4
            if major in self._drawing:
                self.count += 1
            offset += max(length, 4)

    def close(self):
        self._control.record_disable_context(self._context)
        self._control.sync()
        self._thread.join(5)
        self._control.record_free_context(self._context)
        self._control.close()


class Server:
    """What the X server says of the window, through a connection of the test's own."""

    def __init__(self, window_id):
        self.display = display.Display()
        self.root = self.display.screen().root
        self.window = self.display.create_resource_object("window", window_id)
        # Visibility notices are selected per client: these are the test's, not the program's.
        self.window.change_attributes(event_mask=X.VisibilityChangeMask)
        self.visibility = None
        self.display.sync()

    def atom(self, name):
        return self.display.intern_atom(name)

    def cardinal(self, window, name):
        prop = window.get_full_property(self.atom(name), X.AnyPropertyType)
        return prop.value[0] if prop is not None and len(prop.value) else None

    def wm_state(self):
        return self.cardinal(self.window, "WM_STATE")

    def hidden_state(self):
        prop = self.window.get_full_property(self.atom("_NET_WM_STATE"), X.AnyPropertyType)
        return prop is not None and self.atom("_NET_WM_STATE_HIDDEN") in prop.value

    def read_visibility(self):
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type == X.VisibilityNotify and event.window.id == self.window.id:
                self.visibility = event.state
        return self.visibility

    def viewable(self):
        return self.window.get_attributes().map_state == X.IsViewable

    def tell_root(self, name, data):
        from Xlib.protocol import event as xevent
        message = xevent.ClientMessage(window=self.window if name != "_NET_CURRENT_DESKTOP"
                                       else self.root, client_type=self.atom(name),
                                       data=(32, (data + [0] * 5)[:5]))
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask
                             | X.SubstructureNotifyMask)
        self.display.sync()

    def strip_pixels(self):
        """The strip's pixels as the server holds them, or None where it holds none."""
        if not self.viewable():
            return None
        x, y, width, height = STRIP
        try:
            image = self.window.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        except BadMatch:  # unmapped since
            return None
        data = bytes(image.data)
        # 32 bits a pixel, blue first.
        return [(data[i + 2], data[i + 1], data[i]) for i in range(0, len(data), 4)]


class Cover:
    """A window of the test's own over the whole screen, which no window manager moves; or,
    partly, over all of the program's window below its strip."""

    def __init__(self, server, partly=False):
        self.server = server
        screen = server.display.screen()
        top = 0
        if partly:
            origin = server.window.translate_coords(server.root, 0, 0)
            top = -origin.y + STRIP[1] + STRIP[3]
        self.window = server.root.create_window(
            0, top, screen.width_in_pixels, screen.height_in_pixels - top, 0,
            screen.root_depth, X.InputOutput, X.CopyFromParent,
            background_pixel=screen.black_pixel, override_redirect=True)

    def show(self):
        self.window.map()
        self.window.configure(stack_mode=X.Above)
        self.server.display.sync()

    def hide(self):
        self.window.unmap()
        self.server.display.sync()


def hide(server, case, cover):
    if case in ("covered", "partly"):
        server.read_visibility()
        cover.show()
        state = X.VisibilityFullyObscured if case == "covered" else X.VisibilityPartiallyObscured
        return poll(lambda: server.read_visibility() == state, 5)
    if case == "minimised":
        server.tell_root("WM_CHANGE_STATE", [ICONIC])
        return poll(lambda: server.wm_state() == ICONIC and server.hidden_state(), 5)
    desktops = server.cardinal(server.root, "_NET_NUMBER_OF_DESKTOPS") or 1
    own = server.cardinal(server.window, "_NET_WM_DESKTOP")
    if desktops < 2 or own is None:
        sys.exit(f"the window manager offers {desktops} workspaces, the window on {own}")
    other = (own + 1) % desktops
    server.tell_root("_NET_CURRENT_DESKTOP", [other, X.CurrentTime])
    return poll(lambda: server.cardinal(server.root, "_NET_CURRENT_DESKTOP") == other, 5)


def show(server, case, cover):
    if case in ("covered", "partly"):
        cover.hide()
        return poll(lambda: server.read_visibility() == X.VisibilityUnobscured, 5)
    if case == "minimised":
        # As a task bar asks for it.
        server.tell_root("_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0])
        return poll(lambda: server.wm_state() == NORMAL and not server.hidden_state(), 5)
    own = server.cardinal(server.window, "_NET_WM_DESKTOP")
    server.tell_root("_NET_CURRENT_DESKTOP", [own, X.CurrentTime])
    return poll(lambda: server.cardinal(server.root, "_NET_CURRENT_DESKTOP") == own
                and server.viewable(), 5)


def drawn_whole(pixels):
    """The strip as the program draws it: its background where no glyph reaches (the last
    row) and text above it."""
    width = STRIP[2]
    return pixels is not None and all(p == BACKGROUND for p in pixels[-width:]) \
        and len(set(pixels)) > 2


def name_changes(strip, count, seconds):
    """Waits for the strip's name to change `count` times; returns the last name."""
    name = strip.name
    for _ in range(count):
        before = name
        name = poll(lambda: (n := strip.name) != before and n, seconds)
        if not name:
            return None
    return name


def settled_name(strip):
    """The strip's name once Start/Stop has stopped it: Qt's button clicks when it is
    released, a moment after the press, and a running strip's name changes within a tick
    (100 ms), so a name that stays the same over 2.5 ticks is a stopped strip's."""
    def unchanged():
        name = strip.name
        time.sleep(0.25)
        return strip.name == name and name
    return poll(unchanged, 3)


def main():
    window_id = int(sys.argv[1], 0)
    cases = sys.argv[2:]
    app = poll(find_app, 20)
    if app is None:
        sys.exit("the program did not appear on the accessibility bus")
    nodes = poll(lambda: [n for n in walk(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
                 and list(walk(app)), 10)
    if nodes is None:
        sys.exit("the program shows no buttons on the accessibility bus")
    strip = next(n for n in nodes if n.getRole() == pyatspi.ROLE_LABEL and "Plovendra" in n.name)
    start_stop = next(n for n in nodes
                      if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Start/Stop")
    speed = next(n for n in nodes if n.getRole() == pyatspi.ROLE_SPIN_BUTTON)
    # Ten ticks a second: a hidden spell of a few ticks stays well short of the 40 turns
    # after which the start text comes round again.
    speed.queryValue().currentValue = 10

    server = Server(window_id)
    drawing = DrawingRequests(window_id)
    try:
        for case in cases:
            cover = Cover(server, partly=case == "partly")
            if not poll(lambda: drawn_whole(server.strip_pixels()), 5):
                sys.exit(f"{case}: the strip is not drawn before the window is hidden")
            before = drawing.count
            if name_changes(strip, 3, 3) is None or drawing.count < before + 3:
                sys.exit(f"{case}: {drawing.count - before} drawing requests over three "
                         "visible ticks; the record does not see the program draw")
            if not hide(server, case, cover):
                sys.exit(f"{case}: the X server does not say the window is hidden so")
            # The program hears of it as the test does; from its next tick on it draws nothing.
            if name_changes(strip, 1, 3) is None:
                sys.exit(f"{case}: the strip stopped turning while hidden")
            kept = server.strip_pixels()
            hidden_from = drawing.count
            if name_changes(strip, 3, 3) is None:
                sys.exit(f"{case}: the strip's name did not follow the ticks while hidden")
            drawn = drawing.count - hidden_from
            if case == "partly":
                print(f"{case}: {drawn} drawing requests over three ticks")
                if drawn < 3:
                    sys.exit(f"{case}: {drawn} drawing requests over three ticks in sight")
                show(server, case, cover)
                continue
            start_stop.queryAction().doAction(0)
            stopped = settled_name(strip)
            if stopped is None:
                sys.exit(f"{case}: Start/Stop did not stop the strip")
            print(f"{case}: {drawn} drawing requests over three hidden ticks, stopped at "
                  f"{stopped[:12]!r}")
            if drawn:
                sys.exit(f"{case}: {drawn} drawing requests while the window was hidden")
            if not show(server, case, cover):
                sys.exit(f"{case}: the X server does not say the window shows again")
            shown = poll(lambda: (p := server.strip_pixels()) != kept and drawn_whole(p), 3)
            if not shown:
                sys.exit(f"{case}: shown again, the strip does not show its current turn")
            if strip.name != stopped:
                sys.exit(f"{case}: the stopped strip moved")
            start_stop.queryAction().doAction(0)
    finally:
        drawing.close()
    print(f"hidden strip: {', '.join(cases)}: as seen")


if __name__ == "__main__":
    main()
