#!/usr/bin/env bash
# The real program on Wayland: a headless weston of its own, on a private runtime folder
# and session bus. The window must map with its title and app id, without loading a GL
# driver and without a word on stderr; the strip must tick, and Close, pressed over
# AT-SPI, must end the program with code 0.
APP="${1:?usage: wayland.sh PROGRAM}"
. "$(dirname "$0")/compositor.sh"
log="$RUNTIME/protocol.log"

start_weston marquee-test
start_accessibility_bus

# The client's side of the protocol, as the compositor receives it.
run_app() {
    env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" "$APP" 2>"$log" &
    app_pid=$!
    PIDS+=("$app_pid")
    wait_for_message "$log" '^-> wl_surface#[0-9]+\.attach\(wl_buffer#' 20 || fail "the window never showed a picture"
}
# Qt's own frame drawn with the program's setting undone, as a user may ask: Qt loads its
# EGL integration for it, and with it the GL driver. This shows that the driver is
# there to be loaded, and that the frame's band above the form is what gives it away.
run_app QT_WAYLAND_DISABLE_WINDOWDECORATION=0
[ "$(gl_driver_mappings "$app_pid")" -gt 0 ] || fail "no GL driver even for Qt's own frame: is Mesa installed?"
# Qt's own frame (QWaylandBradientDecoration, Qt 6.4.2) is a band above the form, damaged
# at its full width whatever its height.
grep -Eq '^-> wl_surface#[0-9]+\.damage_buffer\(0, 0, 276, [0-9]+\)$' <<<"$(protocol_messages "$log")" \
    || fail "no frame drawn above the form on request"
kill "$app_pid"
wait "$app_pid" || true

run_app
[ "$(gl_driver_mappings "$app_pid")" -eq 0 ] || fail "a GL driver was loaded: $(grep -E 'dri/|EGL_mesa|LLVM' "/proc/$app_pid/maps" | head -n 3)"

/usr/bin/python3 "$(dirname "$0")/wayland_client.py" || fail "the AT-SPI client found a fault"

code=0
timeout 10 tail --pid="$app_pid" -f /dev/null || fail "the program did not end after Close"
wait "$app_pid" || code=$?
said=$(grep -v '^\[' "$log" || true)
[ "$code" -eq 0 ] || fail "exit code $code; the program said: $(tail -n 40 <<<"$said")"
[ -z "$said" ] || fail "the program wrote to stderr: $(head -n 10 <<<"$said")"

messages=$(protocol_messages "$log")
grep -Eq '^-> xdg_toplevel#[0-9]+\.set_title\("frMarquee"\)$' <<<"$messages" || fail "no title frMarquee was set"
grep -Eq '^-> xdg_toplevel#[0-9]+\.set_app_id\("org\.marqueestrip\.Marquee"\)$' <<<"$messages" \
    || fail "no app id org.marqueestrip.Marquee was set"
grep -Eq '^xdg_toplevel#[0-9]+\.configure\(' <<<"$messages" || fail "the compositor never configured the window"
echo "PASS"
