"""Finds the marquee window over AT-SPI and checks what a screen reader gets from it."""
import sys
import time

import pyatspi
from gi.repository import GLib

# Qt names the application by its application id, or by the program's file name when
# its accessibility bridge starts before the id is set.
APP_NAMES = {"marquee", "org.marqueestrip.Marquee"}


def poll(condition, seconds):
    """Calls condition until it returns something true, for at most `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.1)
    return None


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name in APP_NAMES:
            return app
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def read_a_long_running_strip(prefix):
    """The strip holds a long text and ticks 50 times a second: a screen reader reading it
    gets a bounded name, and hears of changes a few times a second, not at every tick."""
    app = poll(find_app, 20)
    # The strip turns 50 times a second: it holds the text from any of its characters on.
    strip = poll(lambda: next((n for n in walk(app) if n.getRole() == pyatspi.ROLE_LABEL
                               and len(n.name) > len(prefix)), None), 5)
    if strip is None:
        sys.exit("no label carries the long text")
    name = strip.name
    if not name.endswith("\u2026") or len(name) != 1001:
        sys.exit(f"the long strip reads {len(name)} characters ending {name[-5:]!r}")
    if name[:-1] not in prefix * (2 + 1000 // len(prefix)):
        sys.exit(f"the long strip reads {name[:40]!r}")

    notices = []
    pyatspi.Registry.registerEventListener(
        lambda event: notices.append(event.source_role), "object:property-change:accessible-name")
    GLib.timeout_add(3000, pyatspi.Registry.stop)
    pyatspi.Registry.start()
    label_notices = sum(1 for role in notices if role == pyatspi.ROLE_LABEL)
    print(f"in 3 s at 50 ticks a second: {label_notices} name notices")
    if label_notices > 8:
        sys.exit(f"{label_notices} name notices in 3 s: the strip announces its ticks")
    if label_notices == 0:
        sys.exit("no name notice in 3 s: a client that caches names would never see a tick")
    if strip.name == name:
        sys.exit("the strip's name did not follow the ticks")
    print("AT-SPI client: the long strip reads bounded and quietly")


def hear_value_changes_only(speed, action, increase):
    """The up-down tells of its value when it changes, not at every step that leaves it
    where it is: set to 50, then stepped up five times at its top, it tells once."""
    notices = []
    pyatspi.Registry.registerEventListener(
        lambda event: notices.append(event.source_role), "object:property-change:accessible-value")

    def act():
        speed.queryValue().currentValue = 50
        for _ in range(5):
            action.doAction(increase)
        return False
    GLib.timeout_add(200, act)
    GLib.timeout_add(2500, pyatspi.Registry.stop)
    pyatspi.Registry.start()
    told = sum(1 for role in notices if role == pyatspi.ROLE_SPIN_BUTTON)
    print(f"set to 50 and stepped up five times at the top: {told} value notices")
    if speed.queryValue().currentValue != 50:
        sys.exit(f"the up-down reads {speed.queryValue().currentValue}, not 50")
    if told != 1:
        sys.exit(f"{told} value notices for one change of value")


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--long-text":
        read_a_long_running_strip(sys.argv[2])
        return
    app = poll(find_app, 20)
    if app is None:
        sys.exit(f"no accessible application named one of {sorted(APP_NAMES)}")
    # Roles by their constants: each release's libatspi has names of its own for some.
    controls = poll(lambda: [(n.getRole(), n.name, n) for n in walk(app)
                             if n.getRole() == pyatspi.ROLE_PUSH_BUTTON], 10) and \
        [(n.getRole(), n.name, n) for n in walk(app)]
    seen = {(role, name) for role, name, _ in controls}
    for _, name, node in controls:
        print(f"{node.getRoleName()}: {name!r}")

    expected = {
        (pyatspi.ROLE_FRAME, "frMarquee"),
        (pyatspi.ROLE_PUSH_BUTTON, "Start/Stop"),
        (pyatspi.ROLE_PUSH_BUTTON, "Close"),
        (pyatspi.ROLE_TEXT, "Text to scrool:"),
        (pyatspi.ROLE_TEXT, "Speed"),
        (pyatspi.ROLE_LABEL, "Text to scrool:"),
        (pyatspi.ROLE_LABEL, "Speed"),
        (pyatspi.ROLE_RADIO_BUTTON, "Left"),
        (pyatspi.ROLE_RADIO_BUTTON, "Right"),
        (pyatspi.ROLE_SPIN_BUTTON, "Speed"),
    }
    missing = expected - seen
    if missing:
        sys.exit(f"missing controls: {sorted((str(role), name) for role, name in missing)}")

    strip = next((node for role, name, node in controls
                  if role == pyatspi.ROLE_LABEL and "Plovendra" in name), None)
    if strip is None:
        sys.exit("no label carries the marquee text")
    field = next(node for role, name, node in controls
                 if role == pyatspi.ROLE_TEXT and name == "Text to scrool:")
    field_text = field.queryText().getText(0, -1)
    if field_text != "Plovendra - Marquee style text scrooling":
        sys.exit(f"the text field reads {field_text!r}")

    speed = next(node for role, name, node in controls if role == pyatspi.ROLE_SPIN_BUTTON)
    value = speed.queryValue()
    if (value.currentValue, value.minimumValue, value.maximumValue) != (1, 1, 50):
        sys.exit(f"the up-down's value reads {value.currentValue} in "
                 f"{value.minimumValue}..{value.maximumValue}")
    action = speed.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Increase" not in names:
        sys.exit(f"the up-down offers no increase action: {names}")
    action.doAction(names.index("Increase"))
    if not poll(lambda: speed.queryValue().currentValue == 2, 2):
        sys.exit("the increase action did not step the up-down")

    first = strip.name
    if not poll(lambda: strip.name != first, 3):
        sys.exit("the strip's name did not follow a tick")

    start_stop = next(node for role, name, node in controls
                      if role == pyatspi.ROLE_PUSH_BUTTON and name == "Start/Stop")
    start_stop.queryAction().doAction(0)
    stopped = poll(lambda: strip.name, 1)
    time.sleep(2.5)  # a stopped strip must stay as it is over two intervals
    if strip.name != stopped:
        sys.exit("the strip moved after Start/Stop was pressed over AT-SPI")
    start_stop.queryAction().doAction(0)
    if not poll(lambda: strip.name != stopped, 3):
        sys.exit("the strip did not resume after the second press")
    hear_value_changes_only(speed, action, names.index("Increase"))
    print("AT-SPI client: all controls found, strip followed, Start/Stop pressed")


if __name__ == "__main__":
    main()
