#!/usr/bin/env bash
# Start-up until a stored background is shown, this build's program against another build's
# (BASELINE_PROGRAM, the program before a change), side by side: a 1920x1080 photo as JPEG and as PNG
# (made by bench_pictures --photos), each stored as the table's background in a fresh home; bench_view
# --background runs the two programs interleaved, RUNS runs each, and prints the medians and their
# ratio.
#
#   bench/stored_background.sh BASELINE_PROGRAM [BUILD_DIR [RUNS]]
# Needs Xvfb and xdotool (`./dev bench` installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
baseline=${1:?the baseline program}
dir=${2:-build}
runs=${3:-31}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$dir/bench_pictures" --photos "$out"
for photo in photo.jpg photo.png; do
    "$dir/bench_view" --background "$out/$photo" "$runs" "$baseline"
done
