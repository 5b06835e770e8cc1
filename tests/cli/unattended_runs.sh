#!/bin/sh
# Unattended runs of the program: options, list files, batch files, error log
# and result files, each case in a fresh folder with a fresh config folder,
# no display and a time limit.
#   unattended_runs.sh PROGRAM CASE
set -u
limit=60
. "$(dirname "$0")/cli_common.sh"

# The bytes of a file as hex.
hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }

# Writes a text with CR LF line ends.
crlf() { printf '%s\r\n' "$@"; }

# The codes listed in an error log (lines "code,text"), in file order.
logged_codes() { grep -a -o '^[0-9]*,' "$1" | tr -d ',' | tr '\n' ' ' | sed 's/ $//'; }

# A 2D job that fills one panel exactly: two 600 x 400 parts from 1200 x 400.
crlf 'A,600,400,2' >parts2d.csv
crlf 'S,1200,400,1,10' >stocks2d.csv
job2d="/Problem=2D /K=0 /ConvergenceJudgmentTime=0 /PartsPanel=parts2d.csv /StocksPanel=stocks2d.csv"

case "$case_name" in
quiet_run)
    # A run that goes well prints nothing, also without XDG_RUNTIME_DIR.
    config="$work/config.quiet"
    mkdir -p "$config"
    printf '%s\t%s\n' "$(realpath "$program")" JA >"$config/Locales"
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR -u XDG_STATE_HOME HOME="$work" \
        TAVELMORIN_CONFIG_DIR="$config" timeout "$limit" "$program" $job2d /Run /SavePartsData=parts.txt \
        >stdout.txt 2>stderr.txt
    status=$?
    [ "$status" -eq 0 ] || fail "exit status $status: $(cat stderr.txt)"
    [ -s parts.txt ] || fail "no parts file"
    [ ! -s stderr.txt ] || fail "standard error: $(cat stderr.txt)"
    [ ! -s stdout.txt ] || fail "standard output: $(cat stdout.txt)"
    ;;
bad_option_values)
    # Each refused value records its code; the process status is that code.
    while read -r option code; do
        rm -f log.txt
        run $option /Run /ErrorLog=log.txt
        expected=$code
        [ "$code" -gt 255 ] && expected=255   # the status keeps 8 bits; the log has the code
        [ "$status" -eq "$expected" ] || fail "$option: exit status $status, expected $expected"
        [ "$(logged_codes log.txt)" = "$code" ] || fail "$option: logged $(logged_codes log.txt)"
    done <<'EOF'
/Problem=3D 51
/D=3 52
/K=600 53
/R=3 54
/CutTableLength=0 56
/SmallSourcePriorityPoint=100 58
/LengthFormat=ftMeters 59
/Precision=5 60
/ConvergenceJudgmentTime=100000 61
/PartsLayout=Left 231
/PlacementRemnants1D=lrNone 250
/ConfigFile=missing.tvmini 350
EOF
    # Several at once: each listed once, sorted; the status is the last one reported.
    rm -f log.txt
    run /PartsLayout=Left /Problem=3D /D=3 /D=3 /Run /ErrorLog=log.txt
    [ "$status" -eq 231 ] || fail "exit status $status, expected 231"
    [ "$(logged_codes log.txt)" = "51 52 231" ] || fail "logged $(logged_codes log.txt)"
    ;;
missing_lists)
    run /PartsPanel=none1.csv /StocksPanel=none2.csv /FirstUsageStocksPanel=none3.csv /Run /ErrorLog=log.txt
    [ "$status" -eq 131 ] || fail "exit status $status"
    [ "$(logged_codes log.txt)" = "111 121 131" ] || fail "logged $(logged_codes log.txt)"
    grep -aq "^111," log.txt || fail "no 111 line"
    ;;
english_locale)
    # The first start in an English locale chooses English: the error log is written in it, and the
    # choice is kept for the next start, also when the locale changes.
    export LANG=en_US.UTF-8
    unset LC_ALL LC_MESSAGES
    CONFIG="$work/config-en"
    LANGUAGE_CHOICE="" run /D=3 /Run /ErrorLog=log.txt /Encoding=UTF-8
    printf '52,Invalid value: /D=\r\n' >expected.txt
    tail -c "$(wc -c <expected.txt)" log.txt | cmp -s - expected.txt || fail "$(cat log.txt)"
    grep -q "	ENU\$" "$CONFIG/Locales" || fail "stored: $(cat "$CONFIG/Locales")"
    export LANG=ja_JP.UTF-8
    rm -f log.txt
    LANGUAGE_CHOICE="" run /D=3 /Run /ErrorLog=log.txt /Encoding=UTF-8
    tail -c "$(wc -c <expected.txt)" log.txt | cmp -s - expected.txt || fail "second start: $(cat log.txt)"
    ;;
error_log_encodings)
    # The error log in every "/Encoding=" value: its mark, then the line of 52 in that encoding
    # (as iconv writes it; ASCII writes '?' for what it lacks); an unknown one records 201 and
    # writes ANSI.
    while read -r value bom charset; do
        rm -f log.txt
        run /D=3 /Run /ErrorLog=log.txt "/Encoding=$value"
        [ -f log.txt ] || fail "$value: no error log"
        [ "$bom" = - ] && bom=3 # no mark: the date line's first digit comes first
        start=$(hex log.txt | cut -c1-${#bom})
        [ "$start" = "$bom" ] || fail "$value: starts with $start"
        if [ "$charset" = ASCII ]; then
            printf '52,??????: /D=\r\n' >expected.txt
        else
            printf '52,無効な値です: /D=\r\n' | iconv -f UTF-8 -t "$charset" >expected.txt
        fi
        tail -c "$(wc -c <expected.txt)" log.txt | cmp -s - expected.txt || fail "$value: $(hex log.txt)"
    done <<'EOF2'
UTF-8 efbbbf UTF-8
utf8 efbbbf UTF-8
UTF-16 fffe UTF-16LE
Unicode fffe UTF-16LE
UTF-16BE feff UTF-16BE
BigEndianUnicode feff UTF-16BE
Shift-JIS - CP932
ANSI - CP932
ASCII - ASCII
UTF-7 - UTF-7
EOF2
    rm -f log.txt
    run /D=3 /Run /ErrorLog=log.txt /Encoding=UTF-32
    [ "$status" -eq 201 ] || fail "unknown encoding: exit status $status"
    [ "$(logged_codes log.txt)" = "52" ] || fail "201 is recorded after the log's lines: $(logged_codes log.txt)"
    printf '52,無効な値です: /D=\r\n' | iconv -f UTF-8 -t CP932 >expected.txt
    tail -c "$(wc -c <expected.txt)" log.txt | cmp -s - expected.txt || fail "unknown encoding: $(hex log.txt)"
    ;;
error_log_appends)
    crlf 'earlier line' >log.txt
    run /D=3 /Run /ErrorLog=log.txt /Encoding=UTF-8
    head -n 1 log.txt | grep -aq 'earlier line' || fail "earlier lines lost"
    [ "$(grep -ac '' log.txt)" -eq 3 ] || fail "expected 3 lines: $(cat log.txt)"
    tr -d '\r' <log.txt | sed -n 2p | grep -Eq '[0-9]' || fail "no date line"
    ;;
batch_codes)
    # Comments, blank lines and quoted paths; the program's own /ErrorLog= collects every line's codes.
    mkdir "with space"
    crlf 'B,100,100,1' >"with space/parts.csv"
    {
        crlf 'REM a comment' '' '   rem another' \
            'tvm /D=3 /Run' \
            '"tvm" "/PartsPanel=with space/parts.csv" /K=999 /Run' \
            'tvm /PartsPanel=nothing.csv'
    } >jobs.tvmbat
    run jobs.tvmbat /ErrorLog=log.txt /Encoding=UTF-8
    [ "$status" -eq 111 ] || fail "exit status $status"
    [ "$(logged_codes log.txt)" = "52 53 111" ] || fail "logged $(logged_codes log.txt)"
    ;;
exact_fill_2d)
    run $job2d /Run /SavePartsData=parts.txt /SaveStocksData=stocks.txt /SaveRemnantsData=remnants.txt \
        /SaveTextReport=report.csv /ErrorLog=log.txt
    [ "$status" -eq 0 ] || fail "exit status $status"
    [ -e log.txt ] && fail "an error log was written"
    crlf '1,600,400,2,1,A,5,0,1,S,1200,400,2' >expected.txt
    cmp -s parts.txt expected.txt || fail "parts: $(hex parts.txt)"
    crlf '0,1200,400,1,S,10,0' >expected.txt
    cmp -s stocks.txt expected.txt || fail "stocks: $(hex stocks.txt)"
    [ -f remnants.txt ] && [ ! -s remnants.txt ] || fail "remnants: $(hex remnants.txt)"
    crlf 'S,1200,400,1,A,600,400,2,0,1' >expected.txt
    cmp -s report.csv expected.txt || fail "layout lines: $(cat report.csv)"
    [ -z "$(find runtime state -name '*.tvmx')" ] || fail "a recovery copy was left"
    ;;
unplaced_part)
    crlf 'A,600,400,2' 'Big "one",2000,2000,1' >parts.csv
    run /Problem=2D /K=0 /ConvergenceJudgmentTime=0 /PartsPanel=parts.csv /StocksPanel=stocks2d.csv /Run \
        /SavePartsData=parts.txt /ErrorLog=log.txt /Encoding=UTF-8
    [ "$status" -eq 31 ] || fail "exit status $status"
    [ "$(logged_codes log.txt)" = "31" ] || fail "logged $(logged_codes log.txt)"
    tr -d '\r' <log.txt | sed -n 1p | grep -Eq '[0-9]' || fail "no date line"
    grep -aq '^31,配置できなかった部材があります.' log.txt || fail "no text of 31"
    # Rows in the engine's order (largest first); the unplaced part ends in five empty
    # stock fields; the quoted comment has its quotes doubled; UTF-8 with its mark.
    printf '\357\273\277' >expected.txt
    crlf '1,2000,2000,1,1,"Big ""one""",83.3333333333333,1,,,,,' '2,600,400,2,1,A,5,0,1,S,1200,400,2' >>expected.txt
    cmp -s parts.txt expected.txt || fail "parts: $(hex parts.txt)"
    ;;
result_file_failures)
    while read -r option code; do
        rm -f log.txt
        run $job2d /Run "$option=missing/dir/file.txt" /ErrorLog=log.txt
        [ "$status" -eq "$code" ] || fail "$option: exit status $status, expected $code"
        [ "$(logged_codes log.txt)" = "$code" ] || fail "$option: logged $(logged_codes log.txt)"
    done <<'EOF'
/SavePartsData 211
/SaveStocksData 212
/SaveSourceData 212
/SaveRemnantsData 213
/SaveSpaceData 213
/SaveTextReport 214
EOF
    ;;
result_file_encodings)
    # The parts list of a part with a Japanese comment in every "/Encoding=" value: the mark,
    # then the line as iconv encodes it (ASCII writes '?' for what it lacks).
    crlf '棚,600,400,2' >parts.csv
    jobj="/Problem=2D /K=0 /ConvergenceJudgmentTime=0 /PartsPanel=parts.csv /StocksPanel=stocks2d.csv"
    while read -r value bom charset; do
        rm -f parts.txt
        run $jobj /Run /SavePartsData=parts.txt "/Encoding=$value"
        [ -f parts.txt ] || fail "$value: no file"
        [ "$bom" = - ] && bom=
        printf "$bom" >expected.txt
        if [ "$charset" = ASCII ]; then
            crlf '1,600,400,2,1,?,5,0,1,S,1200,400,2' >>expected.txt
        else
            crlf '1,600,400,2,1,棚,5,0,1,S,1200,400,2' | iconv -f UTF-8 -t "$charset" >>expected.txt
        fi
        cmp -s parts.txt expected.txt || fail "$value: $(hex parts.txt)"
    done <<'EOF2'
UTF-8 \357\273\277 UTF-8
UTF-16 \377\376 UTF-16LE
UTF-16BE \376\377 UTF-16BE
ANSI - CP932
ASCII - ASCII
UTF-7 - UTF-7
EOF2
    run $job2d /Run /SavePartsData=parts.txt /Encoding=Klingon /ErrorLog=log.txt
    [ "$status" -eq 201 ] || fail "unknown encoding: exit status $status"
    [ -f parts.txt ] || fail "unknown encoding: no file"
    ;;
failed_project_save)
    # A project that cannot be saved, or a name that is no project, records 100; the lists are still written.
    for name in missing/dir/job.tvmx job.txt; do
        rm -f parts.txt log.txt
        run $job2d /Run "/Save=$name" /SavePartsData=parts.txt /ErrorLog=log.txt
        [ "$status" -eq 100 ] || fail "$name: exit status $status"
        [ -s parts.txt ] || fail "$name: no parts list"
    done
    ;;
saved_project_reopens)
    # A project (".tvmx") or sheet document (".xml") saved after the run opens again with its
    # results: the second run writes the same lists.
    # A solve starts by deleting old recovery copies, so a planted one shows whether a run started.
    mkdir -p state/tavelmorin
    planted=state/tavelmorin/0123456789ABCDEF0123456789ABCDEF.tvmx
    for name in job.tvmx job.xml; do
        rm -f first.txt second.txt
        : >"$planted"
        run $job2d /Run "/Save=$name" /SavePartsData=first.txt
        [ "$status" -eq 0 ] || fail "$name, first run: exit status $status"
        [ -e "$planted" ] && fail "$name, first run: no solve started"
        [ -s "$name" ] || fail "$name not saved"
        : >"$planted"
        run "$name" /Run /SavePartsData=second.txt /ErrorLog=log.txt
        [ "$status" -eq 0 ] || fail "$name, second run: exit status $status"
        [ -e "$planted" ] || fail "$name, second run: solved again"
        cmp -s first.txt second.txt || fail "$name: results differ"
    done
    rm -f "$planted"
    [ -z "$(find runtime state -name '*.tvmx')" ] || fail "a recovery copy was left"
    ;;
older_project_saved_again)
    # An older single-sheet project (".tvmp", format versions 3 and 4) given on the command line is
    # solved and saved as a project and as a sheet document with both its lists.
    byte() { printf "\\$(printf '%03o' "$1")"; }
    le() { n=$1 k=$2; while [ "$k" -gt 0 ]; do byte $((n & 255)); n=$((n >> 8)); k=$((k - 1)); done; }
    column() { le ${#1} 4; le 0 4; printf '%s' "$1"; }
    block() { le "$(wc -c <"$1")" 8; cat "$1"; }
    { column "$(printf 'PartA\r\nPartB')"; column "$(printf '300\r\n100')"; column "$(printf '200\r\n50')"
      column "$(printf '2\r\n3')"; } >parts.block
    { column Board; column 1200; column 400; column 4; } >stocks.block
    printf 'memo' >memo.block
    for version in 3 4; do
        # Header: magic, version, old kerf 3, all parts may rotate, upper left, priority 0, no run
        # time, 2 parts rows, 1 stock row, no decimals, new kerf 3, no longest cut.
        { printf Tavelmorin; le "$version" 4; le 3 1; le 1 1; le 0 1; le 0 1; le 0 4; le 2 4; le 1 4
          le 0 2; le 3 2; le 0 20; block parts.block; block stocks.block; block memo.block; le 0 8
          printf 'TavelmorinColorList2'; } >"old$version.tvmp"
        rm -f "new$version.tvmx" "new$version.xml" "back$version.xml" log.txt
        run "old$version.tvmp" /Run "/Save=new$version.tvmx" /ErrorLog=log.txt /Encoding=UTF-8
        [ "$status" -eq 0 ] || fail "version $version: exit status $status: $(cat log.txt)"
        [ -s "new$version.tvmx" ] || fail "version $version: no project saved"
        run "old$version.tvmp" /Run "/Save=new$version.xml"
        [ "$status" -eq 0 ] || fail "version $version, sheet document: exit status $status"
        run "new$version.tvmx" /Run "/Save=back$version.xml"
        [ "$status" -eq 0 ] || fail "version $version, saved project: exit status $status"
        for xml in "new$version.xml" "back$version.xml"; do
            for board in 'Comment="PartA" Width="300" Height="200" Count="2"' \
                'Comment="PartB" Width="100" Height="50" Count="3"' \
                'Comment="Board" Width="1200" Height="400" Count="4"'; do
                grep -q "<Board $board" "$xml" || fail "$xml lacks $board: $(grep '<Board' "$xml")"
            done
        done
    done
    ;;
settings_are_private)
    # The settings folder is the user's alone (0700) and so are the files in it (0600): a fresh
    # folder under the default place, and one that an earlier start left open to others.
    umask 022
    folder="$work/xdg/Tavelmorin"
    private_run() {
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u TAVELMORIN_CONFIG_DIR \
            XDG_CONFIG_HOME="$work/xdg" XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" \
            timeout "$limit" "$program" $job2d /Run /SavePartsData=parts.txt >out.txt 2>&1
        status=$?
        [ "$status" -eq 0 ] || fail "$1: exit status $status"
        [ "$(stat -c %a "$folder")" = 700 ] || fail "$1: folder mode $(stat -c %a "$folder")"
        files=$(find "$folder" -maxdepth 1 -type f | wc -l)
        [ "$files" -ge 2 ] || fail "$1: only $files files: $(ls -la "$folder")"
        open=$(find "$folder" -maxdepth 1 -type f ! -perm 600)
        [ -z "$open" ] || fail "$1: files open to others: $(ls -la $open)"
    }
    private_run "fresh folder"
    chmod 755 "$folder"
    chmod 644 "$folder"/*
    private_run "folder left open"
    ;;
job_1d)
    crlf 'P,300,3' 'Q,450,2' >parts1d.csv
    crlf 'Bar,1000,10,' >stocks1d.csv
    run /Problem=1D /K=0 /ConvergenceJudgmentTime=0 /PartsPanel=parts1d.csv /StocksPanel=stocks1d.csv /Run \
        /SaveTextReport=report.txt /Encoding=UTF-8 /ErrorLog=log.txt
    [ "$status" -eq 0 ] || fail "exit status $status"
    grep -aq '使用資材計(長さ \* 本数)' report.txt || fail "no used-stock title: $(cat report.txt)"
    grep -aq '使用資材(長さ \* 本数) = (部材長さ \* 部材本数) + ... + 残材' report.txt || fail "no formula title"
    grep -aq '^(1000 \* [0-9]*) = ( ' report.txt || fail "no formula line: $(cat report.txt)"
    ;;
batch_two_solves)
    mkdir "my lists"
    cp parts2d.csv stocks2d.csv "my lists/"
    {
        crlf 'REM two jobs' ''
        crlf "tvm \"/PartsPanel=my lists/parts2d.csv\" \"/StocksPanel=my lists/stocks2d.csv\" /Problem=2D /K=0 /ConvergenceJudgmentTime=0 /Run /SavePartsData=one.txt"
        crlf 'rem the second job keeps the lists of the first'
        crlf 'tvm /Run /SavePartsData=two.txt /D=7'
    } >jobs.tvmbat
    run jobs.tvmbat /ErrorLog=log.txt
    [ "$status" -eq 52 ] || fail "exit status $status"
    [ -s one.txt ] || fail "no first result"
    [ -s two.txt ] || fail "no second result"
    cmp -s one.txt two.txt || fail "the two results differ"
    [ "$(logged_codes log.txt)" = "52" ] || fail "logged $(logged_codes log.txt)"
    [ -z "$(find runtime state -name '*.tvmx')" ] || fail "a recovery copy was left"
    ;;
special_arguments)
    # Folders, pipes and missing batch files are refused with a code and a line that says why;
    # none is read (a pipe would block) and none is ignored.
    mkdir folder.tvmx folder.tvmini folder.csv
    mkfifo pipe.xml
    while read -r code args; do
        rm -f log.txt
        # shellcheck disable=SC2086
        run $args /ErrorLog=log.txt /Encoding=UTF-8
        expected=$code
        [ "$code" -gt 255 ] && expected=255
        [ "$status" -eq "$expected" ] || fail "$args: exit status $status, expected $expected"
        grep -aq "^$code," log.txt || fail "$args: logged $(cat log.txt)"
    done <<'LIST'
100 folder.tvmx /Run
100 pipe.xml /Run
100 missing.tvmbat
350 /ConfigFile=folder.tvmini /Run
350 /ConfigFile=missing.tvmini /Run
111 /PartsPanel=folder.csv /Run
LIST
    run folder.tvmx /Run /ErrorLog=log.txt /Encoding=UTF-8
    grep -aq '^100,.*folder\.tvmx: 通常のファイルではありません\.' log.txt || fail "folder: $(cat log.txt)"
    run /PartsPanel=folder.csv /Run /ErrorLog=log2.txt /Encoding=UTF-8
    grep -aq '^111,通常のファイルではありません\. : /PartsPanel=folder\.csv' log2.txt || fail "list: $(cat log2.txt)"
    run /ConfigFile=missing.tvmini /Run /ErrorLog=log3.txt /Encoding=UTF-8
    grep -aq '^350,missing\.tvmini: ファイルが存在しません\.' log3.txt || fail "config: $(cat log3.txt)"
    ;;
failed_opens_say_why)
    # Under Run a project that does not open names itself and the reason in the error log.
    printf 'not a zip' >bad.tvmx
    printf '<?xml version="1.0"?>\n<Tavelmorin><Option' >bad.xml
    printf '[Option\nA=1\n' >bad.tvmini
    for name in bad.tvmx bad.xml; do
        rm -f log.txt
        run "$name" /Run /ErrorLog=log.txt /Encoding=UTF-8
        [ "$status" -eq 100 ] || fail "$name: exit status $status"
        grep -aq "^100,ファイルオープン時にエラーが発生しました\. .*$name" log.txt || fail "$name: $(cat log.txt)"
    done
    run /ConfigFile=bad.tvmini /Run /ErrorLog=log.txt /Encoding=UTF-8
    grep -aq "^350,.*bad\.tvmini, line 1" log.txt || fail "config: $(cat log.txt)"
    # A project argument that is missing is named with the reason, not taken for a missing parts list.
    rm -f log.txt
    run missing.tvmx /Run /ErrorLog=log.txt /Encoding=UTF-8
    [ "$status" -eq 100 ] || fail "missing.tvmx: exit status $status"
    [ "$(logged_codes log.txt)" = "100" ] || fail "missing.tvmx: logged $(cat log.txt)"
    grep -aq '^100,ファイルオープン時にエラーが発生しました\. missing\.tvmx: ファイルが見つかりません\.' log.txt ||
        fail "missing.tvmx: $(cat log.txt)"
    ;;
refused_setting_named)
    # A setting refused at the solve is named in the error log, not the parts list.
    run $job2d /LeftTrimSize=abc /Run /ErrorLog=log.txt /Encoding=UTF-8
    [ "$status" -eq 112 ] || fail "exit status $status"
    grep -aq '^112,.*トリミング(左).*abc' log.txt || fail "logged $(cat log.txt)"
    grep -aq 'PartsPanel' log.txt && fail "logged $(cat log.txt)"
    ;;
kerf_limit_is_a_length)
    # A kerf accepted at one decimal stays accepted when a list text raises the precision to two.
    crlf 'A,300.25,200,2' >parts.csv
    crlf 'S,1200,400,1' >stocks.csv
    run /Problem=2D /D=1 /K=6 /ConvergenceJudgmentTime=0 /PartsPanel=parts.csv /StocksPanel=stocks.csv /Run \
        /SavePartsData=out.txt /ErrorLog=log.txt
    [ "$status" -eq 0 ] || fail "exit status $status: $(cat log.txt)"
    [ -s out.txt ] || fail "no parts file"
    run /Problem=2D /D=1 /K=500.1 /PartsPanel=parts.csv /StocksPanel=stocks.csv /Run /ErrorLog=log2.txt
    [ "$(logged_codes log2.txt)" = "53" ] || fail "a kerf over 500: logged $(logged_codes log2.txt)"
    ;;
oversized_lists)
    # Lists beyond the rows of a sheet or with a line longer than any cell needs are refused, naming
    # the option and the file, before they are built.
    awk 'BEGIN { for (i = 0; i <= 1000000; i++) printf "A,1,1,1\r\n" }' >rows.csv
    awk 'BEGIN { printf "A"; for (i = 0; i < 70000; i++) printf "x"; printf ",300,200,1\r\n" }' >line.csv
    crlf 'S,1200,400,1' >stocks.csv
    for list in rows.csv line.csv; do
        rm -f log.txt
        run /Problem=2D "/PartsPanel=$list" /StocksPanel=stocks.csv /Run /ErrorLog=log.txt /Encoding=UTF-8
        [ "$status" -eq 100 ] || fail "$list: exit status $status"
        grep -aq "^100,.*/PartsPanel=$list" log.txt || fail "$list: logged $(cat log.txt)"
    done
    ;;
control_characters_in_cells)
    # A control character in a comment cell becomes a space, alike in the saved project and in the
    # text report: "A<NUL>B" and "C<BEL>D" are "A B" and "C D" in both.
    printf 'A\000B,600,400,1\r\nC\007D,600,400,1\r\n' >parts.csv
    run /Problem=2D /K=0 /ConvergenceJudgmentTime=0 /PartsPanel=parts.csv /StocksPanel=stocks2d.csv /Run \
        /Save=out.xml /SaveTextReport=report.txt /Encoding=UTF-8 /ErrorLog=log.txt
    [ "$status" -eq 0 ] || fail "exit status $status: $(cat log.txt)"
    for text in 'A B' 'C D'; do
        grep -aq "=\"$text\"" out.xml || fail "saved project: $(grep -a Board out.xml)"
        grep -aq "$text" report.txt || fail "report: $(cat report.txt)"
    done
    for file in out.xml report.txt; do
        LC_ALL=C tr -d '\r\n\t' <"$file" | LC_ALL=C grep -aq '[[:cntrl:]]' && fail "a control character in $file"
    done
    ;;
report_records_keep_to_their_line)
    # A comment with a line break stays in its record of the text report: no line of the report
    # starts with the comment's second line.
    crlf 'E,600,400,2' >parts.csv
    run /Problem=2D /K=0 /ConvergenceJudgmentTime=0 /PartsPanel=parts.csv /StocksPanel=stocks2d.csv /Run \
        /Save=job.xml
    [ "$status" -eq 0 ] || fail "exit status $status"
    sed 's/="E"/="E\&#13;\&#10;F"/' job.xml >lines.xml
    grep -aq 'E&#13;&#10;F' lines.xml || fail "no comment to change: $(cat job.xml)"
    run lines.xml /Run /SaveTextReport=report.txt /Encoding=UTF-8 /ErrorLog=log.txt
    [ "$status" -eq 0 ] || fail "exit status $status: $(cat log.txt)"
    grep -aq 'E\\r\\nF' report.txt || fail "report: $(cat report.txt)"
    grep -aq '^F' report.txt && fail "a record broken in two: $(cat report.txt)"
    ;;
oversized_text_files)
    # A batch file or an earlier error log larger than the largest list is refused before it is read:
    # the batch with 100 naming it and why, the log with 221, left as it was. (Sparse files: no disk.)
    truncate -s 200M jobs.tvmbat
    run jobs.tvmbat /ErrorLog=log.txt /Encoding=UTF-8
    [ "$status" -eq 100 ] || fail "batch: exit status $status"
    grep -aq '^100,.*jobs\.tvmbat: ファイルが大きすぎます\.' log.txt || fail "batch: logged $(cat log.txt)"
    truncate -s 200M big-log.txt
    run /D=3 /Run /ErrorLog=big-log.txt /Encoding=UTF-8
    [ "$status" -eq 221 ] || fail "log: exit status $status"
    [ "$(wc -c <big-log.txt)" -eq 209715200 ] || fail "log: the earlier log changed"
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
