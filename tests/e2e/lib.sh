# Helpers for the end-to-end cases: the real program in a real X server, driven with
# xdotool. Sourced by each case, which runs inside xvfb-run.
set -euo pipefail

APP="$1"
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

# A fingerprint of what the strip shows now.
strip_image() {
    import -window "$WINDOW" -crop 249x17+8+8 +repage rgb:- | md5sum | cut -d' ' -f1
}

# Polls until the strip shows something other than $1, for at most $2 seconds.
wait_strip_changes() {
    local before="$1" deadline=$((SECONDS + $2))
    while [ "$SECONDS" -le "$deadline" ]; do
        [ "$(strip_image)" != "$before" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits for the program to end and leaves its exit code in EXIT_CODE.
wait_exit_code() {
    EXIT_CODE=0
    timeout 10 tail --pid="$APP_PID" -f /dev/null || fail "the program did not end"
    wait "$APP_PID" || EXIT_CODE=$?
    APP_PID=""
}
