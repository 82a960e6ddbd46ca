#!/usr/bin/env bash
# The real program on Wayland: a headless weston of its own, on a private runtime folder
# and session bus. The window must map with its title and app id, framed by Qt where Qt
# draws its frame without GL, without loading a GL driver and without a word on stderr;
# the strip must tick, and Close, pressed over AT-SPI, must end the program with code 0.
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
# Qt's own frame, asked for as a user may: where Qt draws it only through its EGL
# integration, which loads the GL driver (Qt 6.4), the program's default leaves the frame
# to the compositor, and weston draws none; where Qt draws it into shared memory (6.8),
# the program keeps it, as weston draws none.
gl_driver_installed || fail "no Mesa GL driver installed: nothing to show the program loads none"
measure_qt_frame "$APP" "$RUNTIME/qt-frame.log"

run_app
[ "$(gl_driver_mappings "$app_pid")" -eq 0 ] || fail "a GL driver was loaded: $(grep -E "$GL_DRIVER_FILES" "/proc/$app_pid/maps" | head -n 3)"
band=$(frame_band_height "$log")
echo "the program's frame: a band of $band px above the content"
if [ "$QT_FRAME_GL_MAPPINGS" -gt 0 ]; then
    [ "$band" -eq 0 ] || fail "a frame of Qt's, ${band} px, though it takes a GL driver"
else
    [ "$band" -eq "$QT_FRAME_BAND" ] || fail "not Qt's own frame above the form: ${band} px"
fi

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
