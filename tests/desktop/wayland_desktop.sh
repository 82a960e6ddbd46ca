#!/usr/bin/env bash
# wayland_desktop.sh COMMAND...: runs COMMAND on Qt's Wayland platform in a headless
# weston of its own, on a private runtime folder, at the output scale MARQUEE_WAYLAND_SCALE
# (1 unless set), as a compositor sets it for a screen of that density.
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=""
cleanup() {
    [ -z "$weston_pid" ] || kill "$weston_pid" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$runtime"
weston --backend=headless-backend.so --socket=marquee-desktop --idle-time=0 \
    --scale="${MARQUEE_WAYLAND_SCALE:-1}" --log="$runtime/weston.log" &
weston_pid=$!
for _ in $(seq 100); do [ -S "$runtime/marquee-desktop" ] && break; sleep 0.1; done
[ -S "$runtime/marquee-desktop" ] || { echo "weston did not start: $(cat "$runtime/weston.log")" >&2; exit 1; }
status=0
env -u DISPLAY WAYLAND_DISPLAY=marquee-desktop QT_QPA_PLATFORM=wayland "$@" || status=$?
exit "$status"
