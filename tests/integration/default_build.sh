#!/usr/bin/env bash
# What a distribution gets from a plain configure: warnings stay warnings, so that a
# newer compiler's new warning does not fail its build; MARQUEE_WERROR turns them into
# errors, as our own builds do. Configures only; nothing is compiled.
set -euo pipefail
source_dir="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

flags_of() {
    rm -rf "$dir/build"
    cmake -S "$source_dir" -B "$dir/build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" >/dev/null
    cat "$dir/build/compile_commands.json"
}
plain=$(flags_of)
grep -q -- '-Wall' <<<"$plain" || fail "no warnings asked for in a plain configure"
! grep -q -- '-Werror' <<<"$plain" || fail "a plain configure makes warnings errors"
strict=$(flags_of -DMARQUEE_WERROR=ON)
grep -q -- '-Werror' <<<"$strict" || fail "MARQUEE_WERROR=ON does not make warnings errors"
echo "PASS"
