#!/usr/bin/env bash
# What a distribution gets from a plain configure: a warning in our code stays a warning,
# so that a newer compiler's new warning does not fail its build; MARQUEE_WERROR makes it
# an error, as our own builds do. Tried on a source that warns, built as every target of
# ours is (cmake/CompilerFlags.cmake).
set -euo pipefail
source_dir="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat >"$dir/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.16)
project(warned LANGUAGES CXX)
include("$source_dir/cmake/CompilerFlags.cmake")
add_library(warned STATIC warned.cpp)
marquee_warnings(warned)
EOF
printf 'int warned(int a)\n{\n    int unused = a;\n    return a;\n}\n' >"$dir/warned.cpp"
build() {
    rm -rf "$dir/build"
    cmake -S "$dir" -B "$dir/build" "$@" >/dev/null && cmake --build "$dir/build" >"$dir/log" 2>&1
}
build || { cat "$dir/log" >&2; fail "a plain build fails on a warning"; }
grep -q 'unused' "$dir/log" || fail "the source did not warn: the case says nothing"
! build -DMARQUEE_WERROR=ON || fail "MARQUEE_WERROR=ON does not fail on a warning"
echo "PASS"
