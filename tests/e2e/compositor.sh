# Helpers for the cases that start a compositor of their own (weston, mutter): a private
# runtime folder, a headless weston, an accessibility bus, and what the program's process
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
# COMPOSITOR_PID its process).
start_weston() {
    weston --backend=headless-backend.so --socket="$1" --idle-time=0 \
        --log="$RUNTIME/weston.log" &
    PIDS+=($!)
    export COMPOSITOR_PID=$!
    for _ in $(seq 100); do [ -S "$RUNTIME/$1" ] && break; sleep 0.1; done
    [ -S "$RUNTIME/$1" ] || fail "weston did not start: $(cat "$RUNTIME/weston.log" 2>/dev/null)"
    export WAYLAND_DISPLAY="$1"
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
