#!/usr/bin/env bash
# What a screen reader costs the program: CPU at speed 50 with the longest text, first
# with no client on the accessibility bus, then with a client that reads the strip's
# name at every change it hears of. Run inside xvfb-run and dbus-run-session; prints a
# Markdown row for each.
# usage: a11y_cpu.sh PROGRAM SECONDS
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../tests/e2e/lib.sh" "$1"
seconds="$2"
reads_file=$(mktemp)

launcher=$(dpkg -L at-spi2-core | grep -m1 '/at-spi-bus-launcher$')
"$launcher" --launch-immediately &
launcher_pid=$!
trap 'kill "$launcher_pid" 2>/dev/null || true; cleanup' EXIT

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_app
focus_app
python3 -c 'print(("Lang &&Text שלום ") * 2000, end="")' | head -c 32767 | xclip -selection clipboard -i
click_text_field
xdotool key ctrl+a ctrl+v
click_speed_field
xdotool key ctrl+a BackSpace
xdotool type --delay 0 50
xdotool key Up Tab
sleep 2

measure() { cpu_share "$APP_PID" "$seconds"; }

quiet=$(measure)
/usr/bin/python3 "$here/a11y_reader.py" "$((seconds + 2))" > "$reads_file" &
reader=$!
sleep 1
read_by_client=$(measure)
wait "$reader" || true
awk -v q="$quiet" -v r="$read_by_client" 'BEGIN {
    printf "| no client on the bus | %.2f %% | |\n", q / 100
    printf "| a client reading the name at every notice | %.2f %% | %.2f× |\n", r / 100, r / q }'
cat "$reads_file" >&2
