#!/bin/sh
# Installs what is needed, builds and runs the program's main job.
set -eu
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel
if [ -x build/bench/tavelmorin-bench ]; then
    exec build/bench/tavelmorin-bench 2d ../shared/bench/2d/Class_01.2bp --n 20 --rotate "$@"
fi
echo "run.sh: the program cannot solve a job yet." >&2
exit 1
