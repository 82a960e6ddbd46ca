#!/usr/bin/env bash
# The command line, with no display at all: --help and --version answer and exit 0, a
# mistake is refused with exit code 2 before any window is tried, Qt's own options still
# reach Qt, and a start that finds no display ends with one line on what to do about it
# and exit code 1.
set -euo pipefail
app="$1"
version="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
# No display of any kind: a program that tried to open a window would abort.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=C.UTF-8 LC_ALL= LANGUAGE= "$@"; }
out=$(mktemp) err=$(mktemp) runtime=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$runtime"' EXIT

for option in --help -h; do
    run "$app" "$option" >"$out" 2>"$err" || fail "$option exits $?"
    grep -q -- "--version" "$out" || fail "$option does not list --version"
    grep -q -- "-platform" "$out" || fail "$option does not say that Qt's options exist"
    [ ! -s "$err" ] || fail "$option wrote to stderr: $(cat "$err")"
done
for option in --version -v; do
    run "$app" "$option" >"$out" 2>"$err" || fail "$option exits $?"
    [ "$(cat "$out")" = "marquee $version" ] || fail "$option prints: $(cat "$out")"
done

for mistake in --bogus -x stray; do
    code=0
    run "$app" "$mistake" >"$out" 2>"$err" || code=$?
    [ "$code" -eq 2 ] || fail "$mistake exits $code, not 2"
    [ ! -s "$out" ] || fail "$mistake wrote to stdout"
    [ "$(wc -l <"$err")" -eq 2 ] || fail "$mistake: not two lines on stderr: $(cat "$err")"
    [ "$(tail -n 1 "$err")" = "Try 'marquee --help'." ] || fail "$mistake: $(cat "$err")"
done
grep -q "^marquee: Unexpected argument 'stray'.$" "$err" || fail "stray argument: $(cat "$err")"

# In the user's language, Qt's own texts and ours.
run env LANG=de_DE.UTF-8 "$app" --help >"$out"
grep -q "^Aufruf:" "$out" || fail "Qt's part of --help is not German: $(cat "$out")"
grep -q "Lauftext" "$out" || fail "our part of --help is not German: $(cat "$out")"
while IFS='|' read -r lang ours try; do
    run env LANG="$lang" "$app" --help >"$out"
    grep -qF "$ours" "$out" || fail "our part of --help is not in $lang: $(cat "$out")"
    run env LANG="$lang" "$app" stray >"$out" 2>"$err" || true
    [ "$(tail -n 1 "$err")" = "$try" ] || fail "$lang: $(cat "$err")"
done <<'EOF'
de_DE.UTF-8|wie ein Lauftext|Mehr dazu mit „marquee --help“.
he_IL.UTF-8|כמו שלט רץ|נסו 'marquee --help'.
ar_EG.UTF-8|كشريط متحرك|جرّب 'marquee --help'.
EOF

# No display to open, however Qt is told to look for one: as X11's, as Wayland's (a
# session's own folder, with no compositor's socket in it), or both, as in a GNOME session
# reached over ssh. One line, in the user's language, naming the ways to give one.
without_display() {
    code=0
    run env XDG_RUNTIME_DIR="$runtime" "$@" "$app" >"$out" 2>"$err" || code=$?
    [ "$code" -eq 1 ] || fail "without a display ($*) the program exits $code, not 1: $(cat "$err")"
    [ ! -s "$out" ] || fail "without a display ($*) it wrote to stdout"
    [ "$(wc -l <"$err")" -eq 1 ] || fail "without a display ($*), not one line: $(cat "$err")"
    local name
    for name in "marquee: " DISPLAY WAYLAND_DISPLAY -platform; do
        grep -qF -- "$name" "$err" || fail "without a display ($*) it does not name $name: $(cat "$err")"
    done
}
chmod 700 "$runtime"
without_display
english=$(cat "$err")
without_display QT_QPA_PLATFORM=xcb
without_display QT_QPA_PLATFORM=wayland
without_display XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
for lang in de_DE he_IL ar_EG; do
    without_display LANG="$lang.UTF-8"
    [ "$(cat "$err")" != "$english" ] || fail "without a display the $lang line is English"
done

# Qt's options are Qt's: with -platform the window opens where told, and keeps running.
code=0
run timeout 3 "$app" -platform offscreen -style Fusion >/dev/null 2>&1 || code=$?
[ "$code" -eq 124 ] || fail "with Qt's options the program ended with $code"
echo "PASS"
