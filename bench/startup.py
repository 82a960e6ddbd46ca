"""Start-up time and resident memory of a windowed program, from outside.

Runs inside an X server (scripts/bench starts one). For each run: the time from exec
until a pixel inside the marquee strip's place is painted, and the resident memory a
second later. Prints the medians as one Markdown table row.

usage: startup.py LABEL TITLE RUNS COMMAND...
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


def main():
    label, title, runs, *command = sys.argv[1:]
    connection = display.Display()
    one_run(connection, command, title)  # warm the file cache; not counted
    results = [one_run(connection, command, title) for _ in range(int(runs))]
    times = [t * 1000 for t, _ in results]
    resident = [m[0] / 1024 for _, m in results]
    private = [m[1] / 1024 for _, m in results]
    print(f"| {label} | {statistics.median(times):.1f} ms | {min(times):.1f} ms "
          f"| {statistics.median(resident):.1f} MiB | {statistics.median(private):.1f} MiB |")


if __name__ == "__main__":
    main()
