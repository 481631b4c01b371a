#!/usr/bin/env bash
# The real program on hostile settings files: for each shape of a 16 MiB settings file, the time from
# the start to the start dialog on screen, the peak memory (VmHWM) there, and again after the dialog's
# OK has saved the player's name and dealt. Then two processes saving 300 keys each at once
# (bench_settings) and how many keys the file kept.
#
#   bench/settings_files.sh [PROGRAM] [BUILD]   PROGRAM defaults to build/Qelvo, BUILD to build
# Needs Xvfb and xdotool. Every run gets a fresh home and configuration folder.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/Qelvo}")
build=${2:-build}
work=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display

MiB=$((16 * 1024 * 1024))
# Writes a file of one shape, just under the store's 16 MiB read cap.
make_file() {  # shape, path
    python3 - "$1" "$2" "$MiB" <<'PY'
import sys
shape, path, cap = sys.argv[1], sys.argv[2], int(sys.argv[3]) - 4096  # room for the saves
def fill(head, line):
    out, i = [head], len(head)
    n = 0
    while True:
        piece = line(n)
        if i + len(piece) > cap: break
        out.append(piece); i += len(piece); n += 1
    return b"".join(out)
if shape == "line-breaks": data = b"\n" * cap
elif shape == "a=-lines": data = fill(b"[option]\n", lambda n: b"a=\n")
elif shape == "one-huge-line": data = b"x" * cap
elif shape == "distinct-keys": data = fill(b"[option]\n", lambda n: b"k%x=\n" % n)
elif shape == "small": data = b"[option]\n"
open(path, "wb").write(data)
PY
}

kb() { awk -v f="$1:" '$1 == f {print $2}' "/proc/$2/status" 2>/dev/null || echo 0; }

printf '%-15s %12s %14s %16s %14s\n' shape "dialog (ms)" "peak there (MB)" "peak after OK (MB)" "file after (B)"
# "small": the floor, a settings file of one line.
for shape in small line-breaks a=-lines one-huge-line distinct-keys; do
    home=$work/$shape
    mkdir -p "$home/config/qelvo"
    make_file "$shape" "$home/config/qelvo/qelvo.ini"
    start=$(date +%s%N)
    HOME=$home XDG_CONFIG_HOME=$home/config "$program" >/dev/null 2>&1 &
    pid=$!
    ms=timeout
    # The start dialog is the program's second visible window.
    for _ in $(seq 1 3000); do
        if [[ $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l) -ge 2 ]]; then
            ms=$((($(date +%s%N) - start) / 1000000))
            break
        fi
        sleep 0.01
    done
    sleep 0.5
    at_dialog=$(($(kb VmHWM "$pid") / 1024))
    # A name typed and OK: the name and the options are saved, and the deal begins.
    dialog=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -1)
    xdotool windowfocus --sync "$dialog" type bench 2>/dev/null || true
    xdotool key Return 2>/dev/null || true
    sleep 3
    after=$(($(kb VmHWM "$pid") / 1024))
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    printf '%-15s %12s %14s %16s %14s\n' "$shape" "$ms" "$at_dialog" "$after" \
        "$(stat -c %s "$home/config/qelvo/qelvo.ini")"
done

if [[ -x $build/bench_settings ]]; then
    "$build/bench_settings"
fi
