# Helpers for the cases that start a compositor of their own (weston, mutter): a private
# runtime folder, a headless weston or mutter, an accessibility bus, and what the program's process
# has loaded. Sourced; each case runs inside dbus-run-session (and so do the benchmarks
# that use it).
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

RUNTIME=$(mktemp -d)
chmod 700 "$RUNTIME"
export XDG_RUNTIME_DIR="$RUNTIME"
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$RUNTIME"
}
trap cleanup EXIT

# A headless weston on the socket $1, which WAYLAND_DISPLAY then names (and
# COMPOSITOR_PID its process). With "seat" as $2, weston runs instead as a window of the
# X server on DISPLAY, whose keyboard and pointer are then weston's seat (a headless
# weston has none, so nothing can type or paste into its clients), and with its
# Xwayland, which hands an X client's clipboard to the seat's: SEAT_DISPLAY names the
# outer X server, to drive the seat through, and XWAYLAND_DISPLAY the Xwayland.
start_weston() {
    local backend=(--backend=headless-backend.so)
    if [ "${2:-}" = seat ]; then
        [ -n "${DISPLAY:-}" ] || fail "a weston with a seat needs an X server on DISPLAY"
        backend=(--backend=x11-backend.so --use-pixman --xwayland)
    fi
    weston "${backend[@]}" --socket="$1" --idle-time=0 --log="$RUNTIME/weston.log" &
    PIDS+=($!)
    export COMPOSITOR_PID=$!
    for _ in $(seq 100); do [ -S "$RUNTIME/$1" ] && break; sleep 0.1; done
    [ -S "$RUNTIME/$1" ] || fail "weston did not start: $(cat "$RUNTIME/weston.log" 2>/dev/null)"
    export WAYLAND_DISPLAY="$1"
    if [ "${2:-}" = seat ]; then
        wait_for_line "$RUNTIME/weston.log" 'xserver listening on display :[0-9]+' 10 \
            || fail "weston started no Xwayland: $(cat "$RUNTIME/weston.log")"
        XWAYLAND_DISPLAY=$(grep -oE 'xserver listening on display :[0-9]+' "$RUNTIME/weston.log" \
            | grep -oE ':[0-9]+$')
        export SEAT_DISPLAY="$DISPLAY" XWAYLAND_DISPLAY
    fi
}

# A headless GNOME compositor (mutter) on the socket $1, with the Xwayland it starts, and
# the session's environment as GNOME sets it: DISPLAY names the Xwayland, COMPOSITOR_PID
# mutter. mutter starts Xwayland only where X11's socket folder is as a Debian system makes
# it, writable by all and sticky; a caller checks that first.
start_mutter() {
    local log="$RUNTIME/mutter.log"
    mutter --headless --wayland --virtual-monitor 640x480 --wayland-display="$1" >"$log" 2>&1 &
    PIDS+=($!)
    export COMPOSITOR_PID=$!
    wait_for_line "$log" 'Using public X11 display :[0-9]+' 20 \
        || fail "mutter started no Xwayland: $(grep -iE 'error|fail' "$log" | head -n 3)"
    DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$log")
    XAUTHORITY=$(ls "$RUNTIME"/.mutter-Xwaylandauth.*)
    export DISPLAY XAUTHORITY WAYLAND_DISPLAY="$1"
    export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome
}

start_accessibility_bus() {
    local launcher
    launcher=$(dpkg -L at-spi2-core | grep -m1 '/at-spi-bus-launcher$') || fail "no at-spi-bus-launcher"
    "$launcher" --launch-immediately &
    PIDS+=($!)
}

# Polls until file $1 has a line matching the extended regular expression $2, for at
# most $3 seconds.
wait_for_line() {
    local deadline=$((SECONDS + $3))
    while [ "$SECONDS" -le "$deadline" ]; do
        grep -qE -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# The mappings of a GL driver in process $1: Mesa's DRI drivers, its EGL vendor library
# and the LLVM they pull in (not the dispatch libraries every Qt program links).
gl_driver_mappings() {
    grep -cE '/(dri/|libEGL_mesa|libLLVM|libgallium)' "/proc/$1/maps" || true
}
