#!/usr/bin/env bash
# packager_build.sh SOURCE_DIR: builds the release tarball as a distribution's build does.
# The tarball is `git archive` of the commit checked out; it is unpacked, configured
# plainly (no option of ours), built and tested with `ctest` by an unprivileged user
# (nobody) with the network cut and, as in a build daemon's chroot, only the programs of
# the build's own packages on the PATH. Passes when that ctest passes, and names the cases
# it skipped and why. Skipped without root, which cutting the network and changing user
# need.
#
# Compiler output is cached between runs (ccache, in a folder of /var/tmp that the build's
# user owns), so that a second run on a machine compiles only what changed.
set -euo pipefail
source_dir="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: building as another user without network needs root"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

version=$(sed -n 's/^project(marquee VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
tarball="$work/marquee-$version.tar.gz"
git -C "$source_dir" archive --format=tar.gz --prefix="marquee-$version/" -o "$tarball" HEAD
tar -xzf "$tarball" -C "$work"
mkdir "$work/build"

# The programs a build chroot has: the essential packages' and the build dependencies'.
# The distribution's default compiler and binutils are found, not named: the packages that
# hold what g++, gcc, cpp and ld lead to (the compiler of the default version, the
# binutils of the machine's architecture).
toolchain=$(dpkg-query -S $(readlink -f /usr/bin/g++ /usr/bin/gcc /usr/bin/cpp /usr/bin/ld) |
    awk -F': ' '!/^diversion/ { n = split($1, names, ", "); for (i = 1; i <= n; i++) print names[i] }' |
    sort -u) || fail "the packages of the default compiler and binutils not found"
bin="$work/bin"
mkdir "$bin"
for package in bash dash coreutils sed grep mawk findutils tar gzip diffutils dpkg libc-bin \
    cmake make g++ gcc cpp binutils $toolchain pkgconf ccache; do
    { dpkg -L "$package" 2>/dev/null || true; } | { grep -E '^(/usr)?/s?bin/[^/]+$' || true; } |
        while read -r program; do
            [ -e "$bin/${program##*/}" ] || ln -s "$program" "$bin/"
        done
done

cache=/var/tmp/marquee-packager-ccache
mkdir -p "$cache"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
chown -R nobody:nogroup "$work" "$cache"

# What a build daemon gives a package's build: no network, no privileges, a home of no
# use, and a plain environment.
log="$work/ctest.log"
unshare --net setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH="$bin" HOME=/nonexistent LANG=C.UTF-8 \
        CCACHE_DIR="$cache" CCACHE_BASEDIR="$work" CCACHE_NOHASHDIR=1 \
    bash -c '
        set -euo pipefail
        cd "$1"
        cmake -S "marquee-$2" -B build "${@:4}" >/dev/null
        cmake --build build --parallel "$(nproc)" >/dev/null
        ctest --test-dir build --parallel "$(nproc)" --output-on-failure >"$3" 2>&1
    ' packager "$work" "$version" "$log" "${launcher[@]}" \
    || { tail -n 60 "$log" 2>/dev/null; fail "the packager's build or its tests failed"; }

grep -E "tests passed" "$log"
# Each skipped case said why in its output, which CTest keeps in its log.
echo "Skipped:"
awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 } /^SKIPPED: / { print "  " name ": " substr($0, 10) }' \
    "$work/build/Testing/Temporary/LastTest.log" | sort -u
echo "PASS"
