#!/usr/bin/env bash
# The first frame, against bare_window (a bare Qt window of the same size drawing Chinese text, built
# beside the program):
#   - the ratio of start-up to first paint, medians of RUNS interleaved runs (bench_view, each run a
#     fresh process of each);
#   - with --instructions, the instructions each thread ran from the start to the end of the first
#     paint, counted by callgrind (the program reads the fonts on a second thread).
#
#   bench/first_paint.sh [--instructions] [BUILD_DIR [RUNS [BASELINE_PROGRAM]]]
# Needs Xvfb and xdotool, and valgrind for --instructions.
set -euo pipefail
cd "$(dirname "$0")/.."
instructions=0
if [[ ${1:-} == --instructions ]]; then instructions=1; shift; fi
dir=${1:-build}
"$dir/bench_view" "${2:-21}" "${3:-}" 0
((instructions)) || exit 0

out=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$out"' EXIT
for _ in $(seq 50); do [[ -s $out/display ]] && break; sleep 0.1; done
display=:$(head -1 "$out/display")

count() {  # name, program, the function whose end is the first paint
    local home
    home=$(mktemp -d -p "$out")
    DISPLAY=$display HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home QT_QPA_PLATFORM=xcb \
        valgrind -q --tool=callgrind --separate-threads=yes --dump-after="$3" \
        --callgrind-out-file="$out/$1.%p" "$2" >/dev/null 2>&1 &
    local pid=$! f
    # The first dump (".1") is the first paint; its threads are "-01", "-02"...
    for _ in $(seq 600); do
        compgen -G "$out/$1.*.1-01" >/dev/null && sleep 1 && break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    local first
    first=$(compgen -G "$out/$1.*.1-01" | head -1) || return 0
    local base=${first%.1-01}  # the process that painted (not a child it forked)
    for f in "$base".1-0*; do
        printf '%-8s thread %s: %s instructions to the first paint\n' "$1" "${f##*-}" \
            "$(sed -n 's/^summary: //p' "$f")"
    done
    # The other threads (the program's font thread, which ends before the first paint, and Qt's
    # small helper threads) are counted to their end.
    for f in "$base"-0[2-9]; do
        [[ -e $f && ! -e $base.1-${f##*-} ]] || continue
        printf '%-8s thread %s, to its end: %s instructions\n' "$1" "${f##*-}" "$(sed -n 's/^summary: //p' "$f")"
    done
}
count bare "$dir/bare_window" '*TextWindow::paintEvent*'
count program "$dir/qelvo" 'qelvo::FormView::paintEvent*'
