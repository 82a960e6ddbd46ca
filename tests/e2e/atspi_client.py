"""Finds the marquee window over AT-SPI and checks what a screen reader gets from it."""
import sys
import time

import pyatspi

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


def main():
    app = poll(find_app, 20)
    if app is None:
        sys.exit(f"no accessible application named one of {sorted(APP_NAMES)}")
    controls = poll(lambda: [(n.getRoleName(), n.name, n) for n in walk(app)
                             if n.getRoleName() == "push button"], 10) and \
        [(n.getRoleName(), n.name, n) for n in walk(app)]
    seen = {(role, name) for role, name, _ in controls}
    for role, name, _ in controls:
        print(f"{role}: {name!r}")

    expected = {
        ("frame", "frMarquee"),
        ("push button", "Start/Stop"),
        ("push button", "Close"),
        ("text", "Text to scrool:"),
        ("text", "Speed"),
        ("label", "Text to scrool:"),
        ("label", "Speed"),
        ("radio button", "Left"),
        ("radio button", "Right"),
        ("spin button", "Speed"),
    }
    missing = expected - seen
    if missing:
        sys.exit(f"missing controls: {sorted(missing)}")

    strip = next((node for role, name, node in controls
                  if role == "label" and "Plovendra" in name), None)
    if strip is None:
        sys.exit("no label carries the marquee text")
    field = next(node for role, name, node in controls
                 if role == "text" and name == "Text to scrool:")
    field_text = field.queryText().getText(0, -1)
    if field_text != "Plovendra - Marquee style text scrooling":
        sys.exit(f"the text field reads {field_text!r}")

    speed = next(node for role, name, node in controls if role == "spin button")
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
                      if role == "push button" and name == "Start/Stop")
    start_stop.queryAction().doAction(0)
    stopped = poll(lambda: strip.name, 1)
    time.sleep(2.5)  # a stopped strip must stay as it is over two intervals
    if strip.name != stopped:
        sys.exit("the strip moved after Start/Stop was pressed over AT-SPI")
    start_stop.queryAction().doAction(0)
    if not poll(lambda: strip.name != stopped, 3):
        sys.exit("the strip did not resume after the second press")
    print("AT-SPI client: all controls found, strip followed, Start/Stop pressed")


if __name__ == "__main__":
    main()
