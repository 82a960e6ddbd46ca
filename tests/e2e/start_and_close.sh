#!/usr/bin/env bash
# The window maps where its definition puts it, scrolls, and Alt+C ends the program.
. "$(dirname "$0")/lib.sh"

start_app
geometry=$(xdotool getwindowgeometry "$WINDOW")
echo "$geometry"
grep -q "Position: 257,155" <<<"$geometry" || fail "window not at 257,155"
grep -q "Geometry: 276x181" <<<"$geometry" || fail "window not 276x181"

# The window carries the application id of its desktop entry and icon.
xprop -id "$WINDOW" WM_CLASS | grep -q '"org.marqueestrip.Marquee"' \
    || fail "window class is not the application id: $(xprop -id "$WINDOW" WM_CLASS)"

# Its picture reaches the window manager, read without loading any image format plugin
# (each would bring its decoding library along).
xprop -id "$WINDOW" -notype 32c _NET_WM_ICON | grep -q '= 32, 32,' \
    || fail "the window has no 32x32 icon: $(xprop -id "$WINDOW" _NET_WM_ICON | head -c 200)"
plugins=$(grep -o '[^ ]*/imageformats/[^ ]*' "/proc/$APP_PID/maps" | sort -u || true)
[ -z "$plugins" ] || fail "image format plugins were loaded: $plugins"

first=$(strip_image)
wait_strip_changes "$first" 3 || fail "the strip did not scroll"

close_app
echo "PASS"
