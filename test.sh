#!/bin/sh
# Installs what is needed, builds and runs every test.
#   TAVELMORIN_SANITIZE=address,undefined ./test.sh   (or thread) builds into its own folder.
#   BUILD_TYPE=Debug ./test.sh                          builds a debug build.
set -eu
cd "$(dirname "$0")"
./tools/install-deps.sh
./tools/check-tree.sh

build_type="${BUILD_TYPE:-Release}"
sanitize="${TAVELMORIN_SANITIZE:-}"
if [ -n "$sanitize" ]; then
    build_dir="build-$(echo "$sanitize" | tr ',' '-')"
    [ -z "${BUILD_TYPE:-}" ] && build_type=RelWithDebInfo
else
    build_dir="build"
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DTAVELMORIN_SANITIZE="$sanitize"
cmake --build "$build_dir" --parallel
source_dir="$(pwd)"
cd "$build_dir"
case "$sanitize" in
*address*)
    # Leak detection is on: a leak fails the test that made it.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
    export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$source_dir/tools/lsan.supp:print_suppressions=0}"
    ;;
esac
if [ "$sanitize" = "thread" ]; then
    export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1 suppressions=$source_dir/tools/tsan.supp}"
fi
ctest --output-on-failure --timeout 600 --parallel "$(nproc)"
