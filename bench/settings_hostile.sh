#!/usr/bin/env bash
# The real program against what a hostile user or a broken tool leaves beside its settings file, one
# row per case: whatever is at the lock's place (qelvo.ini.lock) when the start dialog's OK saves the
# name, a copy stopped while it holds the lock at the options dialog's OK, a 16 MiB settings file at
# that OK, an export's temporary left by a kill, and the memory the options dialog keeps per opening.
# Run it on two builds for before and after figures.
#
#   bench/settings_hostile.sh [PROGRAM] [CASE...]   PROGRAM defaults to build/qelvo; cases: fifo
#       dev-zero-link 2gb-file folder dangling-link other-users-file empty-file stopped-copy
#       16mib-file export-temporary options-memory (all when none is named)
# Needs Xvfb, xdotool and python3; the other user's file needs root (the program then runs as nobody).
# Every case gets a fresh home and configuration folder; QELVO_BENCH_DISPLAY names the X display to use.
set -u
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/qelvo}")
shift || true
cases=("$@")
((${#cases[@]})) || cases=(fifo dev-zero-link 2gb-file folder dangling-link other-users-file empty-file
                           stopped-copy 16mib-file export-temporary options-memory)
work=$(mktemp -d)
chmod 755 "$work"  # the other user's case runs the program as nobody
trap 'kill -9 ${pid:-} ${other:-} ${holder:-} 2>/dev/null; kill "${xvfb:-}" 2>/dev/null; rm -rf "$work"' EXIT
display=${QELVO_BENCH_DISPLAY:-:$((90 + RANDOM % 100))}
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

now() { date +%s%N; }
ms() { echo $((($(now) - $1) / 1000000)); }
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
until_windows() {  # test count seconds: waits until the count of visible windows passes the test
    local t0 lim=$(($3 * 1000)); t0=$(now)
    while (($(ms "$t0") < lim)); do
        [ "$(windows)" "$1" "$2" ] && return 0
        sleep 0.02
    done
    return 1
}
first() { xdotool search --onlyvisible --pid "$pid" | head -1; }
last() { xdotool search --onlyvisible --pid "$pid" | tail -1; }
kb() { awk -v f="$1:" '$1 == f {print $2}' "/proc/$pid/status" 2>/dev/null; }

launch() {  # [as nobody]
    local run=("$program")
    [[ ${1:-} ]] && { chown -R 65534:65534 "$home"; run=(setpriv --reuid=65534 --regid=65534 --clear-groups "$program"); }
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home "${run[@]}" \
        >"$home/log" 2>&1 &
    pid=$!
    until_windows -ge 2 60  # the table and the start dialog
    sleep 0.5
}
# The start dialog's OK with a name: the time until the name is on disk, and what shows then.
start_ok() {
    xdotool windowfocus --sync "$(last)" type tester 2>/dev/null
    local t0 saved=never; t0=$(now)
    xdotool key Return
    while (($(ms "$t0") < 20000)); do
        grep -q tester "$ini" 2>/dev/null && { saved="$(ms "$t0") ms"; break; }
        sleep 0.01
    done
    sleep 2
    local shown=$(($(windows) - 1))
    echo "name saved after $saved; windows over the table: $shown (a frozen dialog or a message box); peak $(($(kb VmHWM) / 1024)) MB"
}
# The options dialog's OK, message boxes answered at once: the time until the dialog is gone.
options_ok() {
    xdotool windowfocus --sync "$(first)" key F7
    until_windows -ge 2 20
    sleep 0.5
    xdotool windowfocus --sync "$(last)"
    local t0 boxes=0; t0=$(now)
    xdotool key Return
    while (($(ms "$t0") < 120000)) && (($(windows) > 1)); do
        if (($(windows) >= 3)); then
            xdotool windowfocus --sync "$(last)" key Return
            boxes=$((boxes + 1))
            sleep 0.2
        fi
        sleep 0.02
    done
    echo "options OK took $(ms "$t0") ms, $boxes message box(es) on the way"
}

for c in "${cases[@]}"; do
    home=$work/$c
    mkdir -p "$home/config/qelvo" "$home/data"
    ini=$home/config/qelvo/qelvo.ini
    lock=$ini.lock
    printf '%-17s ' "$c"
    case $c in
    fifo) mkfifo "$lock"; launch; start_ok ;;
    dev-zero-link) ln -s /dev/zero "$lock"; launch; start_ok ;;
    2gb-file) truncate -s 2G "$lock"; launch; start_ok ;;
    folder) mkdir "$lock"; launch; start_ok ;;
    dangling-link) ln -s "$home/nowhere" "$lock"; launch; start_ok ;;
    other-users-file)
        if [[ $(id -u) != 0 ]]; then echo "needs root"; continue; fi
        launch nobody
        : >"$lock"; chown 0:0 "$lock"; chmod 600 "$lock"
        start_ok ;;
    empty-file) launch; : >"$lock"; start_ok ;;  # as a kill leaves it, the holder gone
    stopped-copy)
        launch; start_ok >/dev/null
        # A second copy of the program, stopped; the lock file names it as an older version's lock file
        # names its holder, and the kernel's lock is held by a stopped process too.
        HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data "$program" >/dev/null 2>&1 &
        other=$!
        sleep 3
        kill -STOP "$other"
        printf '%s\n%s\n%s\n' "$other" "$(basename "$program")" "$(hostname)" >"$lock"
        python3 -c 'import fcntl, os, signal, sys
f = open(sys.argv[1]); fcntl.flock(f, fcntl.LOCK_EX); os.kill(os.getpid(), signal.SIGSTOP)' "$lock" &
        holder=$!
        sleep 0.5
        options_ok
        kill -9 "$other" "$holder" 2>/dev/null; wait "$other" "$holder" 2>/dev/null ;;
    16mib-file)
        python3 - "$ini" <<'PY'
import sys
cap, out, n, i = 16 * 1024 * 1024 - 4096, [b"[Option]\n"], 9, 0
while n < cap:
    line = b"k%x=\n" % i; out.append(line); n += len(line); i += 1
open(sys.argv[1], "wb").write(b"".join(out))
PY
        launch; start_ok >/dev/null; sleep 1; options_ok ;;
    export-temporary)
        # Left by an export killed half-way, a minute ago, where the export writes (beside the program
        # when that folder is writable).
        dir=$(dirname "$program")
        [[ -w $dir ]] || dir=$home/data/qelvo
        mkdir -p "$dir"
        tmp=$dir/settings.qlv.tmp-99999999-bench
        echo half >"$tmp"; touch -d '1 minute ago' "$tmp"
        launch
        [[ -e $tmp ]] && echo "the temporary is still there" || echo "the temporary was removed"
        rm -f "$tmp" ;;
    options-memory)
        launch; start_ok >/dev/null; sleep 2
        cycle() {
            xdotool windowfocus --sync "$(first)" key F7; until_windows -ge 2 10
            xdotool windowfocus --sync "$(last)" key Escape; until_windows -lt 2 10
        }
        for _ in $(seq 20); do cycle; done
        before=$(kb VmRSS)
        for _ in $(seq 300); do cycle; done
        echo "RSS $before kB, after 300 openings $(kb VmRSS) kB: $((($(kb VmRSS) - before) * 1024 / 300)) B an opening" ;;
    *) echo "no such case" ;;
    esac
    kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
done
exit 0
