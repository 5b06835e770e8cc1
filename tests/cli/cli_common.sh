# Shared setup of the black-box runs, sourced with the program, the case
# name and $limit set: a fresh work folder (the current folder), fail and run.
program="$1"
case_name="$2"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir -p runtime state
chmod 700 runtime state

fail() {
    echo "FAIL ($case_name): $*" >&2
    [ -f "$work/out.txt" ] && cat "$work/out.txt" >&2
    exit 1
}

# Runs the program with no display and the time limit; sets $status. Every
# run gets a config folder of its own unless CONFIG names one.
run() {
    config="${CONFIG:-$work/config.$$.$(date +%s%N)}"
    mkdir -p "$config"
    # The texts checked here are the built-in Japanese ones, whatever the locale, unless
    # LANGUAGE_CHOICE names another stored choice ("" leaves the first start to choose).
    choice="${LANGUAGE_CHOICE-JA}"
    if [ -n "$choice" ] && [ ! -f "$config/Locales" ]; then
        printf '%s\t%s\n' "$(realpath "$program")" "$choice" >"$config/Locales"
    fi
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        TAVELMORIN_CONFIG_DIR="$config" XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" \
        timeout "$limit" "$program" "$@" >"$work/out.txt" 2>&1
    status=$?
    [ "$status" -eq 124 ] && fail "did not end within $limit s: $*"
}
