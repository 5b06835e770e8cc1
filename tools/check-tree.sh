#!/bin/sh
# Checks what the compiler does not: one source format, that no layer includes a layer above it,
# and that no model library includes widgets.
set -eu
cd "$(dirname "$0")/.."

if command -v git >/dev/null 2>&1 && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files '*.cpp' '*.h')
else
    files=$(find engine platform sheets results app tests bench -name '*.cpp' -o -name '*.h')
fi

status=0
if ! echo "$files" | xargs clang-format --dry-run --Werror 2>/tmp/check-tree-format.$$; then
    head -n 40 /tmp/check-tree-format.$$ >&2
    echo "check-tree: the files above are not formatted; run: git ls-files '*.cpp' '*.h' | xargs clang-format -i" >&2
    status=1
fi
rm -f /tmp/check-tree-format.$$

# layer: the folders it must not include from
forbidden() {
    case "$1" in
        engine) echo "platform sheets results app" ;;
        platform) echo "sheets results app" ;;
        sheets) echo "results app" ;;
        results) echo "app" ;;
    esac
}
for layer in engine platform sheets results; do
    for above in $(forbidden "$layer"); do
        hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$above/" "$layer" || true)
        if [ -n "$hits" ]; then
            echo "$hits" >&2
            echo "check-tree: $layer/ includes from $above/" >&2
            status=1
        fi
    done
done
# The model libraries (a layer's files outside widgets/) build without Qt Widgets.
for layer in platform sheets results app; do
    hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*(\"[a-z]+/widgets/|<QtWidgets/|<QtPrintSupport/)" \
        --exclude-dir=widgets "$layer" || true)
    if [ -n "$hits" ]; then
        echo "$hits" >&2
        echo "check-tree: $layer/ outside widgets/ includes widgets" >&2
        status=1
    fi
done
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' engine || true)
if [ -n "$hits" ]; then
    echo "$hits" >&2
    echo "check-tree: engine/ includes Qt" >&2
    status=1
fi
# Names: parameters are camelCase, interfaces start with I (tools/fix-names.py renames parameters).
if ! echo "$files" | xargs python3 tools/check-names.py >&2; then
    echo "check-tree: the names above break the naming rule of docs/GLOSSARY.md" >&2
    status=1
fi
exit $status
