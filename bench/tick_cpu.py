"""CPU per repaint of the strip at 20 ms ticks, watched from outside the programs.

Runs inside an X server (scripts/bench starts one). Each program runs in turn, round
after round, so that all see the same machine: after a warm-up, the X server's Damage
extension counts the repaints that reach the strip's place, and the CPU time (all
threads, from /proc) of the program and of the X server is read before and after. The
X server's share is what drawing a tick costs it: a program that sends little but makes
the server draw is not cheaper (the server's figure also holds its work for this
script's Damage events, alike for every program). Prints one Markdown table row per program: medians over
the rounds, with the range beside the per-repaint figures, and the program's and the
pair's figure over those of the program named by --against (the last one without it).

usage: tick_cpu.py SECONDS ROUNDS [--against LABEL] LABEL TITLE SPEED_UP COMMAND... -- ...
SPEED_UP is "form" for our program (the speed field is set to 50 as a user would),
"form:FILE" to paste FILE's text into its text field first, or "none" for a program that
already ticks every 20 ms.
"""
import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display
from Xlib.ext import damage

from procstat import cpu_seconds

STRIP = (8, 8, 249, 17)


def x_server_pid(display_name):
    """The process listening on the display's socket, found through /proc.

    The socket's inode is in /proc/net/unix under the display's path (the server also
    binds the same path in the abstract namespace), and the process holding a descriptor
    of that inode is the server: every Xvfb on the machine has the same name.
    """
    number = display_name.rpartition(":")[2].partition(".")[0]
    path = f"/tmp/.X11-unix/X{number}"
    inodes = set()
    with open("/proc/net/unix") as sockets:
        next(sockets)
        for line in sockets:
            fields = line.split()
            if len(fields) >= 8 and fields[7].lstrip("@") == path:
                inodes.add(f"socket:[{fields[6]}]")
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            for fd in os.listdir(f"/proc/{pid}/fd"):
                if os.readlink(f"/proc/{pid}/fd/{fd}") in inodes:
                    return int(pid)
        except OSError:
            continue
    sys.exit(f"no process serves display {display_name}")


def find_window(connection, title, deadline=20):
    end = time.monotonic() + deadline
    root = connection.screen().root
    while time.monotonic() < end:
        for child in root.query_tree().children:
            if child.get_wm_name() == title and child.get_attributes().map_state == X.IsViewable:
                return child
        time.sleep(0.05)
    sys.exit(f"no window titled {title!r}")


def field_holds(text_file, deadline=20):
    """Exits unless the focused text field holds the file's whole text.

    The field's text is copied back out as a user would (select all, copy). The clipboard
    is the program's once it offers text/plain, which xclip, serving the paste, does not:
    only then is what it gives the field's and not the file's own.
    """
    subprocess.run(["xdotool", "key", "ctrl+a", "ctrl+c"], check=True)
    end = time.monotonic() + deadline
    while b"text/plain" not in subprocess.run(
            ["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"],
            capture_output=True).stdout.split():
        if time.monotonic() > end:
            sys.exit("the program never took the clipboard: was the text field focused?")
        time.sleep(0.05)
    with open(text_file, "rb") as text:
        wanted = text.read()
    got = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                         check=True).stdout
    if got != wanted:
        sys.exit(f"the text field holds {len(got)} bytes, not the {len(wanted)} of {text_file}")


def speed_up_the_form(window_id, text_file=None):
    def xdotool(*args):
        subprocess.run(["xdotool", *args], check=True)
    if text_file:
        # Pasted into the text field as a user would.
        with open(text_file, "rb") as text:
            subprocess.run(["xclip", "-selection", "clipboard"], stdin=text, check=True)
        xdotool("mousemove", "--window", str(window_id), "100", "58", "click", "1")
        xdotool("key", "ctrl+a", "ctrl+v")
        field_holds(text_file)
    xdotool("mousemove", "--window", str(window_id), "236", "58", "click", "1")
    xdotool("key", "ctrl+a", "BackSpace")
    xdotool("type", "--delay", "0", "50")
    xdotool("key", "Up")
    # On to the direction, so that no cursor blinks in the speed field.
    xdotool("key", "Tab")


def one_run(connection, server, title, speed_up, command, seconds):
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = find_window(connection, title)
        if speed_up.startswith("form"):
            speed_up_the_form(window.id, speed_up.partition(":")[2] or None)
        time.sleep(2)
        report = window.damage_create(damage.DamageReportNonEmpty)
        connection.sync()
        repaints = 0
        cpu_before = cpu_seconds(process.pid)
        server_before = cpu_seconds(server)
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            while connection.pending_events():
                event = connection.next_event()
                if event.__class__.__name__ == "DamageNotify":
                    area = event.area
                    x, y, w, h = STRIP
                    if area.x < x + w and area.x + area.width > x and area.y < y + h \
                            and area.y + area.height > y:
                        repaints += 1
                    connection.damage_subtract(report)
            time.sleep(0.002)
        cpu = cpu_seconds(process.pid) - cpu_before
        server_cpu = cpu_seconds(server) - server_before
        # The damage object goes with the window.
        repaints = max(repaints, 1)
        return {"rate": repaints / seconds, "load": cpu / seconds, "each": cpu / repaints,
                "server": server_cpu / repaints, "both": (cpu + server_cpu) / repaints}
    finally:
        process.terminate()
        process.wait()


def main():
    seconds, rounds = float(sys.argv[1]), int(sys.argv[2])
    programs = []
    rest = sys.argv[3:]
    against = None
    if rest[0] == "--against":
        _, against, *rest = rest
    while rest:
        end = rest.index("--")
        label, title, speed_up, *command = rest[:end]
        programs.append((label, title, speed_up, command))
        rest = rest[end + 1:]
    connection = display.Display()
    connection.damage_query_version()
    server = x_server_pid(connection.get_display_name())
    results = {label: [] for label, *_ in programs}
    for _ in range(rounds):
        for label, title, speed_up, command in programs:
            results[label].append(
                one_run(connection, server, title, speed_up, command, seconds))
    against = against or programs[-1][0]

    def median(label, key):
        return statistics.median(r[key] for r in results[label])

    def micro(label, key):
        values = [r[key] * 1e6 for r in results[label]]
        return f"{statistics.median(values):.0f} µs ({min(values):.0f}–{max(values):.0f})"

    for label, *_ in programs:
        print(f"| {label} | {median(label, 'rate'):.1f}/s | {median(label, 'load') * 100:.2f} % "
              f"| {micro(label, 'each')} | {micro(label, 'server')} | {micro(label, 'both')} "
              f"| {median(label, 'each') / median(against, 'each'):.2f}× "
              f"| {median(label, 'both') / median(against, 'both'):.2f}× |")


if __name__ == "__main__":
    main()
