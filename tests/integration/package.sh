#!/usr/bin/env bash
# Builds the Debian package from a build tree and has lintian check it. Installing it is
# scripts/test's, which may change the machine; a test does not.
set -euo pipefail
build="$1"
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

echo "PASS"
