#!/usr/bin/env bash
# Under a window manager that draws a frame (openbox, which the case runs in), the
# window's outer bounds are the definition's 257,155 276x181, and no control is cut off
# by the smaller client area.
. "$(dirname "$0")/lib.sh"

start_app
# The frame comes after the map; wait until the client has been framed and fitted.
# Outer bounds: the client area grown by the frame extents the window manager reports.
outer=""
client_size=""
for _ in $(seq 50); do
    extents=$(xprop -id "$WINDOW" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ' ' || true)
    if [ -n "$extents" ]; then
        IFS=, read -r left right top bottom <<<"$extents"
        read -r x y w h < <(xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/ {x=$NF}
            /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
        client_size="${w}x${h}"
        outer="$((x - left)),$((y - top)) $((w + left + right))x$((h + top + bottom))"
        [ "$outer" = "257,155 276x181" ] && break
    fi
    sleep 0.1
done
echo "frame extents (left,right,top,bottom): $extents"
echo "outer bounds: $outer; client area: $client_size"
[ "$outer" = "257,155 276x181" ] || fail "outer bounds $outer, not 257,155 276x181"
# The controls reach 264 x 145 in the client area.
[ "$w" -ge 264 ] && [ "$h" -ge 145 ] || fail "client area $client_size cuts controls off"

close_app
echo "PASS"
