"""Over AT-SPI: finds the window, watches the strip tick, presses Close."""
import sys

import pyatspi

from atspi_client import find_app, poll, walk


def main():
    app = poll(find_app, 20)
    if app is None:
        sys.exit("the program did not appear on the accessibility bus")
    frame = poll(lambda: next((n for n in app if n is not None
                               and n.getRole() == pyatspi.ROLE_FRAME), None), 10)
    if frame is None or frame.name != "frMarquee":
        sys.exit(f"no frame titled frMarquee: {frame and frame.name!r}")
    if not poll(lambda: frame.getState().contains(pyatspi.STATE_SHOWING), 10):
        sys.exit("the window never showed")

    nodes = list(walk(app))
    strip = next((n for n in nodes if n.getRole() == pyatspi.ROLE_LABEL and "Plovendra" in n.name), None)
    if strip is None:
        sys.exit("no label carries the marquee text")
    first = strip.name
    if not poll(lambda: strip.name != first, 3):
        sys.exit("the strip did not tick")

    close = next((n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                  and n.name == "Close"), None)
    if close is None:
        sys.exit("no Close button")
    close.queryAction().doAction(0)
    print("window mapped, strip ticked, Close pressed")


if __name__ == "__main__":
    main()
