#!/usr/bin/env bash
# Under a window manager, a strip nobody can see draws nothing and turns on, and shows its
# current turn as soon as it shows again: covered by another window, minimised, on another
# workspace; partly covered, its strip in sight, it draws on (hidden_strip.py). Over
# AT-SPI, on a private session bus.
. "$(dirname "$0")/lib.sh"

launcher=$(dpkg -L at-spi2-core | grep -m1 '/at-spi-bus-launcher$') || fail "no at-spi-bus-launcher"
"$launcher" --launch-immediately &
launcher_pid=$!
trap 'kill "$launcher_pid" 2>/dev/null || true; cleanup' EXIT

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_app
/usr/bin/python3 "$(dirname "$0")/hidden_strip.py" "$WINDOW" covered minimised workspace partly \
    || fail "the hidden strip drew, stopped turning or did not show again"
close_app
echo "PASS"
