#!/usr/bin/env bash
# Space right after start presses Start/Stop, which has the focus: the strip stands
# still; Space again and it moves on.
. "$(dirname "$0")/lib.sh"

start_app
focus_app
xdotool key space
stopped=$(strip_image)
# A stopped strip must not move over more than two intervals of the running one.
sleep 2.5
[ "$(strip_image)" = "$stopped" ] || fail "the strip moved while stopped"

xdotool key space
wait_strip_changes "$stopped" 3 || fail "the strip did not resume"

# Closing while stopped ends the program normally too.
xdotool key space
close_app
echo "PASS"
