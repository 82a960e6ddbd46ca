"""Start-up time and resident memory of a windowed program, from outside.

Runs inside an X server (scripts/bench starts one). For each run: the time from exec
until a pixel inside the marquee strip's place is painted, and the resident memory a
second later. Several programs are started in turn, one run of each per round, so that
a machine busy for a while slows them all alike. Prints the medians as one Markdown
table row per program; with --against, also the median of each program's time over that
program's in the same round, which a machine slowing down between rounds leaves alone.

usage: startup.py RUNS [--against LABEL] LABEL TITLE COMMAND... [-- LABEL TITLE COMMAND...]
"""
import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display

# The bottom row of the strip: below any glyph, so it shows the strip's own background.
STRIP_PIXEL = (8 + 240, 8 + 16)


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def private_dirty_kib(pid):
    """Memory the process alone holds: resident minus the shared libraries' pages."""
    total = 0
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            if line.startswith("Private_Dirty:"):
                total += int(line.split()[1])
    return total


def one_run(connection, command, title):
    root = connection.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    connection.sync()
    started = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = None
    while window is None:
        event = connection.next_event()
        if event.type == X.MapNotify:
            name = event.window.get_wm_name()
            if name == title:
                window = event.window
    x, y = STRIP_PIXEL
    while True:
        pixel = window.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
        if pixel[:3] != b"\x00\x00\x00":
            break
    painted = time.monotonic() - started
    time.sleep(1)
    memory = resident_kib(process.pid), private_dirty_kib(process.pid)
    process.terminate()
    process.wait()
    return painted, memory


def programs(arguments):
    program = []
    for argument in arguments + ["--"]:
        if argument == "--":
            label, title, *command = program
            yield label, title, command
            program = []
        else:
            program.append(argument)


def main():
    runs, *rest = sys.argv[1:]
    against = None
    if rest[0] == "--against":
        _, against, *rest = rest
    connection = display.Display()
    started = list(programs(rest))
    for _, title, command in started:
        one_run(connection, command, title)  # warm the file cache; not counted
    results = {label: [] for label, _, _ in started}
    for _ in range(int(runs)):
        for label, title, command in started:
            results[label].append(one_run(connection, command, title))
    for label, _, _ in started:
        times = [t * 1000 for t, _ in results[label]]
        resident = [m[0] / 1024 for _, m in results[label]]
        private = [m[1] / 1024 for _, m in results[label]]
        ratio = ""
        if against:
            paired = zip(results[label], results[against])
            ratio = f" {statistics.median(t / r for (t, _), (r, _) in paired):.3f}× |"
        print(f"| {label} | {statistics.median(times):.1f} ms | {min(times):.1f} ms |{ratio}"
              f" {statistics.median(resident):.1f} MiB | {statistics.median(private):.1f} MiB |")


if __name__ == "__main__":
    main()
