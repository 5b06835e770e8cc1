#!/bin/sh
# Installs what is needed, builds and solves the sample job in examples/ unattended.
set -eu
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# Only the program and its language file: the tests and benchmark drivers are built by ./test.sh.
cmake --build build --parallel --target tavelmorin tavelmorin_translations

out="$PWD/build/example-results"
rm -rf "$out"
mkdir -p "$out"
status=0
build/tavelmorin /Problem=2D /K=3 /ConvergenceJudgmentTime=2 /Material=Cabinet \
    /PartsPanel=examples/cabinet-parts.csv /StocksPanel=examples/cabinet-stock.csv /Run \
    "/Save=$out/cabinet.tvmx" "/SavePartsData=$out/parts.csv" "/SaveStocksData=$out/stocks.csv" \
    "/SaveRemnantsData=$out/remnants.csv" "/SaveTextReport=$out/report.txt" \
    /Encoding=UTF-8 "/ErrorLog=$out/errors.txt" "$@" || status=$?

echo "run.sh: exit code $status; result files in $out:"
ls -1 "$out"
exit "$status"
