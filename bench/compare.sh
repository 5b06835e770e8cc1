#!/usr/bin/env bash
# Runs two builds of the benchmark driver on one set and prints the ratios
# new / old of the summary figures: time, peak memory, panels or bars, trials,
# and for the 1D search the memory held per waiting candidate.
#
#   bench/compare.sh [--runs R] OLD_DRIVER NEW_DRIVER -- ARGS...
#
# ARGS are the driver's own (e.g. 2d FILE.2bp... --n 100 --rotate --threads 8).
# The two drivers run in turns R times (default 1); the figures of each are the
# medians over its runs. Peak memory is the whole process's maximum resident
# set (/usr/bin/time). Each run's layouts are written with --json and, unless
# ARGS already ask for --json, compared without their times: "layouts
# identical" or the files that differ.
set -euo pipefail

runs=1
if [[ ${1:-} == --runs ]]; then
    runs=$2
    shift 2
fi
if [[ $# -lt 4 || $3 != -- ]]; then
    echo "usage: $0 [--runs R] OLD_DRIVER NEW_DRIVER -- ARGS..." >&2
    exit 2
fi
old=$1
new=$2
shift 3
[[ -x $old && -x $new ]] || { echo "$0: both drivers must be executable" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "$0: /usr/bin/time is needed" >&2; exit 2; }

own_json=1
for a in "$@"; do [[ $a == --json ]] && own_json=0; done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run TAG INDEX DRIVER: output in $work/TAG.INDEX.{out,time}, layouts in $work/TAG.json
run() {
    local tag=$1 index=$2 driver=$3
    shift 3
    local extra=()
    if [[ $own_json == 1 ]]; then
        rm -rf "$work/$tag.json"
        extra=(--json "$work/$tag.json")
    fi
    /usr/bin/time -f '%M %e' -o "$work/$tag.$index.time" "$driver" "$@" "${extra[@]}" >"$work/$tag.$index.out"
}

for ((i = 0; i < runs; i++)); do
    run old "$i" "$old" "$@"
    run new "$i" "$new" "$@"
done

# field TAG NAME: the median over the runs of the summary's NAME=value
field() {
    local tag=$1 name=$2
    for f in "$work/$tag".*.out; do
        grep '^summary:' "$f" | tr ' ' '\n' | sed -n "s/^$name=//p"
    done | sort -g | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'
}
# peak TAG: the median peak resident set in MiB; wall TAG: the median seconds
peak() { cat "$work/$1".*.time | awk '{print $1 / 1024}' | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
wall() { cat "$work/$1".*.time | awk '{print $2}' | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
# sum of trials= over the instance lines of the first run
trials() { sed -n 's/.* trials=\([0-9]*\).*/\1/p' "$work/$1.0.out" | awk '{s += $1} END {print s + 0}'; }

line() {
    local name=$1 a=$2 b=$3
    [[ -z $a || -z $b ]] && return
    awk -v n="$name" -v a="$a" -v b="$b" \
        'BEGIN {r = (a + 0 == 0) ? "-" : sprintf("%.3f", b / a); printf "%-12s %14s %14s %8s\n", n, a, b, r}'
}

kind=panels
grep -q '^summary:.* bars=' "$work/old.0.out" && kind=bars
printf '%-12s %14s %14s %8s\n' figure old new new/old
line median_ms "$(field old median_ms)" "$(field new median_ms)"
line p90_ms "$(field old p90_ms)" "$(field new p90_ms)"
line wall_s "$(wall old)" "$(wall new)"
line peak_mib "$(peak old)" "$(peak new)"
line "$kind" "$(field old $kind)" "$(field new $kind)"
if grep -q ' trials=' "$work/old.0.out"; then
    ot=$(trials old)
    nt=$(trials new)
    line trials "$ot" "$nt"
    line trials_per_s "$(awk -v t="$ot" -v s="$(wall old)" 'BEGIN {printf "%.1f", t / s}')" \
        "$(awk -v t="$nt" -v s="$(wall new)" 'BEGIN {printf "%.1f", t / s}')"
fi
if grep -q '^summary:.* bytes_per_waiting=' "$work/old.0.out"; then
    line waiting_peak "$(field old waiting_peak)" "$(field new waiting_peak)"
    line bytes_per_waiting "$(field old bytes_per_waiting)" "$(field new bytes_per_waiting)"
fi
echo "runs=$runs load=$(cut -d' ' -f1-3 /proc/loadavg)"

if [[ $own_json == 1 ]]; then
    differ=0
    for f in "$work/old.json"/*.json; do
        g="$work/new.json/$(basename "$f")"
        if [[ ! -f $g ]] || ! diff -q <(grep -v '^ *"ms":' "$f") <(grep -v '^ *"ms":' "$g") >/dev/null; then
            echo "layouts differ: $(basename "$f")"
            differ=1
        fi
    done
    [[ $differ == 0 ]] && echo "layouts identical (times left out)"
fi
exit 0
