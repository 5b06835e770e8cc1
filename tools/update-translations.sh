#!/bin/sh
# Collects the program's translatable texts into the English translation source
# (app/translations/tavelmorin_en.ts, or the file given); the build turns it into tavelmorin.ENU.
set -eu
ts=${1:-app/translations/tavelmorin_en.ts}
case "$ts" in /*) ;; *) ts="$(pwd)/$ts" ;; esac
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
"$lupdate" -silent -I . -locations none -no-obsolete -source-language ja_JP -target-language en_US \
    engine platform sheets results app -ts "$ts"
