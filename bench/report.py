"""Writes bench/RESULTS.md from the outputs of one scripts/bench run.

usage: report.py OUTPUT_DIR RESULTS_MD
OUTPUT_DIR holds rules.json, tick.json and tick-he.json (Google Benchmark), and the
tables the measuring scripts printed (timing.md, cpu.md, cpu-scripts.md, a11y.md, orca.md,
paste.md, startup.md, wayland-startup.md, wayland-tick.md, hidden.md).
The hand-written part of RESULTS.md, from its "## What each optimisation bought"
heading on, is kept as it is.
"""
import datetime
import json
import os
import platform
import subprocess
import sys

KEPT_HEADING = "## What each optimisation bought"


def load(path):
    with open(path) as f:
        return {b["name"]: b for b in json.load(f)["benchmarks"] if b.get("run_type") == "iteration"}


def micro(b):
    unit = b["time_unit"]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[unit]
    return b["real_time"] * scale


def fmt_us(value):
    return f"{value * 1000:.1f} ns" if value < 1 else f"{value:.1f} µs"


def table_rows(path):
    """The Markdown table rows a measuring script printed."""
    with open(path) as f:
        return [line.rstrip() for line in f if line.startswith("|")]


def section(title, prose, columns, rows_path):
    """A heading, what was measured, and the table a measuring script printed."""
    return ([f"## {title}", "", prose, "", "| " + " | ".join(columns) + " |",
             "|" + "---|" * len(columns)] + table_rows(rows_path) + [""])


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def main():
    out, results = sys.argv[1], sys.argv[2]
    rules = load(os.path.join(out, "rules.json"))
    tick = load(os.path.join(out, "tick.json"))
    sizes = [("40", "40 B"), ("1024", "1 KiB"), ("65536", "64 KiB"), ("1048576", "1 MiB")]
    lines = []
    commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True,
                            text=True).stdout.strip()
    lines += [
        "# Benchmark results",
        "",
        f"Run on {datetime.date.today().isoformat()} by `scripts/bench` at commit {commit}: "
        f"{os.cpu_count()} cores, {cpu_model()}. Release build; widgets on the offscreen "
        "platform, the whole program under Xvfb and in a headless weston.",
        "",
        "## The scroll step beside its floor",
        "",
        "`MarqueeStep` against copying the same bytes and rotating them by one "
        "(`std::string` copy + `std::rotate`). *ascii*: Latin text; *mixed*: other scripts, "
        "tabs and \"&\" throughout, plain letters at both ends; *clusters*: as mixed, but "
        "starting with a letter and a combining mark and ending with an emoji sequence.",
        "",
        "| text | direction | " + " | ".join(label for _, label in sizes) + " |",
        "|---|---|" + "---|" * len(sizes),
    ]
    for script in ("ascii", "mixed", "clusters"):
        for direction in ("left", "right"):
            cells = []
            for size, _ in sizes:
                step = micro(rules[f"BM_Step/{script}_{direction}/{size}"])
                floor = micro(rules[f"BM_RotateFloor/{script}/{size}"])
                cells.append(f"{fmt_us(step)} ({step / floor:.2f}× floor)")
            lines.append(f"| {script} | {direction} | " + " | ".join(cells) + " |")
    floor_cells = [fmt_us(micro(rules[f"BM_RotateFloor/ascii/{size}"])) for size, _ in sizes]
    lines.append("| floor (ascii) | | " + " | ".join(floor_cells) + " |")
    lines += ["", f"`MarqueeInterval`: {fmt_us(micro(rules['BM_Interval']))} a call.", ""]

    lines += [
        "## One tick on the real form",
        "",
        "`Timer1Timer` plus the repaint of the strip, the repaint alone, and the straightforward "
        "way for comparison (the whole text in a stock `QLabel`, turned as a `QString`). "
        "Last column: the 1 MiB figure over the 40 B one.",
        "",
        "| what | " + " | ".join(label for _, label in sizes) + " | 1 MiB / 40 B |",
        "|---|" + "---|" * (len(sizes) + 1),
    ]
    rows = [
        ("tick, ascii", "BM_Tick/ascii/{}"),
        ("tick, clusters", "BM_Tick/clusters/{}"),
        ("strip repaint, ascii", "BM_StripRepaint/ascii/{}"),
        ("strip repaint, clusters", "BM_StripRepaint/clusters/{}"),
        ("stock QLabel tick, ascii", "BM_StockLabelTick/{}"),
    ]
    for label, pattern in rows:
        values = [micro(tick[pattern.format(size)]) for size, _ in sizes]
        lines.append(f"| {label} | " + " | ".join(fmt_us(v) for v in values)
                     + f" | {values[-1] / values[0]:.1f}× |")
    latin = micro(tick["BM_ScriptTick/latin"])
    lines += ["", "A tick with the longest text the field takes (32767 characters), by script; "
              "last column: over the Latin tick.", "",
              "| script | tick | over Latin |", "|---|---|---|"]
    for script in ("latin", "hebrew", "arabic", "mixed", "hebrew_brackets"):
        value = micro(tick[f"BM_ScriptTick/{script}"])
        lines.append(f"| {script} | {fmt_us(value)} | {value / latin:.2f}× |")
    hebrew_session = load(os.path.join(out, "tick-he.json"))
    value = micro(hebrew_session["BM_ScriptTick/hebrew"])
    lines.append(f"| hebrew, in a Hebrew session | {fmt_us(value)} | {value / latin:.2f}× |")
    lines += ["", "## Tick timing of the real form", "",
              "The form with its real timer under Xvfb, every tick stamped as it reaches the "
              "handler; beside it Qt's default (coarse) timer.", "",
              "| what | interval | run | ticks | median period | p99 deviation |",
              "|---|---|---|---|---|---|"]
    idle = ""
    with open(os.path.join(out, "timing.md")) as f:
        for line in f:
            if line.startswith("IDLE"):
                idle = line.strip()
            elif line.startswith("|"):
                lines.append(line.rstrip())
    counts = dict(part.split("=") for part in idle.split()[1:]) if idle else {}
    lines += ["", f"Idle, marquee stopped, over 10 s: {counts.get('timers', '?')} timer events "
              f"and {counts.get('paints', '?')} paints reached the form or its controls.", ""]
    lines += section(
        "CPU per repaint of the strip",
        "Each program in its own turn under Xvfb, five rounds of 10 s at 20 ms ticks "
        "(ours with its speed set to 50 as a user does): the X server's Damage extension "
        "counts the repaints that reach the strip, /proc gives the CPU time of all the "
        "program's threads and of the X server's (the process serving the display's socket), "
        "both divided by the repaints. Medians, with the range over the rounds in brackets; "
        "the last two columns: the program's figure and the program and X server's together "
        "over the stock marquee's (`bench/stock_marquee.cpp`: a QLabel turned by a QTimer, "
        "nothing else). The FLTK marquee (`bench/fltk_marquee.cpp`) is the same strip drawn "
        "by a bare FLTK program, a yardstick for what a tick can cost both sides.",
        ["program", "strip repaints", "CPU", "program per repaint", "X server per repaint",
         "together per repaint", "program over stock", "together over stock"],
        os.path.join(out, "cpu.md"))
    lines += section(
        "CPU per repaint with the longest caption, by script",
        "Our program alone under Xvfb, as above, but five rounds of 5 s with the longest "
        "caption the field takes (32767 characters, `bench/long_captions.py`) pasted into "
        "the field as a user does (through the clipboard, then copied back out to check that "
        "the field holds all of it), each script in its own turn: words with spaces and a dash "
        "between them, which the turns carry to the line's start, where they are drawn in "
        "the script of the word after them; *arabic-latin* mixes Arabic words and their "
        "punctuation with Latin ones. The fonts are each set the drawing tests use, with the "
        "font settings GNOME gives its programs (`tests/desktop/x11_desktop.sh`), one run of "
        "rounds per set. A row *at* a commit is that commit's program in the same rounds "
        "(`MARQUEE_BENCH_BASELINE`). CPU is the share of one core (times 50: milliseconds "
        "per 5 s); the last two columns are over the Latin caption's with the same fonts.",
        ["caption", "strip repaints", "CPU", "program per repaint", "X server per repaint",
         "together per repaint", "program over Latin", "together over Latin"],
        os.path.join(out, "cpu-scripts.md"))
    lines += section(
        "What a screen reader costs",
        "The program with the longest text (32767 characters) at speed 50, its "
        "accessibility bridge on (`bench/a11y_cpu.sh`): CPU over 10 s with nobody "
        "listening, then with a client that reads the strip's name at every change it "
        "hears of. The strip tells of changes at most twice a second and its name is "
        "its first 1000 characters.",
        ["run", "program CPU", "over no client"],
        os.path.join(out, "a11y.md"))
    lines += section(
        "What a real screen reader costs",
        "Debian's Orca started before the program on the same display and buses, speech "
        "going through speech-dispatcher and espeak-ng to ALSA's null device "
        "(`bench/orca_cpu.sh`): CPU over 10 s at 20 ms ticks with the start text, "
        "without and then with Orca running; the same for the stock marquee.",
        ["program", "without Orca", "with Orca", "with over without"],
        os.path.join(out, "orca.md"))
    lines += section(
        "Memory over long pastes",
        "The real program under Xvfb (`bench/paste_memory.sh`): the text field's whole text "
        "replaced by a paste 100 times with 32767 characters (the most it takes), then 100 "
        "times with 1 MiB (which it cuts to that), then by a short text typed in, each paste "
        "waited for until the strip shows it; resident memory at each point, medians of 3 "
        "runs. Qt's line edit keeps 16 bytes of undo history for every character an edit "
        "removes or inserts; the field keeps the last few megabytes of it.",
        ["program", "at start", "after 100 × 32767", "after 100 × 1 MiB", "after a short text",
         "growth"],
        os.path.join(out, "paste.md"))
    lines += section(
        "Start-up and memory",
        "Time from exec to the first paint of the strip's place, and memory a second "
        "later: resident, and private (dirty pages of the process's own, without the "
        "shared libraries' code that every Qt program on the desktop shares); medians of "
        "15 runs under Xvfb, the programs started in turn; *over stock*, the median of "
        "each run's time over the stock marquee's run of the same round and fonts, which "
        "a machine busier in one round than in another leaves alone. The stock marquee is "
        "`bench/stock_marquee.cpp`; the floor is `bench/floor_window.cpp`, an empty Qt "
        "window of the same size. Unmarked rows see the machine's fonts, DejaVu and the "
        "Noto set a Debian desktop commonly has; *DejaVu alone* rows Debian's own font "
        "rules with DejaVu's folder as the only fonts.",
        ["program", "median start-up", "fastest", "over stock", "resident memory",
         "private memory"],
        os.path.join(out, "startup.md"))
    lines += section(
        "On Wayland: start-up and memory",
        "The same programs in a headless weston (`bench/wayland.py startup`, in "
        "`bench/in_weston.sh`): time from exec to the first picture the program commits "
        "(its side of the protocol logged to a pipe, for both alike), memory a second "
        "later, and the mappings of a GL driver (Mesa's DRI drivers, its EGL library, "
        "LLVM) in the process; medians of 15 runs, the programs started in turn; *over "
        "stock* as above. Stock Qt draws its own window frame here, which in Qt 6.4 "
        "loads its GL buffer integration and the GL driver; ours leaves the frame to the "
        "compositor.",
        ["program", "median first picture", "fastest", "over stock", "resident memory",
         "private memory", "GL driver mappings"],
        os.path.join(out, "wayland-startup.md"))
    lines += section(
        "On Wayland: the tick",
        "Each program in its own turn in a headless weston (`bench/wayland.py tick`), five "
        "rounds at 20 ms ticks with the start text (ours set to 50 over AT-SPI, its "
        "accessibility bridge on; the stock marquee's off, and on in a row of its own). "
        "Each round runs each program "
        "twice: 10 s with its protocol logged, for the pictures committed a second, "
        "their period (mean, and the 99th percentile of the gaps) and how long weston "
        "holds each buffer; and 10 s without the logging, for the CPU of all the "
        "program's threads and of weston per committed picture. Medians. Rows marked "
        "*weston in Xvfb* ran in a weston drawn into an Xvfb, whose keyboard and clipboard "
        "it takes as its seat (`bench/in_weston.sh --seat`), so that ours could first have "
        "the longest text its field takes (32767 characters, its start text over and over) "
        "pasted in with the keyboard; their *over stock* is over the stock marquee in that "
        "weston, and weston's figure there leaves out what the Xvfb spends on its pictures.",
        ["program", "pictures", "mean period", "p99 period", "buffer held", "CPU per picture",
         "over stock", "weston per picture"],
        os.path.join(out, "wayland-tick.md"))
    lines += section(
        "A strip nobody sees",
        "The program with the longest text its field takes (32767 characters) at speed 50 "
        "(`bench/hidden_cpu.py`), visible and hidden each way, in an Xvfb under openbox and "
        "in a headless GNOME compositor (mutter) through its Xwayland, where a minimised "
        "window stays mapped: three rounds of 10 s each, a second after the window was "
        "hidden and the X server says so. CPU of all the program's threads, their wake-ups "
        "(voluntary context switches) a second, the CPU of the X server and of mutter; "
        "medians, with the range over the rounds; the last column: the program's CPU over "
        "its visible figure. The ticks go on while hidden, so the wake-ups stay.",
        ["program", "case", "CPU", "wake-ups a second", "X server CPU", "compositor CPU",
         "over visible"],
        os.path.join(out, "hidden.md"))

    kept = ""
    if os.path.exists(results):
        with open(results) as f:
            text = f.read()
        if KEPT_HEADING in text:
            kept = text[text.index(KEPT_HEADING):]
    with open(results, "w") as f:
        f.write("\n".join(lines) + "\n" + kept)


if __name__ == "__main__":
    main()
