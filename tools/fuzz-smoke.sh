#!/bin/sh
# Builds the fuzz harnesses with clang, libFuzzer, ASan and UBSan, and runs each for a few seconds
# on a copy of its seeds.   tools/fuzz-smoke.sh [SECONDS]   (default 5)
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
seconds="${1:-5}"
build_dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVELMORIN_FUZZ=ON -DTAVELMORIN_SANITIZE=address,undefined >/dev/null
cmake --build "$build_dir" --parallel --target tavelmorin_fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
status=0
for seeds in tests/fuzz/corpus/*/; do
    name=$(basename "$seeds")
    mkdir -p "$work/$name"
    cp "$seeds"* "$work/$name/"
    echo "fuzz-smoke: $name"
    if ! (cd "$work" && TAVELMORIN_CONFIG_DIR="$work/config-$name" \
        "$root/$build_dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
        -print_final_stats=0 "$work/$name" >"$work/$name.log" 2>&1); then
        tail -n 40 "$work/$name.log" >&2
        echo "fuzz-smoke: $name failed" >&2
        status=1
    fi
done
exit $status
