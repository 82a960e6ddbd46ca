# Helpers for the end-to-end cases: the real program in a real X server, driven with
# xdotool. Sourced by each case, which runs inside xvfb-run.
set -euo pipefail

APP="${1:?usage: lib.sh PROGRAM}"
APP_PID=""
WINDOW=""

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cleanup() {
    if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
        kill "$APP_PID" 2>/dev/null || true
    fi
}
trap cleanup EXIT

start_app() {
    "$APP" &
    APP_PID=$!
    WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^frMarquee$' | head -n 1) \
        || fail "no window titled frMarquee appeared"
}

focus_app() {
    xdotool windowfocus --sync "$WINDOW"
}

# A fingerprint of what a place of the window (WxH+X+Y, client coordinates) shows now.
area_image() {
    import -window "$WINDOW" -crop "$1" +repage rgb:- | md5sum | cut -d' ' -f1
}

# Polls until the place $1 shows something other than $2, for at most $3 seconds.
wait_area_changes() {
    local area="$1" before="$2" deadline=$((SECONDS + $3))
    while [ "$SECONDS" -le "$deadline" ]; do
        [ "$(area_image "$area")" != "$before" ] && return 0
        sleep 0.1
    done
    return 1
}

# Polls until the place $1 shows $2 again, for at most $3 seconds.
wait_area_back() {
    local area="$1" before="$2" deadline=$((SECONDS + $3))
    while [ "$SECONDS" -le "$deadline" ]; do
        [ "$(area_image "$area")" = "$before" ] && return 0
        sleep 0.1
    done
    return 1
}

# The strip, and the place below the text field where the field's notices show.
STRIP_AREA=249x17+8+8
NOTICE_AREA=200x12+10+72
strip_image() { area_image "$STRIP_AREA"; }
wait_strip_changes() { wait_area_changes "$STRIP_AREA" "$@"; }
notice_area() { area_image "$NOTICE_AREA"; }
wait_notice() { wait_area_changes "$NOTICE_AREA" "$@"; }
wait_notice_gone() { wait_area_back "$NOTICE_AREA" "$@"; }

# Waits for the program to end and leaves its exit code in EXIT_CODE.
wait_exit_code() {
    EXIT_CODE=0
    timeout 10 tail --pid="$APP_PID" -f /dev/null || fail "the program did not end"
    wait "$APP_PID" || EXIT_CODE=$?
    APP_PID=""
}

# Places in the window, from its definition (client coordinates).
click_at() {
    xdotool mousemove --window "$WINDOW" "$1" "$2" click 1
}
click_text_field() { click_at 100 58; }
click_speed_field() { click_at 236 58; }
click_start_stop() { click_at 53 132; }
click_left() { click_at 40 96; }
click_right() { click_at 140 96; }

# Whether the program still answers: an edit of the text field must change the strip
# within a second (E2E_ANSWER_SECONDS, for builds that run slower on purpose, such as
# the sanitizer build). The last character goes first, so a full field takes the key.
answers_within_a_second() {
    local before
    click_text_field
    before=$(strip_image)
    xdotool key End BackSpace Home
    xdotool type --delay 0 "W"
    wait_strip_changes "$before" "${E2E_ANSWER_SECONDS:-1}"
}

resident_kib() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$APP_PID/status"
}
