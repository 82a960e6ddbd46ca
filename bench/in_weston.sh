#!/usr/bin/env bash
# Runs a command in a headless weston of its own, with an accessibility bus on a private
# session bus: the Wayland counterpart of xvfb-run for the benchmarks.
# usage: in_weston.sh COMMAND...
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${IN_WESTON_BUS:-}" ]; then
    exec env IN_WESTON_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
. "$(dirname "$0")/../tests/e2e/compositor.sh"
start_weston marquee-bench
start_accessibility_bus
unset DISPLAY
"$@"
