#!/usr/bin/env bash
# The real program on Wayland: a headless weston of its own, on a private runtime folder
# and session bus. The window must map with its title and app id, the strip must tick,
# and Close, pressed over AT-SPI, must end the program with code 0.
set -euo pipefail
APP="${1:?usage: wayland.sh PROGRAM}"
fail() { echo "FAIL: $*" >&2; exit 1; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
log="$runtime/protocol.log"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$runtime"

weston --backend=headless-backend.so --socket=marquee-test --idle-time=0 \
    --log="$runtime/weston.log" &
pids+=($!)
for _ in $(seq 100); do [ -S "$runtime/marquee-test" ] && break; sleep 0.1; done
[ -S "$runtime/marquee-test" ] || fail "weston did not start: $(cat "$runtime/weston.log" 2>/dev/null)"

launcher=$(dpkg -L at-spi2-core | grep -m1 '/at-spi-bus-launcher$') || fail "no at-spi-bus-launcher"
"$launcher" --launch-immediately &
pids+=($!)

# The client's side of the protocol, as the compositor receives it.
env -u DISPLAY WAYLAND_DISPLAY=marquee-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$APP" 2>"$log" &
app_pid=$!
pids+=("$app_pid")

/usr/bin/python3 "$(dirname "$0")/wayland_client.py" || fail "the AT-SPI client found a fault"

code=0
timeout 10 tail --pid="$app_pid" -f /dev/null || fail "the program did not end after Close"
wait "$app_pid" || code=$?
[ "$code" -eq 0 ] || fail "exit code $code; the program said: $(grep -v '^\[' "$log" | tail -n 40)"

grep -q 'xdg_toplevel@[0-9]*\.set_title("frMarquee")' "$log" || fail "no title frMarquee was set"
grep -q 'xdg_toplevel@[0-9]*\.set_app_id("org.marqueestrip.Marquee")' "$log" \
    || fail "no app id org.marqueestrip.Marquee was set"
grep -q 'xdg_toplevel@[0-9]*\.configure(' "$log" || fail "the compositor never configured the window"
grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$log" || fail "the window never showed a picture"
echo "PASS"
