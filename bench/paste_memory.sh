#!/usr/bin/env bash
# What long pastes cost in memory: the text field's whole text replaced by a paste, PASTES
# times with 32767 characters (the most it takes), then PASTES times with 1 MiB (which it
# cuts to that), then by a short text typed in; the program's resident memory at each
# point. Each paste waits until the strip shows it. The programs run in turn, ROUNDS
# times; prints a Markdown row of medians for each. Run inside xvfb-run.
# usage: paste_memory.sh PASTES ROUNDS NAME PROGRAM [NAME PROGRAM...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
pastes="$1" rounds="$2"
shift 2
. "$here/../tests/e2e/lib.sh" "$2"

clips=$(mktemp -d)
samples="$clips/samples"
trap 'rm -rf "$clips"; cleanup' EXIT
# Each paste replaces the text with another: two of each size, of letters the other size
# has not.
for clip in a:32767 b:32767 c:1048576 d:1048576; do
    head -c "${clip#*:}" /dev/zero | tr '\0' "${clip%:*}" > "$clips/$clip"
done

paste_over() {
    local first="$1" second="$2" i before
    for ((i = 0; i < pastes; i++)); do
        xclip -selection clipboard -i < "$clips/$([ $((i % 2)) -eq 0 ] && echo "$first" || echo "$second")"
        before=$(strip_image)
        xdotool key ctrl+a ctrl+v
        wait_strip_changes "$before" 10 || fail "paste $i of $first did not show"
    done
}

measure() {
    local name="$1" row
    start_app
    focus_app
    click_text_field
    row="$(resident_kib)"
    paste_over a:32767 b:32767
    row="$row $(resident_kib)"
    paste_over c:1048576 d:1048576
    row="$row $(resident_kib)"
    local before
    before=$(strip_image)
    xdotool key ctrl+a
    xdotool type --delay 0 short
    wait_strip_changes "$before" 10 || fail "the short text did not show"
    row="$row $(resident_kib)"
    close_app
    echo "$name $row" >> "$samples"
}

for ((round = 0; round < rounds; round++)); do
    for ((i = 1; i <= $#; i += 2)); do
        name="${!i}" next=$((i + 1))
        APP="${!next}"
        measure "$(printf '%s' "$name" | tr ' ' '_')"
    done
done

python3 - "$samples" "$pastes" <<'EOF'
import statistics
import sys

rows = {}
for line in open(sys.argv[1]):
    name, *kib = line.split()
    rows.setdefault(name, []).append([int(k) for k in kib])
for name, samples in rows.items():
    medians = [statistics.median(column) / 1024 for column in zip(*samples)]
    cells = [f"{m:.1f} MiB" for m in medians]
    print(f"| {name.replace('_', ' ')} | " + " | ".join(cells)
          + f" | {medians[2] - medians[0]:+.1f} MiB |")
EOF
