#!/usr/bin/env bash
# x11_desktop.sh COMMAND...: runs COMMAND on Qt's xcb platform in the X server that
# xvfb-run started, with the font settings a GNOME desktop gives its programs: subpixel
# antialiasing with slight hinting. Qt 6.4 reads the Xft resources only when the desktop
# is named GNOME (or Unity). No window manager: the window keeps the size it asks for,
# so that every run draws the same picture.
set -euo pipefail
xrdb -merge <<'RESOURCES'
Xft.antialias: 1
Xft.hinting: 1
Xft.hintstyle: hintslight
Xft.rgba: rgb
Xft.lcdfilter: lcddefault
Xft.dpi: 96
RESOURCES
QT_QPA_PLATFORM=xcb XDG_CURRENT_DESKTOP=GNOME exec "$@"
