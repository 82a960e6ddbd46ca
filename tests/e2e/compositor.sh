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

# What a client sent and received, from its protocol log $1 (WAYLAND_DEBUG=client): one
# message a line, in one form whichever libwayland wrote the log (wayland_protocol.py).
protocol_messages() {
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/wayland_protocol.py" "$1"
}

# Polls until a message in protocol log $1 matches the extended regular expression $2,
# for at most $3 seconds.
wait_for_message() {
    local deadline=$((SECONDS + $3))
    while [ "$SECONDS" -le "$deadline" ]; do
        grep -qE -- "$2" <<<"$(protocol_messages "$1")" && return 0
        sleep 0.1
    done
    return 1
}

# The files of a GL driver: Mesa's DRI and gallium drivers, its EGL vendor library and the
# LLVM they pull in (not the dispatch libraries every Qt program links).
GL_DRIVER_FILES='/(dri/|libEGL_mesa|libLLVM|libgallium)'

# The mappings of a GL driver in process $1.
gl_driver_mappings() {
    grep -cE "$GL_DRIVER_FILES" "/proc/$1/maps" || true
}

# Whether Mesa's GL driver is installed, in files that gl_driver_mappings would count, as
# on every desktop: where it is not, no process can map it, and its absence proves nothing.
gl_driver_installed() {
    dpkg -L libgl1-mesa-dri libegl-mesa0 2>/dev/null | grep -qE "$GL_DRIVER_FILES"
}

# The height of the frame's band above the window's content in the protocol log $1: Qt
# draws its own frame into the window's buffer and damages it apart from the content, its
# top band across the buffer's whole width and less than its height; 0 without one.
frame_band_height() {
    local size width height
    local messages
    messages=$(protocol_messages "$1")
    size=$(grep -oE '^-> wl_shm_pool#[0-9]+\.create_buffer\(new id wl_buffer#[0-9]+, [0-9]+, [0-9]+, [0-9]+' <<<"$messages" \
        | head -n 1 | sed -E 's/.*, ([0-9]+), ([0-9]+)$/\1 \2/')
    [ -n "$size" ] || { echo 0; return; }
    read -r width height <<<"$size"
    grep -oE "^-> wl_surface#[0-9]+\.damage_buffer\(0, 0, $width, [0-9]+\)" <<<"$messages" \
        | sed -E 's/.*, ([0-9]+)\)$/\1/' | awk -v h="$height" '$1 < h { print; found = 1; exit }
            END { if (!found) print 0 }'
}

# What Qt's own window frame costs: program $1 started natively on WAYLAND_DISPLAY with
# Qt's frame asked for, its protocol logged to $2, until its first picture. Sets
# QT_FRAME_GL_MAPPINGS (the GL driver's mappings it then has) and QT_FRAME_BAND (the
# height of the frame's band above the content).
measure_qt_frame() {
    local pid
    env -u DISPLAY QT_QPA_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=0 \
        WAYLAND_DEBUG=client "$1" 2>"$2" &
    pid=$!
    PIDS+=("$pid")
    wait_for_message "$2" '^-> wl_surface#[0-9]+\.attach\(wl_buffer#' 20 \
        || fail "the window never showed a picture with Qt's own frame"
    QT_FRAME_GL_MAPPINGS=$(gl_driver_mappings "$pid")
    kill "$pid"
    wait "$pid" || true
    QT_FRAME_BAND=$(frame_band_height "$2")
    echo "Qt's own frame: a band of $QT_FRAME_BAND px above the content, GL driver mappings: $QT_FRAME_GL_MAPPINGS"
    [ "$QT_FRAME_BAND" -gt 0 ] || fail "no frame drawn above the form when Qt's own was asked for"
}
