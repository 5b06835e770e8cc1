#!/bin/sh
# Runs the program without a display and checks how it ends.
#   headless_runs.sh PROGRAM CASE
set -u
limit=10
. "$(dirname "$0")/cli_common.sh"

case "$case_name" in
run_without_work)
    # Nothing solved is no success: the missing parts list's code.
    run /Run /ErrorLog=log.txt
    [ "$status" -eq 111 ] || fail "exit status $status"
    grep -aq '^111,' log.txt || fail "logged: $(cat log.txt)"
    ;;
empty_batch)
    printf 'REM nothing to do\r\n\r\n   \r\nrem also nothing\r\n' >jobs.tvmbat
    run jobs.tvmbat /ErrorLog=log.txt
    [ "$status" -eq 0 ] || fail "exit status $status"
    [ -e log.txt ] && fail "an error log was written"
    ;;
unreadable_batch)
    # A batch that cannot be decoded records 100; the error log lists it.
    printf 'tvm /Run\r\n\201 bad\r\n' >jobs.tvmbat
    run jobs.tvmbat /ErrorLog=log.txt /Encoding=UTF-8
    [ "$status" -eq 100 ] || fail "exit status $status"
    [ -f log.txt ] || fail "no error log"
    grep -q '^100,' log.txt || fail "code 100 not in the log"
    ;;
ends_without_window)
    # An unattended run makes no widget, printing included: its application object is a
    # QGuiApplication and no widget is left at the end of the event loop; and it returns from main,
    # since the report is written by the handlers of a normal exit.
    printf 'A,600,400,2\r\n' >parts.csv
    printf 'S,1200,400,1,10\r\n' >stocks.csv
    job="/Problem=2D /K=0 /ConvergenceJudgmentTime=0 /PartsPanel=parts.csv /StocksPanel=stocks.csv /Run"
    printf 'tvm %s /SavePartsData=batch.csv\r\nREM the end\r\n' "$job" >jobs.tvmbat
    export TAVELMORIN_END_REPORT="$work/end.txt"
    # No system printer takes part: the default printer is the built-in one.
    export CUPS_SERVER=127.0.0.1:1
    while read -r name expected args; do
        rm -f end.txt
        run $args
        [ "$status" -eq "$expected" ] || fail "$name: exit status $status, expected $expected"
        [ -f end.txt ] || fail "$name: the run did not end by returning from main"
        [ "$(cat end.txt)" = "QGuiApplication widgets=0" ] || fail "$name: $(cat end.txt)"
    done <<EOF
run 0 $job /SavePartsData=run.csv
print 0 $job /Print /PrinterName=pdf /PrintPort=out.pdf
batch 0 jobs.tvmbat
nothing_to_solve 111 /Run /ErrorLog=log.txt /StocksPanel=stocks.csv
EOF
    [ -s run.csv ] && [ -s batch.csv ] && [ -s out.pdf ] || fail "the result files or the print are missing"
    grep -aq '^111,' log.txt || fail "nothing_to_solve: logged $(cat log.txt)"
    unset TAVELMORIN_END_REPORT
    ;;
interactive_without_display)
    # An interactive start with nowhere to show the window ends at once with a message.
    run
    [ "$status" -eq 1 ] || fail "exit status $status"
    grep -q 'no display' "$work/out.txt" || fail "no message about the display"
    ;;
register_file_type)
    # The same desktop entry, MIME types and icons as the install, written for the user: a visible
    # entry with its icon and category, whose command is this program.
    export XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/system"
    run /RegisterFileType
    [ "$status" -eq 0 ] || fail "exit status $status"
    entry=data/applications/org.tavelmorin.Tavelmorin.desktop
    [ -f "$entry" ] || fail "no desktop entry"
    grep -q '^MimeType=application/x-tavelmorin-project;application/x-tavelmorin-legacy-project;application/x-tavelmorin-batch;$' \
        "$entry" || fail "no MIME types in the entry: $(cat "$entry")"
    grep -q '^NoDisplay=true' "$entry" && fail "the entry is hidden"
    grep -q '^Icon=org.tavelmorin.Tavelmorin$' "$entry" || fail "no icon in the entry"
    grep -q '^Categories=Office;' "$entry" || fail "no category in the entry"
    grep -qF "Exec=\"$(readlink -f "$program")\" %f" "$entry" || fail "the entry runs $(grep '^Exec=' "$entry")"
    if command -v desktop-file-validate >/dev/null 2>&1; then
        desktop-file-validate "$entry" >validate.txt 2>&1 || fail "desktop entry: $(cat validate.txt)"
    fi
    mime=data/mime/packages/org.tavelmorin.Tavelmorin.xml
    for glob in tvmx tvmp tvmbat; do
        grep -q "pattern=\"\*\.$glob\"" "$mime" || fail "no MIME glob for .$glob"
    done
    grep -q '<sub-class-of type="application/zip"/>' "$mime" || fail "the project is no ZIP file"
    for icon in apps/org.tavelmorin.Tavelmorin mimetypes/application-x-tavelmorin-project; do
        [ -s "data/icons/hicolor/48x48/$icon.png" ] || fail "no icon $icon"
    done
    # Registered once, the extension is not written again.
    rm "$entry"
    run /RegisterFileType
    [ "$status" -eq 0 ] || fail "second run: exit status $status"
    [ -e "$entry" ] && fail "written again"
    ;;
*)
    fail "unknown case"
    ;;
esac
cat "$work/out.txt"
exit 0
