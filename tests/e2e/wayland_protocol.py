"""libwayland's log of a client's protocol (WAYLAND_DEBUG=client), read by its structure.

A line is a message: its time, since libwayland 1.23 the name of the event queue in
braces, "discarded" for an event that found its object gone, " -> " for a request the
client sent (an event it received has none), the object as interface@id (1.21) or
interface#id (1.23), the message's name and its arguments, among them objects written
as the object is and new ones as "new id" and the object.

usage: wayland_protocol.py LOG
prints each message of LOG one a line in one form whatever libwayland wrote it:
"-> interface#id.request(arguments)" or "interface#id.event(arguments)", "discarded "
before a discarded event, every object argument as interface#id.
"""
import re
import sys
from typing import NamedTuple

LINE = re.compile(r"\[\s*\d+\.\d+\] (?:\{[^}]*\} )?(?P<discarded>discarded )?(?P<sent> -> )?"
                  r"(?P<interface>\w+)[@#](?P<id>\d+)\.(?P<name>\w+)\((?P<arguments>.*)\)$")
# An argument that is an object, a new one or one already known.
OBJECT = re.compile(r"(?P<new>new id )?(?P<interface>\w+|\[unknown\])[@#](?P<id>\d+)$")


class Message(NamedTuple):
    sent: bool
    discarded: bool
    interface: str
    id: int
    name: str
    arguments: list

    def __str__(self):
        prefix = ("-> " if self.sent else "") + ("discarded " if self.discarded else "")
        return f"{prefix}{self.interface}#{self.id}.{self.name}({', '.join(self.arguments)})"


def split_arguments(text):
    """The arguments one by one: a string's quotes hold whatever it holds, commas too."""
    arguments = []
    at = 0
    while at < len(text):
        if text.startswith('"', at):
            end = text.find('", ', at + 1)
            end = len(text) if end < 0 else end + 1
        else:
            end = text.find(", ", at)
            end = len(text) if end < 0 else end
        arguments.append(text[at:end])
        at = end + 2
    return arguments


def object_argument(argument):
    """An object argument in one form, interface#id (with "new id " for a new one);
    any other argument as it is."""
    found = OBJECT.match(argument)
    if found is None:
        return argument
    return f"{found['new'] or ''}{found['interface']}#{found['id']}"


def parse(line):
    """The message a line of the log holds, or None for a line that is not one."""
    found = LINE.match(line.rstrip("\n"))
    if found is None:
        return None
    return Message(sent=found["sent"] is not None, discarded=found["discarded"] is not None,
                   interface=found["interface"], id=int(found["id"]), name=found["name"],
                   arguments=[object_argument(a) for a in split_arguments(found["arguments"])])


def main():
    with open(sys.argv[1], errors="replace") as log:
        for line in log:
            message = parse(line)
            if message is not None:
                print(message)


if __name__ == "__main__":
    main()
