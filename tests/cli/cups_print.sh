#!/bin/sh
# Printing through a real CUPS queue: a private cupsd with its own config folder and port, one
# queue whose jobs land as files, "/Run /Print /PrinterName=" to it, and the PDF it writes.
# Skips (status 77) only when cupsd cannot run as the current user.
#   cups_print.sh PROGRAM CASE
set -u
limit=120
. "$(dirname "$0")/cli_common.sh"

crlf() { printf '%s\r\n' "$@"; }
cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
[ -x "$cupsd" ] && [ -x "$lpadmin" ] || fail "cups is not installed (tools/install-deps.sh installs it)"

cups="$work/cups"
mkdir -p "$cups/spool" "$cups/cache" "$cups/state" "$cups/tmp" "$cups/log" "$cups/out" "$cups/bin/backend"
chmod 755 "$work" "$cups"
chmod 1777 "$cups/tmp" "$cups/out"
for d in filter daemon cgi-bin notifier monitor driver; do
    [ -e "/usr/lib/cups/$d" ] && ln -s "/usr/lib/cups/$d" "$cups/bin/$d"
done
cat >"$cups/bin/backend/tvmfile" <<'SCRIPT'
#!/bin/sh
# tvmfile:/path: writes the job to that file, complete or not at all.
if [ $# -eq 0 ]; then echo 'file tvmfile "Unknown" "Job to file"'; exit 0; fi
umask 022
out="${DEVICE_URI#tvmfile:}"
if [ $# -ge 6 ]; then cat "$6" >"$out.part"; else cat >"$out.part"; fi && mv "$out.part" "$out"
SCRIPT
chmod 755 "$cups/bin/backend/tvmfile"
# The scheduler on a free port of its own: another port when the one tried is taken.
start_cupsd() {
    port=$1
    cat >"$cups/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat >"$cups/cups-files.conf" <<CONF
ServerRoot $cups
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/tmp
ServerBin $cups/bin
DataDir /usr/share/cups
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
CONF
    "$cupsd" -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" >"$cups/log/stdout" 2>&1 &
    cupsd_pid=$!
    export CUPS_SERVER="127.0.0.1:$port"
    for _ in $(seq 100); do
        kill -0 $cupsd_pid 2>/dev/null || return 1
        "$lpadmin" -p TvmQueue -E -v "tvmfile:$cups/out/job.pdf" -m raw >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "cupsd did not take the queue: $(cat "$cups/log/error_log" 2>/dev/null)"
}
cupsd_pid=""
trap '[ -n "$cupsd_pid" ] && kill $cupsd_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
started=""
for attempt in 1 2 3 4 5; do
    if start_cupsd $((20000 + ($$ * 7 + attempt * 977) % 40000)); then started=1; break; fi
    grep -qi "bind" "$cups/log/error_log" "$cups/log/stdout" 2>/dev/null || break
done
if [ -z "$started" ]; then
    echo "SKIP: cupsd does not run as $(id -un): $(cat "$cups/log/stdout" "$cups/log/error_log" 2>/dev/null)"
    exit 77
fi

crlf '天板,600,400,2' '棚板,300,200,3' >parts2d.csv
crlf '合板,1200,800,2,10' >stocks2d.csv
job2d="/Problem=2D /K=0 /ConvergenceJudgmentTime=0 /PartsPanel=parts2d.csv /StocksPanel=stocks2d.csv"

case "$case_name" in
cups_queue)
    run $job2d /Run /Print /PrinterName=tvmqueue /PrinterCopies=2 /PrinterOrientation=poLandscape \
        /ErrorLog=log.txt
    [ "$status" -eq 0 ] || fail "exit status $status: $(cat log.txt 2>/dev/null)"
    for _ in $(seq 300); do [ -s "$cups/out/job.pdf" ] && break; sleep 0.1; done
    [ -s "$cups/out/job.pdf" ] || fail "the queue wrote nothing: $(cat "$cups/log/error_log" 2>/dev/null)"
    # One page, two copies.
    pdfinfo "$cups/out/job.pdf" | grep -q '^Pages: *2$' || fail "pages: $(pdfinfo "$cups/out/job.pdf")"
    pdftotext -layout "$cups/out/job.pdf" - | grep -q '資材リスト' || fail "no stock list heading"
    w=$(pdfinfo "$cups/out/job.pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\).*/\1 \2/p')
    awk -v s="$w" 'BEGIN { split(s, a, " "); exit !(a[1] > a[2]) }' || fail "not landscape: $w"
    lpstat -W completed -o TvmQueue | grep -q '^TvmQueue-1 ' || fail "no job completed"
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
