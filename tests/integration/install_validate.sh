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

# Pedantic, with these notes accepted: the id has capitals because it is also the desktop
# file's name and the window's app id, which must stay the same everywhere; and AppStream
# 1.0 calls <developer_name> deprecated (and so the developer missing), where 0.16, the
# older release's, knows no <developer> and reads only <developer_name>.
metainfo="$stage/usr/share/metainfo/org.marqueestrip.Marquee.metainfo.xml"
report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "metainfo: $report"
accepted='^(P: .* cid-contains-uppercase-letter org\.marqueestrip\.Marquee|I: .* developer-name-tag-deprecated|I: .* developer-info-missing)$'
unexpected=$(printf '%s\n' "$report" | grep -E '^[EWIP]:' | grep -Ev -- "$accepted" || true)
[ -z "$unexpected" ] || fail "metainfo: $unexpected"
appstreamcli validate-tree --no-net "$stage" || fail "installed tree does not validate"

icon="$stage/usr/share/icons/hicolor/32x32/apps/org.marqueestrip.Marquee.png"
[ "$(identify -format '%wx%h' "$icon")" = "32x32" ] || fail "the 32x32 icon is not 32x32"
colours=$(identify -format '%k' "$icon")
[ "$colours" -le 16 ] || fail "the icon has $colours colours, more than 16"
[ -s "$stage/usr/share/icons/hicolor/scalable/apps/org.marqueestrip.Marquee.svg" ] || fail "no scalable icon"
[ -x "$stage/usr/bin/marquee" ] || fail "no program in bin/"

# A program searches its RUNPATH (or RPATH) before the system's directories; an empty
# entry means the current directory and $ORIGIN wherever it was copied to. Only system
# library folders, and the build tree's own library folder, may be searched.
search_paths_are_safe() {
    local program="$1" own="$2" paths entry
    paths=$(readelf -d "$program" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
    [ -z "$paths" ] && return 0
    echo "$program searches: $paths"
    while IFS= read -r entry; do
        case "$entry" in
            /lib | /usr/lib | /lib/x86_64-linux-gnu | /usr/lib/x86_64-linux-gnu) ;;
            "$own") [ -n "$own" ] || return 1 ;;
            *) return 1 ;;
        esac
    done < <(printf '%s\n' "$paths" | tr ':' '\n')
}
search_paths_are_safe "$build/marquee" "$build/lib" || fail "the build tree's program searches elsewhere"
search_paths_are_safe "$stage/usr/bin/marquee" "" || fail "the installed program searches elsewhere"
echo "PASS"
