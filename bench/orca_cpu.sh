#!/usr/bin/env bash
# What a real screen reader costs: CPU of our program and of the stock marquee at 20 ms
# ticks with their start text, first with no screen reader, then with Debian's Orca
# running (started before the program, speaking to nowhere audible). Run inside
# xvfb-run and dbus-run-session; prints a Markdown row for each program.
# usage: orca_cpu.sh PROGRAM STOCK_MARQUEE SECONDS
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../tests/e2e/lib.sh" "$1"
stock="$2"
seconds="$3"
trap 'stop_orca; cleanup' EXIT

# Ours at speed 50, as a user sets it; the focus then leaves the speed field.
ours() {
    start_app
    focus_app
    click_speed_field
    xdotool key ctrl+a BackSpace
    xdotool type --delay 0 50
    xdotool key Up Tab
    sleep 2
    cpu_share "$APP_PID" "$seconds"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=""
}
theirs() {
    "$stock" 20 &
    local pid=$!
    timeout 20 xdotool search --sync --onlyvisible --name '^stock$' >/dev/null
    sleep 2
    cpu_share "$pid" "$seconds"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

ours_quiet=$(ours)
theirs_quiet=$(theirs)
start_orca
ours_orca=$(ours)
theirs_orca=$(theirs)
row() {
    awk -v name="$1" -v q="$2" -v o="$3" 'BEGIN {
        printf "| %s | %.2f %% | %.2f %% | %.2f× |\n", name, q / 100, o / 100, o / q }'
}
row "marquee" "$ours_quiet" "$ours_orca"
row "stock QLabel + QTimer" "$theirs_quiet" "$theirs_orca"
