#!/usr/bin/env bash
# openbox_desktop.sh COMMAND...: runs COMMAND under openbox, a window manager that frames,
# minimises and keeps workspaces, in the X server on DISPLAY (xvfb-run starts one), once
# openbox owns the screen: it holds the window manager selection then.
openbox --sm-disable >&2 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
"$@"
