#!/usr/bin/env bash
# Runs a command under openbox in the X server on DISPLAY (xvfb-run starts one), once
# openbox owns the screen.
# usage: in_openbox.sh COMMAND...
openbox --sm-disable >&2 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
"$@"
