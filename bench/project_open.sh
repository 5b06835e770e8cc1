#!/bin/sh
# Opens a project of many sheets (9998 sheets and the header: the container's entry limit) with "Run"
# and prints the time against the 10 s target.
#   bench/project_open.sh build/tavelmorin [SHEETS]
set -eu
program=$(realpath "$1")
sheets="${2:-9998}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p config runtime state
chmod 700 runtime state
export TAVELMORIN_CONFIG_DIR="$work/config" XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state"
printf 'A,300,200,2\r\nB,400,300,1\r\n' >parts.csv
printf 'S,1000,800,5\r\n' >stocks.csv
env -u DISPLAY -u WAYLAND_DISPLAY "$program" /Problem=2D /K=0 /ConvergenceJudgmentTime=0 \
    /PartsPanel=parts.csv /StocksPanel=stocks.csv /Run /Save=one.tvmx
python3 - "$sheets" <<'PY'
import sys, zipfile
n = int(sys.argv[1])
with zipfile.ZipFile("one.tvmx") as z:
    header, sheet = z.read("FileHeader.ini"), z.read("Sheet1.xml")
with zipfile.ZipFile("many.tvmx", "w", zipfile.ZIP_DEFLATED) as out:
    out.writestr("FileHeader.ini", header)
    for i in range(n):
        out.writestr(f"Sheet{i + 1}.xml", sheet)
PY
start=$(date +%s.%N)
env -u DISPLAY -u WAYLAND_DISPLAY "$program" many.tvmx /Run /ErrorLog=log.txt
end=$(date +%s.%N)
echo "$sheets sheets" | awk -v s="$start" -v e="$end" '{ t = e - s; printf "%s: %.2f s, %.2f of the 10 s target\n", $0, t, t / 10 }'
[ ! -s log.txt ] || { cat log.txt; exit 1; }
