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
interactive_without_display)
    # An interactive start with nowhere to show the window ends at once with a message.
    run
    [ "$status" -eq 1 ] || fail "exit status $status"
    grep -q 'no display' "$work/out.txt" || fail "no message about the display"
    ;;
register_file_type)
    export XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/system"
    run /RegisterFileType
    [ "$status" -eq 0 ] || fail "exit status $status"
    [ -f data/applications/lumentascade.desktop ] || fail "no desktop entry"
    grep -q '^MimeType=application/x-lumentascade;$' data/applications/lumentascade.desktop || fail "no MIME type in the entry"
    grep -q 'pattern="\*.tvmx"' data/mime/packages/lumentascade.xml || fail "no MIME glob"
    ;;
*)
    fail "unknown case"
    ;;
esac
cat "$work/out.txt"
exit 0
