"""What a strip nobody can see costs: CPU and wake-ups a second of the program, with the
X server's (and the compositor's) CPU, visible and hidden each way, watched from outside.

Runs inside an X server with a window manager (scripts/bench starts Xvfb with openbox, and
GNOME's mutter with its Xwayland). Each program has the text of TEXT_FILE pasted into its
field and its speed set to 50 as a user would (bench/tick_cpu.py), is hidden the way the
case says as tests/e2e/hidden_strip.py hides it (and the X server is asked whether it is),
and after a second is watched for SECONDS: CPU time of all its threads, their voluntary
context switches (each one a wait that something woke up from), and the CPU of the X
server and of the process COMPOSITOR_PID names, if set. Programs and cases run in turn,
round after round, so that all see the same machine. Prints one Markdown row per program
and case: medians over the rounds, with the range, and the CPU over the same program's
visible figure.

usage: hidden_cpu.py SECONDS ROUNDS TEXT_FILE CASES LABEL COMMAND... [-- LABEL COMMAND...]
CASES: a comma-separated list of visible, covered, minimised, workspace.
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from hidden_strip import Cover, Server, hide  # noqa: E402
from procstat import cpu_seconds  # noqa: E402
from tick_cpu import speed_up_the_form, x_server_pid  # noqa: E402


def wake_ups(pid):
    """Voluntary context switches of every thread of the process."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total


def one_run(command, text_file, case, seconds, x_server, compositor):
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        found = subprocess.run(["timeout", "20", "xdotool", "search", "--sync", "--onlyvisible",
                                "--name", "^frMarquee$"], capture_output=True, text=True)
        if not found.stdout.split():
            sys.exit(f"no window titled frMarquee for {command} ({case})")
        window_id = int(found.stdout.split()[0])
        speed_up_the_form(window_id, text_file)
        server = Server(window_id)
        cover = Cover(server)
        if case != "visible" and not hide(server, case, cover):
            sys.exit(f"the X server does not say the window is {case}")
        time.sleep(1)
        watched = [process.pid, x_server] + ([compositor] if compositor else [])
        cpu_before = [cpu_seconds(pid) for pid in watched]
        wakes_before = wake_ups(process.pid)
        time.sleep(seconds)
        cpu = [(cpu_seconds(pid) - before) / seconds for pid, before in zip(watched, cpu_before)]
        wakes = (wake_ups(process.pid) - wakes_before) / seconds
        server.display.close()
        return {"cpu": cpu[0], "wakes": wakes, "server": cpu[1],
                "compositor": cpu[2] if compositor else None}
    finally:
        process.terminate()
        process.wait()


def main():
    seconds, rounds, text_file, cases = float(sys.argv[1]), int(sys.argv[2]), sys.argv[3], \
        sys.argv[4].split(",")
    rest = sys.argv[5:]
    programs = []
    while rest:
        end = rest.index("--") if "--" in rest else len(rest)
        programs.append((rest[0], rest[1:end]))
        rest = rest[end + 1:]
    x_server = x_server_pid(os.environ["DISPLAY"])
    compositor = int(os.environ["COMPOSITOR_PID"]) if os.environ.get("COMPOSITOR_PID") else None
    results = {(label, case): [] for label, _ in programs for case in cases}
    for _ in range(rounds):
        for case in cases:
            for label, command in programs:
                results[(label, case)].append(
                    one_run(command, text_file, case, seconds, x_server, compositor))

    def median(label, case, key):
        return statistics.median(r[key] for r in results[(label, case)])

    def percent(label, case, key):
        values = [r[key] * 100 for r in results[(label, case)]]
        return f"{statistics.median(values):.2f} % ({min(values):.2f}–{max(values):.2f})"

    for label, _ in programs:
        for case in cases:
            wakes = [r["wakes"] for r in results[(label, case)]]
            over = ""
            if "visible" in cases:
                over = f"{median(label, case, 'cpu') / median(label, 'visible', 'cpu'):.2f}×"
            compositor_cell = percent(label, case, "compositor") if compositor else ""
            print(f"| {label} | {case} | {percent(label, case, 'cpu')} "
                  f"| {statistics.median(wakes):.0f} ({min(wakes):.0f}–{max(wakes):.0f}) "
                  f"| {percent(label, case, 'server')} | {compositor_cell} | {over} |")


if __name__ == "__main__":
    main()
