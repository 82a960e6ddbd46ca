#!/usr/bin/env bash
# The real program in a GNOME session: GNOME's own compositor (a headless mutter, with
# the Xwayland it starts) on a private runtime folder and session bus, and the session's
# environment as GNOME sets it. The program must reach it through Xwayland, where mutter
# frames it with its title bar: its title, app id (the X11 class) and icon set, its
# client area whole, no GL driver loaded and nothing said on stderr, the strip drawn and
# ticking; minimised, the strip must draw nothing and turn on (hidden_strip.py); Close,
# pressed over AT-SPI, must end it with code 0.
# With MARQUEE_SCREENSHOT set, the window as mutter frames it is written there (PNG).
APP="${1:?usage: gnome.sh PROGRAM}"
. "$(dirname "$0")/compositor.sh"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XAUTHORITY

# mutter starts Xwayland only where X11's socket folder is as a Debian system makes it,
# writable by all and sticky (scripts/test sees to it); a build chroot may have it otherwise.
if [ -d /tmp/.X11-unix ] && [ "$(stat -c %a /tmp/.X11-unix)" != 1777 ]; then
    echo "SKIPPED: /tmp/.X11-unix has mode $(stat -c %a /tmp/.X11-unix), not 1777; mutter starts no Xwayland"
    exit 77
fi

start_mutter marquee-gnome
start_accessibility_bus

err="$RUNTIME/stderr.log"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$APP" 2>"$err" &
app_pid=$!
PIDS+=("$app_pid")
# The program's window by its class: mutter's frame window carries the title too (since
# mutter 48 it belongs to mutter-x11-frames, which draws the title bar).
window=$(timeout 20 xdotool search --sync --onlyvisible --class '^org\.marqueestrip\.Marquee$' \
    | head -n 1) || fail "no window of class org.marqueestrip.Marquee on Xwayland: $(head -n 5 "$err")"
[ "$(xdotool getwindowname "$window")" = frMarquee ] \
    || fail "the window is titled $(xdotool getwindowname "$window"), not frMarquee"

# Framed by mutter: the frame extents are set once the frame is there. GNOME's frame is a
# title bar alone, one piece above the client, as high as mutter draws it (37 px in mutter
# 43, 39 in 48).
extents=""
for _ in $(seq 50); do
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= \([0-9]*, [0-9]*, [0-9]*, [0-9]*\)$/\1/p')
    [ -n "$extents" ] && break
    sleep 0.1
done
top=$(sed -n 's/^0, 0, \([1-9][0-9]*\), 0$/\1/p' <<<"$extents")
echo "frame extents (left, right, top, bottom): ${extents:-none}"
[ -n "$top" ] || fail "mutter drew no title bar alone above the window: extents ${extents:-none}"
# The icon is a property of its own, which may come after the frame.
icon=""
for _ in $(seq 50); do
    xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' && icon=yes && break
    sleep 0.1
done
[ -n "$icon" ] || fail "no 32 x 32 icon"
geometry() { xwininfo -id "$1" | awk '/Relative upper-left X/ {x=$NF} /Relative upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h, x, y}'; }
read -r width height x y < <(geometry "$window")
echo "client area: ${width}x${height}"
# The definition's outer size is 276 x 181: the client area is what the title bar leaves
# of it, but never less than the 264 x 145 the controls reach.
expected_height=$((181 - top > 145 ? 181 - top : 145))
[ "$width" -eq 276 ] && [ "$height" -eq "$expected_height" ] \
    || fail "client area ${width}x${height}, not 276x$expected_height under a title bar of $top px"
# The title bar lies in the frame window, the client below it.
frame=$(xwininfo -id "$window" -tree | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
read -r frame_width frame_height _ _ < <(geometry "$frame")
[ "$y" -ge "$top" ] && [ "$frame_width" -ge $((x + width)) ] && [ "$frame_height" -ge $((y + height)) ] \
    || fail "the client ${width}x${height}+$x+$y leaves no title bar of $top px in its frame ${frame_width}x$frame_height"
[ "$(gl_driver_mappings "$app_pid")" -eq 0 ] || fail "a GL driver was loaded"

# The strip: its background where no glyph reaches (the bottom row), text above it.
strip_pixels() { import -window "$window" -crop 249x17+8+8 +repage rgb:- | md5sum; }
strip_background() { import -window "$window" -crop 1x1+248+24 +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'; }
background=""
for _ in $(seq 50); do
    background=$(strip_background)
    [ "$background" = "#FFFFDC" ] && break
    sleep 0.1
done
[ "$background" = "#FFFFDC" ] || fail "the strip's background is $background"
[ "$(import -window "$window" -crop 249x17+8+8 -format '%k' info:)" -gt 2 ] || fail "the strip is blank"
before=$(strip_pixels)
changed=0
for _ in $(seq 30); do
    [ "$(strip_pixels)" != "$before" ] && { changed=1; break; }
    sleep 0.1
done
[ "$changed" -eq 1 ] || fail "the strip did not tick"

if [ -n "${MARQUEE_SCREENSHOT:-}" ]; then
    # The frame window without mutter's invisible borders: the title bar and the client.
    import -window "$frame" -crop "${width}x$((height + top))+$x+$((y - top))" +repage "$MARQUEE_SCREENSHOT"
fi

# Minimised, GNOME keeps the window mapped: Qt still calls it exposed.
/usr/bin/python3 "$(dirname "$0")/hidden_strip.py" "$window" minimised \
    || fail "the minimised strip drew, stopped turning or did not show again"
/usr/bin/python3 "$(dirname "$0")/wayland_client.py" || fail "the AT-SPI client found a fault"
code=0
timeout 10 tail --pid="$app_pid" -f /dev/null || fail "the program did not end after Close"
wait "$app_pid" || code=$?
[ "$code" -eq 0 ] || fail "exit code $code; the program said: $(tail -n 20 "$err")"
[ ! -s "$err" ] || fail "the program wrote to stderr: $(head -n 10 "$err")"
echo "PASS"
