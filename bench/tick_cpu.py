"""CPU per repaint of the strip at 20 ms ticks, watched from outside the programs.

Runs inside an X server (scripts/bench starts one). Each program runs in turn, round
after round, so that both see the same machine: after a warm-up, the X server's Damage
extension counts the repaints that reach the strip's place, and the process's CPU time
(all its threads, from /proc) is read before and after. Prints one Markdown table row
per program, with the median over the rounds.

usage: tick_cpu.py SECONDS ROUNDS LABEL TITLE SPEED_UP COMMAND... -- LABEL TITLE ... --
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

STRIP = (8, 8, 249, 17)


def cpu_seconds(pid):
    """CPU time of every thread of the process, from the scheduler's own count."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        except FileNotFoundError:
            pass
    return total / 1e9


def find_window(connection, title, deadline=20):
    end = time.monotonic() + deadline
    root = connection.screen().root
    while time.monotonic() < end:
        for child in root.query_tree().children:
            if child.get_wm_name() == title and child.get_attributes().map_state == X.IsViewable:
                return child
        time.sleep(0.05)
    sys.exit(f"no window titled {title!r}")


def speed_up_the_form(window_id, text_file=None):
    def xdotool(*args):
        subprocess.run(["xdotool", *args], check=True)
    if text_file:
        # Pasted into the text field as a user would.
        with open(text_file, "rb") as text:
            subprocess.run(["xclip", "-selection", "clipboard"], stdin=text, check=True)
        xdotool("mousemove", "--window", str(window_id), "100", "58", "click", "1")
        xdotool("key", "ctrl+a", "ctrl+v")
    xdotool("mousemove", "--window", str(window_id), "236", "58", "click", "1")
    xdotool("key", "ctrl+a", "BackSpace")
    xdotool("type", "--delay", "0", "50")
    xdotool("key", "Up")
    # On to the direction, so that no cursor blinks in the speed field.
    xdotool("key", "Tab")


def one_run(connection, title, speed_up, command, seconds):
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
        # The damage object goes with the window.
        return repaints / seconds, cpu / seconds, cpu / max(repaints, 1)
    finally:
        process.terminate()
        process.wait()


def main():
    seconds, rounds = float(sys.argv[1]), int(sys.argv[2])
    programs = []
    rest = sys.argv[3:]
    while rest:
        end = rest.index("--")
        label, title, speed_up, *command = rest[:end]
        programs.append((label, title, speed_up, command))
        rest = rest[end + 1:]
    connection = display.Display()
    connection.damage_query_version()
    results = {label: [] for label, *_ in programs}
    for _ in range(rounds):
        for label, title, speed_up, command in programs:
            results[label].append(one_run(connection, title, speed_up, command, seconds))
    reference = statistics.median(r[2] for r in results[programs[-1][0]])
    for label, *_ in programs:
        rate = statistics.median(r[0] for r in results[label])
        load = statistics.median(r[1] for r in results[label])
        each = statistics.median(r[2] for r in results[label])
        print(f"| {label} | {rate:.1f}/s | {load * 100:.2f} % | {each * 1e6:.0f} µs "
              f"| {each / reference:.2f}× |")


if __name__ == "__main__":
    main()
