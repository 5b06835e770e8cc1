#!/bin/sh
# The typical workshop job: the cabinet example of run.sh solved unattended with a convergence time of 0,
# R times (default 15) with the settings folder an earlier run left, as on a machine in use, and R times
# with a fresh one. Prints the medians of the whole run (start to exit of the process) and of the first
# complete layout (the solve's own time as the saved project records it), against the targets of 40 ms
# and 10 ms, and the peak resident set of the runs with the kept settings. With a driver, also the
# single solve of jobs/cabinet-2d.json.
#   bench/workshop_run.sh [--runs R] [--threads T] build/tavelmorin [build/bench/tavelmorin-bench]
# Run from anywhere; the example's lists are taken from the checkout. T (default 8) bounds the solve's
# threads (/ThreadCount=, the driver's --threads).
set -eu
runs=15
threads=8
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --threads) threads="$2"; shift 2 ;;
    *) break ;;
    esac
done
[ $# -ge 1 ] || { echo "usage: $0 [--runs R] [--threads T] PROGRAM [DRIVER]" >&2; exit 2; }
program=$(realpath "$1")
driver=""
[ $# -ge 2 ] && driver=$(realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$program" "$driver" "$root" "$work" "$runs" "$threads" <<'PY'
import os, re, shutil, statistics, subprocess, sys, time, zipfile

program, driver, root, work, runs, threads = sys.argv[1:7]
runs = int(runs)

env = dict(os.environ)
for name in ("DISPLAY", "WAYLAND_DISPLAY"):
    env.pop(name, None)

def run_once(i, config):
    folder = os.path.join(work, f"run{i}")
    os.makedirs(config, exist_ok=True)
    env["TAVELMORIN_CONFIG_DIR"] = config
    out = os.path.join(folder, "out")
    os.makedirs(out)
    args = [program, "/Problem=2D", "/K=3", "/ConvergenceJudgmentTime=0", "/Material=Cabinet",
            "/PartsPanel=examples/cabinet-parts.csv", "/StocksPanel=examples/cabinet-stock.csv", "/Run",
            f"/Save={out}/cabinet.tvmx", f"/SavePartsData={out}/parts.csv",
            f"/SaveStocksData={out}/stocks.csv", f"/SaveRemnantsData={out}/remnants.csv",
            f"/SaveTextReport={out}/report.txt", "/Encoding=UTF-8", f"/ErrorLog={out}/errors.txt",
            f"/ThreadCount={threads}"]
    start = time.perf_counter()
    child = subprocess.Popen(args, cwd=root, env=env)
    _, status, usage = os.wait4(child.pid, 0)
    whole = (time.perf_counter() - start) * 1000.0
    child.returncode = code = os.waitstatus_to_exitcode(status)
    peaks.append(usage.ru_maxrss / 1024.0)  # KiB on Linux
    if code != 0:
        sys.exit(f"run {i}: exit code {code}")
    with zipfile.ZipFile(os.path.join(out, "cabinet.tvmx")) as z:
        xml = z.read("Cabinet.xml").decode("utf-8", "replace")
    m = re.search(r'ExecutionTime="(\d+)"', xml)
    if not m:
        sys.exit(f"run {i}: no solve time in the saved project")
    shutil.rmtree(folder)
    return whole, float(m.group(1))

def line(name, values, target):
    med = statistics.median(values)
    print(f"{name} median_ms={med:.1f} min_ms={min(values):.1f} max_ms={max(values):.1f} runs={len(values)} "
          f"target_ms={target} ratio={med / target:.2f}")

kept = os.path.join(work, "config")
peaks = []
run_once(0, kept)  # leaves the settings and warms the file cache; not counted
peaks.clear()
results = [run_once(i + 1, kept) for i in range(runs)]
kept_peaks = list(peaks)
fresh = [run_once(i + 1, os.path.join(work, f"config{i + 1}")) for i in range(runs)]
line("whole_run", [w for w, _ in results], 40)
line("first_layout", [f for _, f in results], 10)
line("whole_run fresh_settings", [w for w, _ in fresh], 40)
print(f"peak_rss median_mib={statistics.median(kept_peaks):.1f} min_mib={min(kept_peaks):.1f} "
      f"max_mib={max(kept_peaks):.1f} runs={len(kept_peaks)}")

if driver:
    job = os.path.join(root, "bench", "jobs", "cabinet-2d.json")
    times = []
    for _ in range(runs):
        text = subprocess.run([driver, "2d", job, "--threads", threads], check=True, capture_output=True,
                              text=True).stdout
        times.append(float(re.search(r" ms=(\d+(?:\.\d+)?)", text).group(1)))
    line("cabinet-2d.json first_layout", times, 10)
PY
