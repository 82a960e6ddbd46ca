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

# start_app [STDERR_FILE]: what the program writes on stderr goes there, if given.
start_app() {
    if [ -n "${1:-}" ]; then
        "$APP" 2>"$1" &
    else
        "$APP" &
    fi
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

# The strip, and the place where the field's notices show, below the controls.
STRIP_AREA=249x17+8+8
NOTICE_AREA=200x12+10+152
strip_image() { area_image "$STRIP_AREA"; }
wait_strip_changes() { wait_area_changes "$STRIP_AREA" "$@"; }
notice_area() { area_image "$NOTICE_AREA"; }
wait_notice() { wait_area_changes "$NOTICE_AREA" "$@"; }
wait_notice_gone() { wait_area_back "$NOTICE_AREA" "$@"; }

# Closes the program as a person does, with Alt+C, and requires that it ends normally.
close_app() {
    focus_app
    xdotool key alt+c
    wait_exit_code
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Alt+C"
}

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

# The CPU that process $1 (all its threads) uses over the next $2 seconds, in hundredths
# of a per cent of one core, from the scheduler's own count.
cpu_share() {
    local pid="$1" seconds="$2" before after
    before=$(cpu_nanoseconds "$pid")
    sleep "$seconds"
    after=$(cpu_nanoseconds "$pid")
    echo "$(((after - before) / 100000 / seconds))"
}
cpu_nanoseconds() {
    local total=0 task
    for task in /proc/"$1"/task/*/schedstat; do
        total=$((total + $(cut -d' ' -f1 "$task")))
    done
    echo "$total"
}

resident_kib() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$APP_PID/status"
}

# Debian's Orca on this display and session bus, with an accessibility bus of its own,
# speech going through speech-dispatcher and espeak-ng to ALSA's null device, and every
# setting, cache and socket in a folder of its own. What Orca speaks goes to
# $ORCA_LOG as "SPEECH OUTPUT: '...'" lines. Waits until Orca has said it is on.
ORCA_HOME=""
ORCA_LOG=""
start_orca() {
    ORCA_HOME=$(mktemp -d)
    ORCA_LOG="$ORCA_HOME/orca.log"
    export HOME="$ORCA_HOME/home" XDG_RUNTIME_DIR="$ORCA_HOME/run"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
    export XDG_CACHE_HOME="$HOME/.cache"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    cp -r /etc/speech-dispatcher "$XDG_CONFIG_HOME/"
    printf 'AudioOutputMethod "alsa"\nAudioALSADevice "null"\nDefaultModule espeak-ng\n' \
        >> "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
    local launcher
    launcher=$(dpkg -L at-spi2-core | grep -m1 '/at-spi-bus-launcher$') || fail "no at-spi-bus-launcher"
    "$launcher" --launch-immediately &
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    : > "$ORCA_LOG"
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/orca_logged.py" "$ORCA_LOG" \
        --user-prefs "$ORCA_HOME/prefs" >"$ORCA_HOME/orca.out" 2>&1 &
    wait_spoken 0 "Screen reader on." 60 || fail "Orca did not start: $(tail -n 5 "$ORCA_HOME/orca.out")"
}

# Every process started under Orca's folder: Orca, the accessibility bus and registry,
# speech-dispatcher and its modules (which leave the process group).
stop_orca() {
    [ -n "$ORCA_HOME" ] || return 0
    local pid
    for pid in $(grep -lsz "XDG_RUNTIME_DIR=$ORCA_HOME/run" /proc/[0-9]*/environ | cut -d/ -f3); do
        [ "$pid" != "$$" ] && kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$ORCA_HOME"
    ORCA_HOME=""
}

# The number of lines in Orca's log so far: where to start looking for what comes next.
orca_mark() { wc -l < "$ORCA_LOG"; }

# Waits until Orca, after log line $1, speaks exactly $2; at most $3 seconds.
wait_spoken() {
    local from="$1" text="$2" deadline=$((SECONDS + $3))
    while [ "$SECONDS" -le "$deadline" ]; do
        spoken_since "$from" | grep -qxF -- "$text" && return 0
        sleep 0.1
    done
    return 1
}

# Waits until Orca, after log line $1, speaks the phrases $3... together, in any order and
# in one utterance or several in a row, as spoken_together.py reads them; at most $2
# seconds. A phrase role:NAME is the word for the role ROLE_NAME that Orca speaks.
wait_spoken_together() {
    local from="$1" deadline=$((SECONDS + $2))
    shift 2
    while [ "$SECONDS" -le "$deadline" ]; do
        spoken_since "$from" | /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/spoken_together.py" "$@" \
            && return 0
        sleep 0.1
    done
    return 1
}

# Waits until Orca, after log line $1, speaks $2 within an utterance, as whole words, for
# what Orca says around a text differs between its versions; at most $3 seconds.
wait_spoken_within() {
    local from="$1" text="$2" deadline=$((SECONDS + $3))
    while [ "$SECONDS" -le "$deadline" ]; do
        spoken_since "$from" | grep -qwF -- "$text" && return 0
        sleep 0.1
    done
    return 1
}

# What Orca spoke after log line $1, one utterance a line.
spoken_since() {
    tail -n +"$(($1 + 1))" "$ORCA_LOG" | sed -n "s/^[0-9:.]* - SPEECH OUTPUT: '\(.*\)' *{.*}\$/\1/p"
}
