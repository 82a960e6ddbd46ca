#!/usr/bin/env bash
# Builds the Debian package from a build tree, has lintian check it, then installs it
# on this machine, starts the installed program in its own X server, and removes it.
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/marquee_*.deb)
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
# The extended description: continuation lines of prose, none over 80 characters.
description=$(dpkg-deb --field "$deb" Description)
[ "$(printf '%s\n' "$description" | wc -l)" -ge 2 ] || fail "no extended description"
! printf '%s\n' "$description" | grep -q '^ *;' || fail "a stray ';' in the description"
longest=$(printf '%s\n' "$description" | awk '{ if (length($0) > n) n = length($0) } END { print n }')
[ "$longest" -le 80 ] || fail "a description line of $longest characters"

# Lintian has nothing to say, not even for information; there are no overrides. Run as
# root, it says so, which is not a finding.
report=$(lintian --tag-display-limit 0 -I "$deb" 2>&1 | grep -vx "running with root privileges is not recommended!" || true)
[ -z "$report" ] || fail "lintian: $report"

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing the package needs root"
    exit 0
fi
if dpkg-query -W -f='${Status}' marquee 2>/dev/null | grep -q "ok installed"; then
    echo "SKIP: a marquee package is installed already; leaving it alone"
    exit 0
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
removed=0
remove() { [ "$removed" -eq 1 ] || DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq marquee >/dev/null; removed=1; }
trap 'remove; rm -rf "$out"' EXIT
[ "$(command -v marquee)" = /usr/bin/marquee ] || fail "marquee is not on PATH after install"
xvfb-run -a -s "-screen 0 1024x768x24" bash "$here/../e2e/start_and_close.sh" /usr/bin/marquee
remove
! dpkg-query -W -f='${Status}' marquee 2>/dev/null | grep -q "ok installed" || fail "not removed"
echo "PASS"
