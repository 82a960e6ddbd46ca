#!/usr/bin/env bash
# A real screen reader: Debian's Orca, started before the program, on this display and a
# private session bus (run inside xvfb-run and dbus-run-session). Tabbing through every
# control, Orca must speak each one's name, role and value or state; Up and Down in the
# speed field, the number they step to; while the strip runs 10 s at the fastest speed it
# must say nothing of it. Long pastes into the text field: the one cut to fit, Orca says
# so, and past what the field keeps for undo it tells of nothing else while focused. Qt
# writes no warning caused by the program.
. "$(dirname "$0")/lib.sh"
trap 'stop_orca; cleanup' EXIT

# Generous: the first utterances wait for Orca to load its scripts for the program.
SPEAK_SECONDS=30

start_orca
mark=$(orca_mark)
app_errors="$ORCA_HOME/marquee.err"
start_app "$app_errors"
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
# Up and Down in the speed field step the up-down; Orca speaks the number in the field.
expect_after_key() {
    local key="$1" text="$2" mark
    mark=$(orca_mark)
    xdotool key "$key"
    wait_spoken_within "$mark" "$text" "$SPEAK_SECONDS" \
        || fail "after $key, Orca did not say \"$text\": $(spoken_since "$mark" | tr '\n' '|')"
    echo "$key: $(spoken_since "$mark" | tr '\n' '|')"
}
expect_after_key Up 2
expect_after_key Down 1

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

# Long pastes, each over the whole text, the last one cut to fit. While the field has the
# focus, AT-SPI must hear of nothing but the pastes' own changes; once it has left, the
# field lets its older edits go (atspi_pastes.py).
clips=$(mktemp -d)
listening="$clips/listening"
/usr/bin/python3 "$(dirname "$0")/atspi_pastes.py" "$listening" 5 &
listener=$!
for _ in $(seq 100); do [ -e "$listening" ] && break; sleep 0.1; done
[ -e "$listening" ] || fail "the AT-SPI listener did not start"
click_text_field
for clip in 32767:v 32767:w 32767:x 32767:y 40000:z; do
    head -c "${clip%:*}" /dev/zero | tr '\0' "${clip#*:}" > "$clips/clip"
    xclip -selection clipboard -i < "$clips/clip"
    before=$(strip_image)
    mark=$(orca_mark)
    xdotool key ctrl+a ctrl+v
    wait_strip_changes "$before" "$SPEAK_SECONDS" || fail "the paste of ${clip#*:} did not reach the strip"
done
# The notice of the cut, in the program's words, whatever Orca says around it.
wait_spoken_within "$mark" "The text was cut to 32767 characters." "$SPEAK_SECONDS" \
    || fail "Orca did not speak the notice of the cut: $(spoken_since "$mark" | tr '\n' '|')"
echo "Cut paste: $(spoken_since "$mark" | cut -c1-80 | tr '\n' '|')"
xdotool key Tab
wait "$listener" || fail "the field told AT-SPI of more than its pastes while it had the focus"
rm -rf "$clips"

close_app
# Two warnings of Qt's AT-SPI bridge are about the screen reader, not the program, and stay:
# Qt 6.8's names an event that Orca 48 subscribes to (window:destroy) and its table lacks;
# and the bridge says so when Orca takes longer than its 100 ms to answer for a key
# (QSpiApplication::notifyKeyboardListener), as a busy one does, and again when the late
# answer comes (notifyKeyboardListenerCallback). Anything else is ours.
if grep -v -e 'Subscription string not handled: "Window:Destroy:"' \
    -e '^QSpiApplication::keyEventError ' \
    -e '^QSpiApplication::notifyKeyboardListenerCallback with no queued key called' \
    "$app_errors" | grep -q .; then
    fail "the program wrote on stderr under Orca: $(cat "$app_errors")"
fi
echo "PASS"
