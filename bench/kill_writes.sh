#!/bin/sh
# Kills unattended runs with SIGKILL at random moments while they save the project, write the
# settings and append to the error log, and checks after each kill that every file is the old or the
# new one, never a broken one.   bench/kill_writes.sh build/tavelmorin [TRIALS]   (default 300)
set -eu
program=$(realpath "$1")
trials="${2:-300}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p config runtime state
chmod 700 runtime state
export TAVELMORIN_CONFIG_DIR="$work/config" XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state"
unset DISPLAY WAYLAND_DISPLAY
printf 'A,300,200,2\r\nB,400,300,1\r\n' >parts.csv
printf 'S,1000,800,5\r\n' >stocks.csv
# /D=3 is refused (52), so that every run appends a block to the error log.
job="/Problem=2D /K=0 /ConvergenceJudgmentTime=0 /PartsPanel=parts.csv /StocksPanel=stocks.csv /D=3 /Run"
"$program" $job /Save=job.tvmx /ErrorLog=log.txt || true
start=$(date +%s%N)
"$program" $job /Save=job.tvmx /ErrorLog=log.txt || true
run_ns=$(($(date +%s%N) - start))
broken=0
kills=0
i=0
while [ "$i" -lt "$trials" ]; do
    i=$((i + 1))
    "$program" $job /Save=job.tvmx /ErrorLog=log.txt >/dev/null 2>&1 &
    pid=$!
    # A moment within the run's length.
    delay=$(awk -v n="$run_ns" -v s="$i" 'BEGIN { srand(s); printf "%.4f", rand() * n / 1e9 }')
    sleep "$delay"
    kill -KILL "$pid" 2>/dev/null && kills=$((kills + 1))
    wait "$pid" 2>/dev/null || true
    if ! unzip -tqq job.tvmx >/dev/null 2>&1; then
        echo "trial $i: the project is broken" >&2
        broken=$((broken + 1))
    fi
    if [ "$(head -n 1 config/settings.store | tr -d '\n')" != "TavelmorinSettings 1" ] ||
        [ "$(tail -n 1 config/settings.store)" != "END" ] || [ -e config/settings.store.damaged ]; then
        echo "trial $i: the settings store is broken" >&2
        broken=$((broken + 1))
    fi
    # Every block of the log is whole: a date line and the code line, each ended by CR LF.
    if [ "$(tail -c 2 log.txt | od -An -tx1 | tr -d ' ')" != "0d0a" ] ||
        [ $(($(grep -c '' log.txt) % 2)) -ne 0 ] || [ "$(grep -ac '^52,' log.txt)" -ne $(($(grep -c '' log.txt) / 2)) ]; then
        echo "trial $i: the error log is broken" >&2
        broken=$((broken + 1))
    fi
done
echo "kill_writes: $trials trials, $kills killed runs, $broken broken files"
[ "$broken" -eq 0 ]
