#!/usr/bin/env bash
# Whole games per second of two builds side by side, per option mix: both builds' bench_games run in
# turn, several times, pinned to one core; the medians are printed with their ratio. The machine may be
# busy with other work, so the runs interleave and only medians count.
#
#   bench/compare_games.sh BASE_BUILD_DIR NEW_BUILD_DIR [GAMES] [RUNS]
#     GAMES per mix and run (default 300), RUNS per build (default 7); QELVO_BENCH_CPU picks the core
#     (default: the last one).
set -euo pipefail
base=${1:?base build folder}
new=${2:?new build folder}
games=${3:-300}
runs=${4:-7}
cpu=${QELVO_BENCH_CPU:-$(($(nproc) - 1))}
for b in "$base" "$new"; do [[ -x $b/bench_games ]] || { echo "no $b/bench_games" >&2; exit 1; }; done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ((r = 1; r <= runs; ++r)); do
    for side in base new; do
        dir=$base
        [[ $side == new ]] && dir=$new
        # Lines like "1 deck, animation normal    412 games/s ...": keep the mix and the figure.
        QT_QPA_PLATFORM=offscreen taskset -c "$cpu" "$dir/bench_games" "$games" |
            sed -n 's/^\(.*[^ ]\)  *\([0-9][0-9]*\) games\/s.*/\1|\2/p' >>"$out/$side"
    done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "games per second, median of $runs runs of $games games, core $cpu"
printf '%-28s %10s %10s %8s\n' mix base new ratio
cut -d'|' -f1 "$out/base" | awk '!seen[$0]++' | while IFS= read -r mix; do
    b=$(grep -F "$mix|" "$out/base" | cut -d'|' -f2 | median)
    n=$(grep -F "$mix|" "$out/new" | cut -d'|' -f2 | median)
    printf '%-28s %10s %10s %7.2fx\n' "$mix" "$b" "$n" "$(echo "$n / $b" | bc -l)"
done
