"""Reads the strip's name at every name change it hears of, for SECONDS; prints a count."""
import sys

import pyatspi
from gi.repository import GLib

reads = []


def on_name_change(event):
    if event.source_role == pyatspi.ROLE_LABEL:
        reads.append(len(event.source.name))


pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
GLib.timeout_add(int(float(sys.argv[1]) * 1000), pyatspi.Registry.stop)
pyatspi.Registry.start()
print(f"the client read the strip's name {len(reads)} times, "
      f"{max(reads) if reads else 0} characters at most")
