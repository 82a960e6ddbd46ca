#!/usr/bin/env bash
# x11_desktop.sh COMMAND...: runs COMMAND on Qt's xcb platform in the X server that
# xvfb-run started, with the font settings a desktop gives its programs: by default those
# of GNOME, subpixel antialiasing in RGB order with slight hinting; MARQUEE_FONT_RGBA (rgb,
# bgr, vrgb, vbgr, or none for grey) and MARQUEE_FONT_HINTSTYLE (hintnone, hintslight,
# hintmedium, hintfull) choose others. Qt reads the Xft resources only when the desktop is
# named GNOME or Unity (QFontconfigDatabase::setupFontEngine, checked against 6.4.2). The X server must run with -noreset: it resets when
# its last client, xrdb here, leaves, and drops the resources. No window manager: the
# window keeps the size it asks for, so that every run draws the same picture.
set -euo pipefail
export MARQUEE_FONT_RGBA="${MARQUEE_FONT_RGBA:-rgb}"
hintstyle="${MARQUEE_FONT_HINTSTYLE:-hintslight}"
xrdb -merge <<RESOURCES
Xft.antialias: 1
Xft.hinting: $([ "$hintstyle" = hintnone ] && echo 0 || echo 1)
Xft.hintstyle: $hintstyle
Xft.rgba: $MARQUEE_FONT_RGBA
Xft.lcdfilter: lcddefault
Xft.dpi: 96
RESOURCES
# The premise of every case run here: the server kept what it was given.
xrdb -query | grep -q "^Xft.rgba:[[:space:]]*$MARQUEE_FONT_RGBA\$" \
    || { echo "the X server lost the font settings (is it running with -noreset?)" >&2; exit 1; }
QT_QPA_PLATFORM=xcb XDG_CURRENT_DESKTOP=GNOME exec "$@"
