#!/usr/bin/env bash
# Runs a command in a headless GNOME compositor of its own (mutter, with its Xwayland), on a
# private session bus: the GNOME counterpart of xvfb-run for the benchmarks. DISPLAY names
# the Xwayland, COMPOSITOR_PID mutter.
# usage: in_gnome.sh COMMAND...
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${IN_GNOME_BUS:-}" ]; then
    exec env IN_GNOME_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
. "$(dirname "$0")/../tests/e2e/compositor.sh"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XAUTHORITY
start_mutter marquee-bench
"$@"
