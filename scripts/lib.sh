# Shared by the scripts in this folder; sourced, not run.

# Debian packages the program needs to build and run: Qt's Linguist tools build the
# program's translations, and Qt's own translations put its texts in the user's language.
BUILD_PACKAGES=(cmake g++ make pkg-config qt6-base-dev libicu-dev libfontconfig-dev libxcb1-dev qt6-tools-dev qt6-l10n-tools
    qt6-translations-l10n)
# What the tests need besides: GoogleTest, Debian's hardening-check and diffoscope for
# the release package, an X server and a headless Wayland compositor
# for the end-to-end cases, the tools that drive and look at a real window, clang's
# libFuzzer for the fuzz run, a German locale, the two font sets the pixel tests draw
# with (DejaVu alone, and the Noto set a Debian desktop commonly has), and a real screen
# reader with its speech server; python3-xlib for what the X server records of a program.
# The font sets the drawing tests, the Qt-judged fuzzer and the bench draw with.
FONT_PACKAGES=(fonts-dejavu-core fonts-noto-core fonts-noto-color-emoji)
TEST_PACKAGES=(googletest libgtest-dev xvfb xauth xdotool x11-utils x11-xserver-utils xclip imagemagick
    clang weston qt6-wayland locales python3-xlib
    desktop-file-utils appstream lintian dpkg-dev devscripts diffoscope python3-pyatspi at-spi2-core dbus openbox
    "${FONT_PACKAGES[@]}"
    # As a desktop machine has them: GNOME's compositor with its Xwayland, and Mesa's GL
    # drivers (what Qt's Wayland plugin loads when anything asks it for GL).
    mutter xwayland libgl1-mesa-dri libegl-mesa0 libglx-mesa0
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng ccache)

# What scripts/lint runs.
LINT_PACKAGES=(clang-format clang-tidy clazy)

# X11's socket folder as a Debian system makes it, writable by all and sticky: an X server
# started as root may have left it otherwise, and mutter then starts no Xwayland.
ensure_x11_socket_folder() {
    if [ ! -d /tmp/.X11-unix ]; then
        as_root install -d -m 1777 /tmp/.X11-unix
    elif [ "$(stat -c %a /tmp/.X11-unix)" != 1777 ]; then
        as_root chmod 1777 /tmp/.X11-unix
    fi
}

# Makes the named locale (such as de_DE.UTF-8) available if it is not yet.
ensure_locale() {
    local name="$1" normalised
    normalised=$(echo "$name" | sed 's/UTF-8/utf8/')
    if locale -a 2>/dev/null | grep -qx "$normalised"; then
        return 0
    fi
    as_root localedef -i "${name%%.*}" -f UTF-8 "$name"
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "error: installing packages needs root or sudo: $*" >&2
        return 1
    fi
}

# Installs whichever of the named Debian packages are missing; quiet when none are. With
# MARQUEE_NO_INSTALL set (as in a test, which leaves the machine alone) it fails instead.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
            missing+=("$package")
        fi
    done
    if [ "${#missing[@]}" -eq 0 ]; then
        return 0
    fi
    if [ -n "${MARQUEE_NO_INSTALL:-}" ]; then
        echo "error: missing packages: ${missing[*]}" >&2
        return 1
    fi
    echo "Installing missing packages: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The package of the installed clang's runtime libraries (libFuzzer and the sanitizers'),
# found rather than named, so that it follows clang's version: the package that holds the
# library where clang looks for its runtime (none if no package does) or, before it is
# installed, the runtime package that clang's package or one of its dependencies depends on
# or recommends.
clang_runtime_package() {
    local library clang_package dependencies
    library=$(clang -print-libgcc-file-name -rtlib=compiler-rt) || return 1
    if [ -e "$library" ]; then
        { dpkg-query -S "$library" 2>/dev/null || true; } |
            awk -F': ' '!/^diversion/ { sub(/[,:].*/, "", $1); print $1; exit }'
        return 0
    fi
    clang_package=$(dpkg-query -S "$(readlink -f "$(command -v clang)")" | sed 's/: .*//') || return 1
    dependencies=$(apt-cache depends "$clang_package" | sed -n 's/^ *Depends: \([^ <]*\)$/\1/p')
    # shellcheck disable=SC2086
    apt-cache depends "$clang_package" $dependencies |
        sed -n 's/^ *\(Depends\|Recommends\): \(libclang-rt-[^ ]*-dev\)$/\2/p' | head -n 1 | grep . ||
        { echo "error: no runtime package found for clang ($clang_package)" >&2; return 1; }
}

# Installs the installed clang's runtime package (clang itself must be installed first).
ensure_clang_runtime() {
    local package
    package=$(clang_runtime_package) || return 1
    [ -z "$package" ] || ensure_packages "$package"
}

# configure_and_build BUILD_DIR [cmake options...]; CACHED=1 compiles through ccache, and
# SOURCE_DIR names another project than the checkout's own.
configure_and_build() {
    local dir="$1"
    shift
    local launcher=()
    if [ -n "${CACHED:-}" ] && command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        # Paths inside the checkout count as relative, so that another clone of the same
        # sources finds what this one compiled.
        export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    fi
    cmake -S "${SOURCE_DIR:-.}" -B "$dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
        "${launcher[@]}" "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}
