"""Listens over AT-SPI, as a screen reader does, to the text field while long texts are
pasted into it, past what the field keeps for undo. While the field has the focus it must
tell of no change of its text but the pastes' own: a screen reader reads out whatever else
a focused field says of its text. Once the focus has left it, the field lets the older
edits go, which tells of its text again.

usage: atspi_pastes.py READY_FILE PASTES
Touches READY_FILE once it listens. Exits 0 when the field told of two changes a paste (what
was selected going, the paste coming) while it had the focus, and of more once it lost it.
"""
import pathlib
import sys
import time

import pyatspi
from gi.repository import GLib

APP_NAMES = {"marquee", "org.marqueestrip.Marquee"}
SECONDS = 60


def find_field():
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name not in APP_NAMES:
                continue
            found = pyatspi.findDescendant(
                app, lambda node: node.getRole() == pyatspi.ROLE_TEXT
                and node.name == "Text to scrool:")
            if found is not None:
                return found
        time.sleep(0.1)
    sys.exit("no text field named 'Text to scrool:'")


def main():
    ready, pastes = pathlib.Path(sys.argv[1]), int(sys.argv[2])
    field = find_field()
    focused = []
    changes = {"focused": [], "after": []}
    verdict = []

    def text_changed(event):
        if event.source != field:
            return
        phase = "after" if focused and not focused[-1] else "focused"
        changes[phase].append(event.type.split(":")[-1])
        if phase == "after":
            verdict.append("trimmed")
            pyatspi.Registry.stop()

    def focus_changed(event):
        if event.source == field:
            focused.append(bool(event.detail1))

    def give_up():
        verdict.append("timeout")
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(text_changed, "object:text-changed")
    pyatspi.Registry.registerEventListener(focus_changed, "object:state-changed:focused")
    GLib.timeout_add_seconds(SECONDS, give_up)
    GLib.idle_add(lambda: ready.touch() and False)
    pyatspi.Registry.start()

    told = changes["focused"]
    print(f"while focused: {len(told)} changes ({', '.join(told)});"
          f" once the focus left: {len(changes['after'])}")
    if told != ["delete", "insert"] * pastes:
        sys.exit(f"{pastes} pastes into the focused field told of {told}")
    if verdict[:1] != ["trimmed"]:
        sys.exit("the field did not let its older edits go once the focus left it")


if __name__ == "__main__":
    main()
