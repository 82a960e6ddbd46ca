#!/usr/bin/env bash
# With the font settings a desktop gives (subpixel antialiasing), the running strip is
# drawn subpixel as the form's other texts are, at every turn: a short caption, whose
# turns come back as pictures of their first drawing from the second round on, and a long
# one, drawn anew at every tick. Read from the X server's pixels while it runs at the
# fastest speed.
. "$(dirname "$0")/lib.sh"

# area_coloured WxH+X+Y [FILE]: the coloured pixels of a place of the window as the X
# server has it, or as FILE holds it.
area_coloured() {
    local size="${1%%+*}"
    if [ -n "${2:-}" ]; then cat "$2"; else area_raw "$1"; fi \
        | python3 "$(dirname "$0")/coloured_pixels.py" "${size%x*}" "${size#*x}"
}
area_raw() { import -window "$WINDOW" -crop "$1" +repage -depth 8 rgb:-; }

# strip_frames_coloured WHAT: frames of the running strip, each other than the one before,
# each with subpixel text: at least 12, and over more than two rounds of the start text
# (0.8 s a round at 20 ms ticks), so that turns copied from pictures are among them.
strip_frames_coloured() {
    local frame=0 count fewest="" started frames elapsed=0
    started=$(date +%s%3N)
    frames=$(mktemp -d)
    area_raw "$STRIP_AREA" > "$frames/0"
    while [ "$frame" -lt 12 ] || [ "$elapsed" -lt 1600 ]; do
        frame=$((frame + 1))
        area_raw "$STRIP_AREA" > "$frames/$frame"
        while cmp -s "$frames/$frame" "$frames/$((frame - 1))"; do
            [ $(($(date +%s%3N) - started)) -lt 30000 ] || fail "$1: the strip stopped moving"
            area_raw "$STRIP_AREA" > "$frames/$frame"
        done
        count=$(area_coloured "$STRIP_AREA" "$frames/$frame")
        [ "$count" -gt 0 ] || fail "$1: frame $frame of the strip has no subpixel text"
        if [ -z "$fewest" ] || [ "$count" -lt "$fewest" ]; then fewest=$count; fi
        elapsed=$(($(date +%s%3N) - started))
    done
    rm -rf "$frames"
    echo "$1: $frame frames over $elapsed ms, the fewest coloured pixels in one: $fewest"
}

start_app
# The premise: the desktop's settings reached the program, whose other texts are subpixel.
label=$(area_coloured 67x13+8+32)
[ "$label" -gt 0 ] || fail "the label \"Text to scrool:\" has no subpixel text: the settings did not take"
echo "the label: $label coloured pixels"

# The fastest speed: 50 typed into the field, then a step, which takes its interval from 50.
focus_app
click_speed_field
xdotool key ctrl+a
xdotool type --delay 0 "50"
xdotool key Up
strip_frames_coloured "start text"

# A caption too long to be kept as pictures, pasted into the text field.
long=$(printf 'Plovendra - Marquee style text scrooling %.0s' $(seq 25))
printf '%s' "$long" | xclip -selection clipboard
click_text_field
xdotool key ctrl+a ctrl+v
strip_frames_coloured "long caption"
close_app
echo "PASS"
