"""Start-up, memory and the tick of windowed programs on Wayland, watched from outside.

Runs inside a weston (bench/in_weston.sh starts one, with an accessibility bus on a
session bus of its own): a headless one, or with --seat one in an Xvfb, whose keyboard
and clipboard can put a text into our program's field as a user does. The programs' side
of the protocol (WAYLAND_DEBUG=client, read from their stderr as it is written) tells
when a picture is first committed and when each tick's picture is; /proc gives memory
and CPU. Programs run in turn, round after round, so that all see the same machine.
Prints Markdown table rows.

usage: wayland.py startup RUNS LABEL COMMAND... [-- LABEL COMMAND...]
       wayland.py tick SECONDS ROUNDS LABEL SPEED_UP COMMAND... [-- LABEL SPEED_UP ...]
SPEED_UP is "form" for our program (its up-down set to 50 over AT-SPI, as a screen
reader user would), "form:FILE" to paste FILE's text into its text field first (with the
seat's keyboard, so only in_weston.sh --seat), or "none" for a program that ticks every
20 ms already ("bridge" for one with its accessibility bridge on, as ours runs here).
startup: time from exec to the first picture committed, and a second later resident
and private memory and the mappings of a GL driver.
tick: each program twice a round: once with its protocol logged, for the commits of the
strip a second, their period and when the compositor gives each buffer back; once
without (the logging costs CPU of its own), for the CPU of the program and of weston
per commit.
"""
import os
import re
import statistics
import subprocess
import sys
import threading
import time

from procstat import cpu_seconds

COMMIT = re.compile(r"wl_surface@\d+\.commit\(\)")
ATTACH = re.compile(r"wl_surface@\d+\.attach\(wl_buffer")
RELEASE = re.compile(r"wl_buffer@\d+\.release\(\)")
GL_DRIVER = re.compile(r"/(dri/|libEGL_mesa|libLLVM|libgallium)")


class Protocol:
    """Reads a program's logged protocol as it comes and stamps what matters."""

    def __init__(self, process):
        self.first_picture = threading.Event()
        self.first_picture_at = None
        self.commits = []
        self.releases = []
        self._attached = False
        threading.Thread(target=self._read, args=(process.stderr,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            now = time.monotonic()
            if ATTACH.search(line):
                self._attached = True
            elif COMMIT.search(line) and self._attached:
                self._attached = False
                self.commits.append(now)
                if self.first_picture_at is None:
                    self.first_picture_at = now
                    self.first_picture.set()
            elif RELEASE.search(line):
                self.releases.append(now)


def start(command, logged, accessible=False):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env["QT_QPA_PLATFORM"] = "wayland"
    if logged:
        env["WAYLAND_DEBUG"] = "client"
    if accessible:
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    return subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE if logged else subprocess.DEVNULL,
                            text=True, errors="replace")


def stop(process):
    process.terminate()
    process.wait()


def memory_kib(pid):
    resident = private = 0
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                resident = int(line.split()[1])
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            if line.startswith("Private_Dirty:"):
                private += int(line.split()[1])
    return resident, private


def gl_driver_mappings(pid):
    with open(f"/proc/{pid}/maps") as maps:
        return sum(1 for line in maps if GL_DRIVER.search(line))


def one_startup(command):
    started = time.monotonic()
    process = start(command, logged=True)
    protocol = Protocol(process)
    try:
        if not protocol.first_picture.wait(30):
            sys.exit(f"{command[0]} committed no picture")
        first = protocol.first_picture_at - started
        time.sleep(1)
        return first, memory_kib(process.pid), gl_driver_mappings(process.pid)
    finally:
        stop(process)


def startup(runs, programs):
    for _, command in programs:
        one_startup(command)  # warm the file cache; not counted
    results = {label: [] for label, _ in programs}
    for _ in range(runs):
        for label, command in programs:
            results[label].append(one_startup(command))
    reference = results[programs[-1][0]]
    for label, _ in programs:
        times = [r[0] * 1000 for r in results[label]]
        ratio = statistics.median(r[0] / s[0] for r, s in zip(results[label], reference))
        resident = statistics.median(r[1][0] for r in results[label]) / 1024
        private = statistics.median(r[1][1] for r in results[label]) / 1024
        mappings = max(r[2] for r in results[label])
        print(f"| {label} | {statistics.median(times):.1f} ms | {min(times):.1f} ms "
              f"| {ratio:.3f}× | {resident:.1f} MiB | {private:.1f} MiB | {mappings} |")


def speed_up_the_form(text_file=None):
    """The up-down set to 50 and stepped once, so that the interval is 1000 / 50 ms."""
    script = os.path.join(os.path.dirname(__file__), "..", "tests", "e2e")
    sys.path.insert(0, os.path.abspath(script))
    import pyatspi  # Debian's; only this mode needs it
    from atspi_client import find_app, poll, walk
    app = poll(find_app, 20)
    if app is None:
        sys.exit("the program did not appear on the accessibility bus")
    speed = poll(lambda: next((n for n in walk(app) if n.getRoleName() == "spin button"),
                              None), 10)
    if speed is None:
        sys.exit("no up-down on the accessibility bus")
    if text_file:
        paste_into_the_field(app, speed, text_file)
    speed.queryValue().currentValue = 50
    action = speed.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Increase"))
    del pyatspi


def paste_into_the_field(app, speed, text_file):
    """FILE's text put on the clipboard and pasted into the text field with the seat's
    keyboard: the program follows the user's edits only, which AT-SPI's setting of the
    text is not. AT-SPI only tells where the focus is and what the field and strip read."""
    import pyatspi
    from atspi_client import poll, walk
    if "SEAT_DISPLAY" not in os.environ:
        sys.exit("pasting needs a seat: run in bench/in_weston.sh --seat")
    seat = dict(os.environ, DISPLAY=os.environ["SEAT_DISPLAY"])

    def xdotool(*args):
        return subprocess.run(["xdotool", *args], env=seat, check=True, text=True,
                              stdout=subprocess.PIPE).stdout

    def focused(node):
        return node.getState().contains(pyatspi.STATE_FOCUSED)

    def tab_to(node):
        for _ in range(len(nodes)):
            if focused(node):
                return
            xdotool("key", "Tab")
            poll(lambda: focused(node), 1)
        if not focused(node):
            sys.exit(f"Tab never reached the {node.getRoleName()} {node.name!r}")

    with open(text_file, encoding="utf-8") as text:
        pasted = text.read()
    # weston hands the clipboard of its Xwayland's clients to the seat.
    with open(text_file, "rb") as text:
        subprocess.run(["xclip", "-selection", "clipboard"], stdin=text, check=True,
                       env=dict(os.environ, DISPLAY=os.environ["XWAYLAND_DISPLAY"]))
    # The keys reach weston only while its window has the X server's focus.
    weston = xdotool("search", "--class", "^Weston Compositor$").split()[0]
    xdotool("windowfocus", "--sync", weston)
    nodes = list(walk(app))
    field = next(n for n in nodes if n.getRoleName() == "text" and n.name != speed.name)
    # The strip is the label that names no control.
    strip = next(n for n in nodes if n.getRoleName() == "label"
                 and n.name not in (field.name, speed.name))
    before = len(strip.name)
    was_focused = next((n for n in nodes if focused(n)), None)
    tab_to(field)
    xdotool("key", "ctrl+a", "ctrl+v")
    if not poll(lambda: field.queryText().characterCount == len(pasted), 10):
        sys.exit(f"the field holds {field.queryText().characterCount} characters, "
                 f"not the {len(pasted)} pasted")
    if not poll(lambda: len(strip.name) > before, 5):
        sys.exit(f"the strip still reads {strip.name[:60]!r}: the paste did not reach it")
    # Back where the focus was: a field with the focus repaints for its cursor.
    if was_focused is not None:
        tab_to(was_focused)


def one_tick_run(command, speed_up, seconds, logged):
    process = start(command, logged,
                    accessible=speed_up.startswith("form") or speed_up == "bridge")
    protocol = Protocol(process) if logged else None
    try:
        if logged and not protocol.first_picture.wait(30):
            sys.exit(f"{command[0]} committed no picture")
        if speed_up.startswith("form"):
            speed_up_the_form(speed_up.partition(":")[2] or None)
        time.sleep(2)
        weston = int(os.environ["COMPOSITOR_PID"])
        cpu_before, weston_before = cpu_seconds(process.pid), cpu_seconds(weston)
        began = time.monotonic()
        time.sleep(seconds)
        ended = time.monotonic()
        cpu = cpu_seconds(process.pid) - cpu_before
        weston_cpu = cpu_seconds(weston) - weston_before
        if not logged:
            return cpu / seconds, weston_cpu / seconds
        commits = [t for t in protocol.commits if began <= t < ended]
        periods = [b - a for a, b in zip(commits, commits[1:])]
        releases = [r for r in protocol.releases if began <= r < ended]
        # Each buffer comes back after the commit before it.
        held = []
        for release in releases:
            before = [c for c in commits if c <= release]
            if before:
                held.append(release - before[-1])
        return len(commits) / seconds, periods, held
    finally:
        stop(process)


def tick(seconds, rounds, programs):
    logged = {label: [] for label, *_ in programs}
    plain = {label: [] for label, *_ in programs}
    for _ in range(rounds):
        for label, speed_up, command in programs:
            logged[label].append(one_tick_run(command, speed_up, seconds, True))
            plain[label].append(one_tick_run(command, speed_up, seconds, False))
    per_commit = {}
    for label, *_ in programs:
        rate = statistics.median(r[0] for r in logged[label])
        per_commit[label] = [(cpu / rate, weston / rate) for cpu, weston in plain[label]]
    reference = statistics.median(c for c, _ in per_commit[programs[-1][0]])
    for label, *_ in programs:
        rate = statistics.median(r[0] for r in logged[label])
        periods = sorted(p for r in logged[label] for p in r[1])
        held = [h for r in logged[label] for h in r[2]]
        p99 = periods[int(len(periods) * 0.99)] if periods else 0
        program = statistics.median(c for c, _ in per_commit[label])
        weston = statistics.median(w for _, w in per_commit[label])
        print(f"| {label} | {rate:.1f}/s | {statistics.mean(periods) * 1000:.2f} ms "
              f"| {p99 * 1000:.2f} ms | {statistics.median(held) * 1000:.1f} ms "
              f"| {program * 1e6:.0f} µs | {program / reference:.2f}× | {weston * 1e6:.0f} µs |")


def programs_of(arguments, fields):
    program = []
    for argument in arguments + ["--"]:
        if argument == "--":
            yield tuple(program[:fields]) + (program[fields:],)
            program = []
        else:
            program.append(argument)


def main():
    mode, *rest = sys.argv[1:]
    if mode == "startup":
        runs, *rest = rest
        startup(int(runs), list(programs_of(rest, 1)))
    elif mode == "tick":
        seconds, rounds, *rest = rest
        tick(float(seconds), int(rounds), list(programs_of(rest, 2)))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
