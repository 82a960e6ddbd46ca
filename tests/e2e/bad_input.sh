#!/usr/bin/env bash
# Bad input on the real program: a 16 MiB paste with NUL, tabs and control characters,
# from the clipboard and from the primary selection, which the field cuts to its limit
# and says so; every kind of bad text in the speed
# field; clicks and keys as fast as xdotool sends them. The program must keep answering
# and end normally.
. "$(dirname "$0")/lib.sh"

start_app
focus_app

paste_file=$(mktemp)
trap 'rm -f "$paste_file"; cleanup' EXIT
printf 'tab\there & &&amp ctrl\001\002\033 nul\000 \303\251\314\201 \360\237\221\251\342\200\215\360\237\222\273 \r\n' > "$paste_file.piece"
while [ "$(stat -c %s "$paste_file")" -lt $((16 * 1024 * 1024)) ]; do
    cat "$paste_file.piece" "$paste_file" "$paste_file" > "$paste_file.next"
    mv "$paste_file.next" "$paste_file"
done
rm -f "$paste_file.piece"
xclip -selection clipboard -i < "$paste_file"
click_text_field
no_notice=$(notice_area)
xdotool key ctrl+a ctrl+v
wait_notice "$no_notice" 20 || fail "no notice that the paste was cut"
answers_within_a_second || fail "no answer after the notice of the cut paste"

# The same text as the primary selection, pasted with the middle button.
wait_notice_gone "$no_notice" 20 || fail "the notice of the cut paste stays"
xclip -selection primary -i < "$paste_file"
xdotool mousemove --window "$WINDOW" 100 58 click 2
wait_notice "$no_notice" 20 || fail "no notice that the middle-click paste was cut"
answers_within_a_second || fail "no answer after the notice of the cut middle-click paste"

for text in "" "abc" "1.5" "0x10" "1e3" "1 0" "-7" "0" "75" "99999999999999999999999" "+" "٣"; do
    click_speed_field
    xdotool key ctrl+a BackSpace
    if [ -n "$text" ]; then xdotool type --delay 0 -- "$text"; fi
    xdotool key Up Down Up
done
answers_within_a_second || fail "no answer after bad speed text"

xdotool mousemove --window "$WINDOW" 53 132 click --repeat 40 --delay 1 1
click_left
click_right
click_text_field
xdotool key --delay 1 End BackSpace BackSpace ctrl+z ctrl+shift+z ctrl+a Delete ctrl+z \
    Left Right shift+Home ctrl+c ctrl+x ctrl+v ctrl+v Tab Tab Tab space space
answers_within_a_second || fail "no answer after fast clicks and keys"

close_app
echo "PASS"
