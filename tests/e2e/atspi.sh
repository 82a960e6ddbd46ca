#!/usr/bin/env bash
# Reads the running program through AT-SPI, as a screen reader does, on a private
# session bus. Run inside xvfb-run and dbus-run-session.
. "$(dirname "$0")/lib.sh"

launcher=$(dpkg -L at-spi2-core | grep -m1 '/at-spi-bus-launcher$') || fail "no at-spi-bus-launcher"
"$launcher" --launch-immediately &
launcher_pid=$!
trap 'kill "$launcher_pid" 2>/dev/null || true; cleanup' EXIT

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_app
# Debian's python3 carries pyatspi; another python3 first on PATH may not.
/usr/bin/python3 "$(dirname "$0")/atspi_client.py" || fail "the AT-SPI client found a fault"

# A long text at the fastest speed; "&&" reads as "&".
piece='Lang &&Text שלום '
long_text=$(for _ in $(seq 400); do printf '%s' "$piece"; done)
printf '%s' "$long_text" | xclip -selection clipboard -i
focus_app
click_text_field
xdotool key ctrl+a ctrl+v
click_speed_field
xdotool key ctrl+a BackSpace
xdotool type --delay 0 50
xdotool key Up
/usr/bin/python3 "$(dirname "$0")/atspi_client.py" --long-text 'Lang &Text שלום ' \
    || fail "the AT-SPI client found a fault with a long text"

close_app
echo "PASS"
