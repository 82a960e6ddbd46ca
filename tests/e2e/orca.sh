#!/usr/bin/env bash
# A real screen reader: Debian's Orca, started before the program, on this display and a
# private session bus (run inside xvfb-run and dbus-run-session). Tabbing through every
# control, Orca must speak each one's name, role and value or state; while the strip
# runs 10 s at the fastest speed it must say nothing of it.
. "$(dirname "$0")/lib.sh"
trap 'stop_orca; cleanup' EXIT

# Generous: the first utterances wait for Orca to load its scripts for the program.
SPEAK_SECONDS=30

start_orca
mark=$(orca_mark)
start_app
focus_app
# What Orca says of a control is read for its meaning, as each release words and orders it
# its own way: the control's name, the word Orca has for its role, and its value or state.
wait_spoken_together "$mark" "$SPEAK_SECONDS" Start/Stop role:PUSH_BUTTON \
    || fail "Orca did not speak the focused button: $(spoken_since "$mark" | tr '\n' '|')"

# Each Tab, and what Orca must say of the control it lands on, in the order of the form:
# the phrases it says together, each such group after a "--".
expect_after_tab() {
    local mark group=()
    mark=$(orca_mark)
    xdotool key Tab
    while [ "$#" -gt 0 ]; do
        group=()
        while [ "$#" -gt 0 ] && [ "$1" != -- ]; do
            group+=("$1")
            shift
        done
        [ "$#" -gt 0 ] && shift
        wait_spoken_together "$mark" "$SPEAK_SECONDS" "${group[@]}" \
            || fail "after Tab, Orca did not say ${group[*]}: $(spoken_since "$mark" | tr '\n' '|')"
    done
    echo "Tab: $(spoken_since "$mark" | grep -vxE 'tab ?' | tr '\n' '|')"
}
expect_after_tab Close role:PUSH_BUTTON
expect_after_tab "Text to scrool:" role:TEXT -- "Plovendra - Marquee style text scrooling" selected
expect_after_tab Speed role:SPIN_BUTTON 1
expect_after_tab Speed role:TEXT
expect_after_tab Direction role:PANEL -- Right selected role:RADIO_BUTTON
expect_after_tab Start/Stop role:PUSH_BUTTON

# The fastest speed, then the focus on the direction, away from every text. Orca echoes
# each key; the next step waits for the last one.
mark=$(orca_mark)
click_speed_field
xdotool key ctrl+a BackSpace
xdotool type --delay 0 50
wait_spoken_together "$mark" "$SPEAK_SECONDS" 0 \
    || fail "Orca did not echo the speed typed: $(spoken_since "$mark" | tr '\n' '|')"
xdotool key Up
expect_after_tab Direction role:PANEL -- Right selected role:RADIO_BUTTON

mark=$(orca_mark)
before=$(strip_image)
sleep 10
[ "$(strip_image)" != "$before" ] || fail "the strip did not run"
heard=$(spoken_since "$mark")
if printf '%s\n' "$heard" | grep -qE 'Plovendra|scrool|Marquee style'; then
    fail "Orca spoke of the strip: $(printf '%s' "$heard" | tr '\n' '|')"
fi
echo "While the strip ran 10 s: ${heard:-nothing}"

# Orca is still listening: the next Tab is spoken as before.
expect_after_tab Start/Stop role:PUSH_BUTTON

close_app
echo "PASS"
