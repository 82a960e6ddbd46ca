#!/usr/bin/env bash
# wayland_desktop.sh COMMAND...: runs COMMAND on Qt's Wayland platform in a headless
# weston of its own, on a private runtime folder, at the output scale MARQUEE_WAYLAND_SCALE
# (1 unless set), as a compositor sets it for a screen of that density. On Wayland a
# program takes its font settings from fontconfig: MARQUEE_FONT_RGBA (rgb, bgr, vrgb, vbgr,
# none) and MARQUEE_FONT_HINTSTYLE (hintnone, hintslight, hintmedium, hintfull), where set,
# are added to the font configuration FONTCONFIG_FILE names, as a desktop's settings add them.
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=""
cleanup() {
    [ -z "$weston_pid" ] || kill "$weston_pid" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$runtime"

if [ -n "${MARQUEE_FONT_RGBA:-}${MARQUEE_FONT_HINTSTYLE:-}" ]; then
    settings=""
    [ -z "${MARQUEE_FONT_RGBA:-}" ] \
        || settings+="<edit name=\"rgba\" mode=\"assign\"><const>$MARQUEE_FONT_RGBA</const></edit>"
    [ -z "${MARQUEE_FONT_HINTSTYLE:-}" ] \
        || settings+="<edit name=\"hintstyle\" mode=\"assign\"><const>$MARQUEE_FONT_HINTSTYLE</const></edit>"
    cat > "$runtime/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include>${FONTCONFIG_FILE:?the font settings go on top of a FONTCONFIG_FILE}</include>
  <match target="font">$settings</match>
</fontconfig>
CONF
    export FONTCONFIG_FILE="$runtime/fonts.conf"
fi

weston --backend=headless-backend.so --socket=marquee-desktop --idle-time=0 \
    --scale="${MARQUEE_WAYLAND_SCALE:-1}" --log="$runtime/weston.log" &
weston_pid=$!
for _ in $(seq 100); do [ -S "$runtime/marquee-desktop" ] && break; sleep 0.1; done
[ -S "$runtime/marquee-desktop" ] || { echo "weston did not start: $(cat "$runtime/weston.log")" >&2; exit 1; }
status=0
env -u DISPLAY WAYLAND_DISPLAY=marquee-desktop QT_QPA_PLATFORM=wayland "$@" || status=$?
exit "$status"
