#!/usr/bin/env bash
# The release package as scripts/package makes it: built twice from one configure, with
# everything built cleaned away in between, it has the same bytes; and its program has
# the hardening a distribution asks for.
set -euo pipefail
source_dir="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A test leaves the machine as it is: whatever the package needs is there already.
export MARQUEE_NO_INSTALL=1
first=$("$source_dir/scripts/package" "$dir/build")
mv "$first" "$dir/first.deb"
cmake --build "$dir/build" --target clean
second=$("$source_dir/scripts/package" "$dir/build")
if ! cmp "$dir/first.deb" "$second"; then
    command -v diffoscope >/dev/null && diffoscope --text - "$dir/first.deb" "$second" | head -n 60
    fail "two builds of one commit give different packages"
fi

dpkg-deb -x "$second" "$dir/root"
program=$(find "$dir/root" -path '*/bin/marquee' -type f)
[ -n "$program" ] || fail "the package holds no program"
report=$(hardening-check "$program" || true)
echo "$report"
for property in "Position Independent Executable" "Stack protected" "Read-only relocations" \
    "Immediate binding"; do
    grep -q "^ $property: yes" <<<"$report" || fail "hardening-check: $property is not yes"
done
echo "PASS"
