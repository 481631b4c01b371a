#!/usr/bin/env bash
# Instructions per whole game of two builds, per option mix, counted by callgrind: bench_games runs
# with 2 and with 6 games per mix, each mix counted on its own (from the entry into its run to its
# end), and the difference divided by 4, so that building the table and the first load cancel out.
#
#   bench/callgrind_games.sh BASE_BUILD_DIR NEW_BUILD_DIR
set -euo pipefail
base=${1:?base build folder}
new=${2:?new build folder}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Prints one total per mix, in the order bench_games plays them.
count() {  # build dir, games
    local dir
    dir=$(mktemp -d -p "$out")
    # Counting runs only inside a mix's run, and a dump follows each (cg.1, cg.2, cg.3); the dump
    # option wants the function's exact name.
    local run='(anonymous namespace)::run((anonymous namespace)::Mix const&, int)'
    QT_QPA_PLATFORM=offscreen valgrind -q --tool=callgrind --collect-atstart=no --toggle-collect="$run" \
        --dump-after="$run" --callgrind-out-file="$dir/cg" "$1/bench_games" "$2" >/dev/null
    for i in 1 2 3; do sed -n 's/^totals: *//p' "$dir/cg.$i"; done
}

mixes=("1 deck, animation normal" "1 deck, animation off" "4 decks, animation normal")
declare -A per
for side in base new; do
    dir=$base
    [[ $side == new ]] && dir=$new
    mapfile -t two < <(count "$dir" 2)
    mapfile -t six < <(count "$dir" 6)
    for i in 0 1 2; do per[$side,$i]=$(((six[i] - two[i]) / 4)); done
done
echo "instructions per game (callgrind: 6-game run minus 2-game run, over 4)"
printf '%-28s %14s %14s %8s\n' mix base new ratio
for i in 0 1 2; do
    printf '%-28s %14s %14s %7.2fx\n' "${mixes[i]}" "${per[base,$i]}" "${per[new,$i]}" \
        "$(echo "${per[new,$i]} / ${per[base,$i]}" | bc -l)"
done
