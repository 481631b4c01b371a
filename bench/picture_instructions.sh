#!/usr/bin/env bash
# The picture helper's work for a stored background, this build's helper against another build's
# (BASELINE_HELPER, the qelvo-picture before a change), side by side: the 1920x1080 photo and a
# camera's 6000x4000, each as JPEG and PNG (made by bench_pictures --photos), decoded for the table
# stretched at device pixel ratios 1, 1.5 and 2 and for a card back. For each: the instructions of
# the whole helper process counted by callgrind (one run each, as they do not vary), then the median
# wall time of RUNS runs of each helper, the two interleaved, and the ratios.
#
#   bench/picture_instructions.sh BASELINE_HELPER [BUILD_DIR [RUNS]]
# Needs valgrind. The helper runs on its own (no QELVO_PICTURE_PARENT), the file as its standard
# input and the use as its arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
baseline=${1:?the baseline qelvo-picture}
dir=${2:-build}
runs=${3:-21}
helper=$dir/qelvo-picture
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$dir/bench_pictures" --photos "$out"

# The helper's arguments: the largest picture, the size shown, proportion kept, clipped.
uses=("table at 1:65535 65535 673 566 0 0" "table at 1.5:65535 65535 1010 849 0 0"
      "table at 2:65535 65535 1346 1132 0 0" "card back at 1:65535 65535 71 96 0 0")

instructions() {  # helper, file, arguments...
    local program=$1 file=$2
    shift 2
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$program" "$@" \
        <"$file" 2>&1 >/dev/null | sed -n 's/.*Collected : *//p'
}

# Until the helper has ended: a reader that takes the answer's first byte and goes, since the helper
# waits for its reader to go once it has answered.
milliseconds() {  # helper, file, arguments...
    local program=$1 file=$2 start
    shift 2
    start=$EPOCHREALTIME
    # The helper may end on the pipe its reader closed (SIGPIPE): that is the end awaited, not a fault.
    QT_QPA_PLATFORM=offscreen "$program" "$@" <"$file" 2>/dev/null | head -c 1 >/dev/null || true
    echo "$EPOCHREALTIME - $start" | bc -l | awk '{printf "%.3f\n", $1 * 1000}'
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

printf '%-11s %-13s %14s %14s %7s   %9s %9s %7s\n' file use "base instr" "new instr" ratio "base ms" "new ms" ratio
for photo in photo.jpg photo.png camera.jpg camera.png; do
    for entry in "${uses[@]}"; do
        name=${entry%%:*}
        read -r -a arguments <<<"${entry#*:}"
        base=$(instructions "$baseline" "$out/$photo" "${arguments[@]}")
        new=$(instructions "$helper" "$out/$photo" "${arguments[@]}")
        : >"$out/base.ms"
        : >"$out/new.ms"
        for ((i = 0; i < runs; i++)); do
            milliseconds "$baseline" "$out/$photo" "${arguments[@]}" >>"$out/base.ms"
            milliseconds "$helper" "$out/$photo" "${arguments[@]}" >>"$out/new.ms"
        done
        baseMs=$(median <"$out/base.ms")
        newMs=$(median <"$out/new.ms")
        printf '%-11s %-13s %14d %14d %7.3f   %9.2f %9.2f %7.3f\n' "$photo" "$name" "$base" "$new" \
            "$(echo "$new / $base" | bc -l)" "$baseMs" "$newMs" "$(echo "$newMs / $baseMs" | bc -l)"
    done
done
