#!/bin/sh
# The English translation source holds every translatable text of the sources, each translated:
# collecting the texts again changes nothing and leaves no entry unfinished.
set -eu
source_dir=$1
export LUPDATE=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
committed="$source_dir/app/translations/tavelmorin_en.ts"
cp "$committed" "$work/collected.ts"
sh "$source_dir/tools/update-translations.sh" "$work/collected.ts"
status=0
if grep -q 'type="unfinished"' "$work/collected.ts"; then
    echo "Texts without an English translation:"
    grep -B1 'type="unfinished"' "$work/collected.ts" | grep '<source>' || true
    status=1
fi
if ! cmp -s "$committed" "$work/collected.ts"; then
    echo "app/translations/tavelmorin_en.ts is not up to date: run tools/update-translations.sh"
    diff "$committed" "$work/collected.ts" | head -40 || true
    status=1
fi
exit $status
