#!/bin/sh
# Unattended printing: "/Run /Print" to the built-in PDF printer, the print options and their
# codes, and the stored settings left alone; each case in a fresh folder with a time limit.
#   print_runs.sh PROGRAM CASE
set -u
limit=120
examples=$(cd "$(dirname "$0")/../../examples" && pwd)
. "$(dirname "$0")/cli_common.sh"

crlf() { printf '%s\r\n' "$@"; }
logged_codes() { grep -a -o '^[0-9]*,' "$1" | tr -d ',' | tr '\n' ' ' | sed 's/ $//'; }
# No system printer takes part: the default printer is the built-in one.
export CUPS_SERVER=127.0.0.1:1

command -v pdfinfo >/dev/null && command -v pdftotext >/dev/null || fail "poppler-utils are missing"
pages() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p'; }
paper() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p' | awk '{printf "%d %d", $1 + 0.5, $2 + 0.5}'; }

crlf '天板,600,400,2' '棚板,300,200,3' >parts2d.csv
crlf '合板,1200,800,2,10' >stocks2d.csv
job2d="/Problem=2D /K=0 /ConvergenceJudgmentTime=0 /PartsPanel=parts2d.csv /StocksPanel=stocks2d.csv"
crlf 'P,300,3' 'Q,450,2' >parts1d.csv
crlf 'Bar,1000,10,' >stocks1d.csv
job1d="/Problem=1D /K=0 /ConvergenceJudgmentTime=0 /PartsPanel=parts1d.csv /StocksPanel=stocks1d.csv"

case "$case_name" in
print_2d)
    run $job2d /Run /Print /PrinterName=pdf /PrintPort=out.pdf /PrinterOrientation=poLandscape \
        /PrinterPaperSize=A3 /PrintColumns=2 /PrintTopMargin=25 /PrintLeftMargin=80 \
        "/PrintHeaderLeft=Job &sn1 page &p of &P" /ErrorLog=log.txt
    [ "$status" -eq 0 ] || fail "exit status $status: $(cat log.txt 2>/dev/null)"
    [ ! -e log.txt ] || fail "codes recorded: $(cat log.txt)"
    [ "$(pages out.pdf)" = 1 ] || fail "pages: $(pages out.pdf)"
    [ "$(paper out.pdf)" = "1191 842" ] || fail "not A3 landscape: $(paper out.pdf)"
    pdftotext -layout out.pdf text.txt
    grep -q 'Job Sheet' text.txt || fail "no header: $(cat text.txt)"
    grep -q '^ *1/1 *$' text.txt || fail "no footer page number"
    grep -q '資材リスト' text.txt || fail "no stock list heading"
    grep -q '天板' text.txt || fail "no part comment"
    [ -z "$(find . -name '*.part')" ] || fail "a temporary file was left"
    # The left margin, checked against the A3 landscape paper (an A4 portrait page takes no more
    # than 70 mm): the header starts 80 mm in (226.8 pt); poppler gives its box.
    x=$(pdftotext -bbox out.pdf - | grep -m1 '>Job<' | sed 's/.*xMin="\([0-9.]*\)".*/\1/')
    awk -v x="$x" 'BEGIN { exit !(x > 225 && x < 229) }' || fail "header at x=$x pt, expected 226.8"
    ;;
print_1d)
    run $job1d /Run /Print /PrinterName=PDF /PrintPort=bars.pdf /PrinterPaperSize=a5 /PrintUnit=inch \
        /PrintBottomMargin=1 "/PrintHeaderLeft=&f" /ErrorLog=log.txt
    [ "$status" -eq 0 ] || fail "exit status $status: $(cat log.txt 2>/dev/null)"
    [ "$(paper bars.pdf)" = "420 595" ] || fail "not A5 portrait: $(paper bars.pdf)"
    n=$(pages bars.pdf)
    [ "$n" -ge 1 ] || fail "no page"
    pdftotext -layout bars.pdf text.txt
    grep -q "^ *1/$n *\$" text.txt || fail "no footer 1/$n: $(cat text.txt)"
    grep -q '部材リスト' text.txt || fail "no parts list heading"
    ;;
print_bad_values)
    # Each bad value records its code, the page is printed all the same and the run ends by itself.
    while read -r option code; do
        rm -f log.txt out.pdf
        run $job2d /Run /Print /PrintPort=out.pdf $option /ErrorLog=log.txt
        expected=$code
        [ "$code" -gt 255 ] && expected=255
        [ "$status" -eq "$expected" ] || fail "$option: exit status $status, expected $expected"
        [ "$(logged_codes log.txt)" = "$code" ] || fail "$option: logged $(logged_codes log.txt)"
        [ "$(pages out.pdf)" = 1 ] || fail "$option: nothing printed"
    done <<'LIST'
/PrinterName=NoSuchPrinter 241
/PrinterOrientation=landscape 243
/PrinterCopies=0 245
/PrinterCopies=10000 246
/PrinterPaperSize=0 340
/PrinterPaperSize=70000 340
/PrinterPaperSize=Letter 340
/PrintColumns=5 301
/PrintUnit=cm 302
/PrintBetweenColumn=-1 303
/PrintTopMargin=1000 304
/PrintBottomMargin=x 305
/PrintLeftMargin=500 306
/PrintRightMargin=71 307
/PrintFontSize=0 331
LIST
    ;;
print_port_failures)
    # An output file that cannot be written: 247, and no file left as if complete.
    mkdir folder
    printf 'earlier' >kept.pdf
    for port in folder missing/out.pdf /proc/tavelmorin-print.pdf; do
        rm -f log.txt
        run $job2d /Run /Print "/PrintPort=$port" /ErrorLog=log.txt
        [ "$status" -eq 247 ] || fail "$port: exit status $status"
        [ "$(logged_codes log.txt)" = 247 ] || fail "$port: logged $(logged_codes log.txt)"
    done
    [ -z "$(ls -A folder)" ] || fail "a file was left in the folder"
    [ -z "$(find . -name '*.part')" ] || fail "a temporary file was left"
    # Without a port the built-in printer has nowhere to write.
    rm -f log.txt
    run $job2d /Run /Print /ErrorLog=log.txt
    [ "$status" -eq 247 ] || fail "no port: exit status $status"
    [ "$(cat kept.pdf)" = earlier ] || fail "an unrelated file changed"
    ;;
print_keeps_settings)
    # Print options hold for the run only: the user's stored settings stay as they were.
    CONFIG="$work/config.kept"
    mkdir -p "$CONFIG"
    run $job2d /Run /Print /PrintPort=out.pdf /PrintUnit=inch /PrintTopMargin=1 /PrintColumns=3 \
        /PrinterPaperSize=A3 /ErrorLog=log.txt
    [ "$status" -eq 0 ] || fail "exit status $status"
    [ "$(pages out.pdf)" = 1 ] || fail "nothing printed"
    for key in TopMarginF ColumnNumber PrinterMode; do
        ! grep -aqr "$key" "$CONFIG" || fail "$key was stored"
    done
    # The next run prints with the defaults again: A4 portrait.
    run $job2d /Run /Print /PrintPort=again.pdf
    [ "$status" -eq 0 ] || fail "second run: exit status $status"
    [ "$(paper again.pdf)" = "595 842" ] || fail "second run not A4: $(paper again.pdf)"
    ;;
print_without_result)
    # "Print" without "Run": the sheet holds no result, nothing is printed and nothing recorded.
    run $job2d /Print /PrintPort=out.pdf /ErrorLog=log.txt
    [ "$status" -eq 0 ] || fail "exit status $status"
    [ ! -e out.pdf ] || fail "a page was printed"
    [ ! -e log.txt ] || fail "codes recorded: $(cat log.txt)"
    ;;
unattended_never_waits)
    # No way in without a user waits on a box: a page setup that cannot be laid out, a printer
    # that is not installed, a list or a project that cannot be read each end the run within
    # seconds with their code, on no display. Ways in: "/Run", "/Print" alone, a batch line,
    # "/Save" alone on a batch line.
    limit=30
    run $job2d /Run /Save=saved.tvmx
    [ "$status" -eq 0 ] && [ -f saved.tvmx ] || fail "no project to print: exit status $status"
    mkdir folder
    printf 'no project' >broken.tvmx
    while read -r way problem code; do
        project=saved.tvmx
        extra=
        case "$problem" in
        page) extra="/PrintFontSize=200" ;;
        columns) extra="/PrintColumns=4 /PrintBetweenColumn=60" ;;
        printer) extra="/PrinterName=NoSuchPrinter" ;;
        list) extra="/PartsPanel=folder" ;;
        project) project=broken.tvmx ;;
        esac
        rm -f log.txt out.pdf copy.tvmx
        case "$way" in
        run)
            [ "$problem" = project ] && extra=broken.tvmx
            run $extra $job2d /Run /Print /PrintPort=out.pdf /ErrorLog=log.txt /Encoding=UTF-8
            ;;
        print) run $project /Print /PrintPort=out.pdf $extra /ErrorLog=log.txt /Encoding=UTF-8 ;;
        batch)
            crlf "tavelmorin $project /Print /PrintPort=out.pdf $extra" >job.tvmbat
            run job.tvmbat /ErrorLog=log.txt /Encoding=UTF-8
            ;;
        save)
            crlf "tavelmorin $project /Save=copy.tvmx $extra" >job.tvmbat
            run job.tvmbat /ErrorLog=log.txt /Encoding=UTF-8
            [ "$problem" = project ] || [ -f copy.tvmx ] || fail "$way $problem: the project was not saved"
            ;;
        esac
        [ "$status" -eq "$code" ] || fail "$way $problem: exit status $status, expected $code"
        if [ "$code" -eq 0 ]; then
            [ ! -e log.txt ] || fail "$way $problem: logged $(cat log.txt)"
        else
            [ "$(logged_codes log.txt)" = "$code" ] || fail "$way $problem: logged $(cat log.txt)"
        fi
        # A page that cannot be laid out is named in the log, not only counted.
        if [ "$code" -eq 247 ]; then
            grep -aq '^247,.*狭すぎます' log.txt || fail "$way $problem: the reason is not logged: $(cat log.txt)"
        fi
    done <<'LIST'
run page 247
run columns 247
run printer 241
run list 111
run project 100
print page 247
print columns 247
print printer 241
print list 111
print project 100
batch page 247
batch columns 247
batch printer 241
batch list 111
batch project 100
save page 0
save printer 0
save list 111
save project 100
LIST
    ;;
print_reads_back)
    # The text layer of the printed cabinet job reads back as drawn: every comment, the sheet name
    # with its digits, the settings line and each footer.
    run /Problem=2D /K=3 /ConvergenceJudgmentTime=0 /Material=Cabinet /Thickness=18 \
        "/PartsPanel=$examples/cabinet-parts.csv" "/StocksPanel=$examples/cabinet-stock.csv" \
        /Run /Print /PrintPort=cabinet.pdf /ErrorLog=log.txt
    [ "$status" -eq 0 ] || fail "exit status $status: $(cat log.txt 2>/dev/null)"
    n=$(pages cabinet.pdf)
    [ "$n" -ge 2 ] || fail "pages: $n"
    pdftotext -layout cabinet.pdf text.txt
    for text in 'Side panel' 'Top and bottom' 'Shelf' 'Back' 'Door' 'Board 2440 x 1220' 'Cabinet_18' \
        'アサリ寸法=3' '歩留まり=' '総数=20 種類数=5' '単価小計'; do
        grep -qF "$text" text.txt || fail "\"$text\" does not read back: $(cat text.txt)"
    done
    i=1
    while [ "$i" -le "$n" ]; do
        grep -q "^ *$i/$n *\$" text.txt || fail "no footer $i/$n: $(cat text.txt)"
        i=$((i + 1))
    done
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
