#!/bin/sh
# A run killed while it solves leaves its recovery copy holding its lists; it
# outlives a restart of the machine (the runtime folder emptied), the next
# interactive start (under a private X server) offers it, and the accepted copy
# comes back as an untitled, edited project and is deleted.
#   recovery_runs.sh PROGRAM CASE
set -u
limit=150
. "$(dirname "$0")/cli_common.sh"

for tool in Xvfb xdotool unzip; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

crlf() { printf '%s\r\n' "$@"; }

# Polls a condition for up to $1 tenths of a second.
wait_for() {
    tries=$1
    shift
    while [ "$tries" -gt 0 ]; do
        "$@" && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}
copies() { find state/tavelmorin -maxdepth 1 -name '*.tvmx' 2>/dev/null; }
has_copy() { [ -n "$(copies)" ]; }

case "$case_name" in
killed_run_comes_back)
    # A 2D job with enough different parts that its search outlasts the test.
    : >parts.csv
    i=1
    while [ $i -le 200 ]; do
        crlf "Part$i,$((97 + (i * 37) % 700)),$((61 + (i * 53) % 500)),$((1 + i % 4))" >>parts.csv
        i=$((i + 1))
    done
    crlf 'Panel,2440,1220,50,10' >stocks.csv
    config="$work/config"
    mkdir -p "$config"
    # The window title checked below is the built-in Japanese one, whatever the locale.
    printf '%s\t%s\n' "$(realpath "$program")" JA >"$config/Locales"
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        TAVELMORIN_CONFIG_DIR="$config" XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" \
        "$program" /Problem=2D /ConvergenceJudgmentTime=3000 /PartsPanel=parts.csv /StocksPanel=stocks.csv \
        /Run >run.txt 2>&1 &
    solver=$!
    wait_for 300 has_copy || { kill -9 $solver 2>/dev/null; cat run.txt >&2; ls -la runtime state state/* >&2; fail "no recovery copy while the run solves"; }
    kill -0 $solver 2>/dev/null || fail "the run ended before it could be killed"
    kill -9 $solver
    wait $solver 2>/dev/null
    copy=$(copies)
    [ -s "$copy" ] || fail "the killed run left no recovery copy"
    unzip -p "$copy" '*.xml' >sheet.xml 2>/dev/null || fail "the recovery copy is no container"
    grep -q 'Part200' sheet.xml || fail "the recovery copy lacks the parts list"
    grep -q 'Panel' sheet.xml || fail "the recovery copy lacks the stock list"
    # A restart of the machine empties the runtime folder.
    rm -rf runtime
    mkdir -m 700 runtime

    # The next interactive start, on a private X server.
    disp=$((200 + $$ % 700))
    Xvfb ":$disp" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
    xserver=$!
    trap 'kill $xserver 2>/dev/null; kill -9 ${app:-0} 2>/dev/null; rm -rf "$work"' EXIT
    export DISPLAY=":$disp"
    wait_for 100 xdotool getmouselocation >/dev/null 2>&1 || fail "no X server"
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        TAVELMORIN_CONFIG_DIR="$config" XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" \
        timeout "$limit" "$program" >app.txt 2>&1 &
    app=$!
    # The main window and the question box.
    two_windows() { [ "$(xdotool search --onlyvisible --class tavelmorin 2>/dev/null | wc -l)" -ge 2 ]; }
    wait_for 600 two_windows || fail "no recovery question appeared"
    answer_question() {
        box=$(xdotool search --onlyvisible --class tavelmorin | tail -1)
        xdotool windowfocus --sync "$box"
        sleep 0.3
        xdotool key Return
    }
    answer_question
    # The untitled main window; its title shows the edited mark. The titles are
    # matched here, not by xdotool's pattern, which fails on these characters
    # when the locale in force is not installed.
    titles() { for w in $(xdotool search --onlyvisible --class tavelmorin 2>/dev/null); do xdotool getwindowname "$w" 2>/dev/null; done; }
    edited() { titles | grep -q '無題.*更新'; }
    wait_for 100 edited || { two_windows && answer_question; wait_for 200 edited; } ||
        fail "the project did not come back edited: $(titles | tr '\n' '|')"
    [ -z "$(copies)" ] || fail "the offered copy was not deleted"
    kill $app 2>/dev/null
    wait $app 2>/dev/null
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
