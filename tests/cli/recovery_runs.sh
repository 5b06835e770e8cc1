#!/bin/sh
# A run killed while it solves leaves its recovery copy; the next interactive
# start (under a private X server) offers it, and the accepted copy comes back
# as an untitled, edited project with its lists.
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
copies() { find runtime/tavelmorin -maxdepth 1 -name '*.tvmx' 2>/dev/null; }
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
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        TAVELMORIN_CONFIG_DIR="$config" XDG_RUNTIME_DIR="$work/runtime" \
        "$program" /Problem=2D /ConvergenceJudgmentTime=3000 /PartsPanel=parts.csv /StocksPanel=stocks.csv \
        /Run >run.txt 2>&1 &
    solver=$!
    wait_for 300 has_copy || { kill -9 $solver 2>/dev/null; cat run.txt >&2; ls -la runtime runtime/* >&2; fail "no recovery copy while the run solves"; }
    kill -0 $solver 2>/dev/null || fail "the run ended before it could be killed"
    kill -9 $solver
    wait $solver 2>/dev/null
    copy=$(copies)
    [ -s "$copy" ] || fail "the killed run left no recovery copy"

    # The next interactive start, on a private X server.
    disp=$((200 + $$ % 700))
    Xvfb ":$disp" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
    xserver=$!
    trap 'kill $xserver 2>/dev/null; kill -9 ${app:-0} 2>/dev/null; rm -rf "$work"' EXIT
    export DISPLAY=":$disp"
    wait_for 100 xdotool getmouselocation >/dev/null 2>&1 || fail "no X server"
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        TAVELMORIN_CONFIG_DIR="$config" XDG_RUNTIME_DIR="$work/runtime" \
        timeout "$limit" "$program" >app.txt 2>&1 &
    app=$!
    # The main window and the question box.
    two_windows() { [ "$(xdotool search --onlyvisible --class tavelmorin 2>/dev/null | wc -l)" -ge 2 ]; }
    wait_for 600 two_windows || fail "no recovery question appeared"
    box=$(xdotool search --onlyvisible --class tavelmorin | tail -1)
    xdotool windowfocus --sync "$box"
    sleep 0.3
    xdotool key Return
    # The untitled main window; its title shows the edited mark.
    main_window() { xdotool search --onlyvisible --name "無題" 2>/dev/null | head -1; }
    edited() { xdotool getwindowname "$(main_window)" 2>/dev/null | grep -q '更新'; }
    wait_for 300 edited || fail "the project did not come back edited: $(xdotool getwindowname "$(main_window)")"
    mainwin=$(main_window)
    [ -z "$(copies)" ] || fail "the offered copy was not deleted"

    # Saved under a new name it holds the lists of the killed run.
    xdotool windowfocus --sync "$mainwin"
    xdotool key ctrl+s
    dialog_open() { two_windows; }
    wait_for 300 dialog_open || fail "no save dialog"
    sleep 0.5
    xdotool type --delay 20 "$work/back.tvmx"
    xdotool key Return
    saved() { [ -s "$work/back.tvmx" ]; }
    wait_for 300 saved || fail "the project was not saved"
    unzip -p back.tvmx '*.xml' >sheet.xml 2>/dev/null || fail "the saved project is no container"
    grep -q 'Part200' sheet.xml || fail "the parts list did not come back"
    grep -q 'Panel' sheet.xml || fail "the stock list did not come back"
    # Ctrl+Q ends the program; nothing is left to save.
    one_window() { [ "$(xdotool search --onlyvisible --class tavelmorin 2>/dev/null | wc -l)" -eq 1 ]; }
    wait_for 300 one_window || fail "the save dialog stayed open"
    xdotool windowfocus --sync "$mainwin"
    sleep 0.3
    xdotool key ctrl+q
    gone() { ! kill -0 $app 2>/dev/null; }
    wait_for 300 gone || fail "the program did not end on Ctrl+Q"
    wait $app
    status=$?
    [ "$status" -eq 0 ] || fail "the interactive run ended with $status"
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
