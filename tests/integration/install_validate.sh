#!/usr/bin/env bash
# Installs the build into a scratch root and checks it with the desktop's own
# validators: the desktop entry, the AppStream metainfo and the icon theme layout.
set -euo pipefail
build="$1"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
find "$stage" -type f | sed "s|^$stage||" | sort

desktop="$stage/usr/share/applications/org.marqueestrip.Marquee.desktop"
# desktop-file-validate exits 0 even for errors it calls future-fatal: any output fails.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"

appstreamcli validate --no-net "$stage/usr/share/metainfo/org.marqueestrip.Marquee.metainfo.xml" \
    || fail "metainfo does not validate"
appstreamcli validate-tree --no-net "$stage" || fail "installed tree does not validate"

icon="$stage/usr/share/icons/hicolor/32x32/apps/org.marqueestrip.Marquee.png"
[ "$(identify -format '%wx%h' "$icon")" = "32x32" ] || fail "the 32x32 icon is not 32x32"
colours=$(identify -format '%k' "$icon")
[ "$colours" -le 16 ] || fail "the icon has $colours colours, more than 16"
[ -s "$stage/usr/share/icons/hicolor/scalable/apps/org.marqueestrip.Marquee.svg" ] || fail "no scalable icon"
[ -x "$stage/usr/bin/marquee" ] || fail "no program in bin/"
echo "PASS"
