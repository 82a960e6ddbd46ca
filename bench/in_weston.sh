#!/usr/bin/env bash
# Runs a command in a headless weston of its own, with an accessibility bus on a private
# session bus: the Wayland counterpart of xvfb-run for the benchmarks. With --seat, weston
# runs in an Xvfb of its own instead, which gives it a keyboard, a pointer and a clipboard
# (see start_weston).
# usage: in_weston.sh [--seat] COMMAND...
seat=""
if [ "${1:-}" = --seat ]; then
    seat=seat
    if [ -z "${IN_WESTON_X:-}" ]; then
        exec env IN_WESTON_X=1 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
    fi
    shift
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${IN_WESTON_BUS:-}" ]; then
    exec env IN_WESTON_BUS=1 dbus-run-session -- bash "$0" ${seat:+--seat} "$@"
fi
. "$(dirname "$0")/../tests/e2e/compositor.sh"
start_weston marquee-bench $seat
start_accessibility_bus
unset DISPLAY
"$@"
