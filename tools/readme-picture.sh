#!/usr/bin/env bash
# Makes the README picture of the main window with a solved job: runs the
# built program on a private X server with the sample job, presses F9, waits
# for the run to end and grabs the screen.
#
#   tools/readme-picture.sh [OUT.png] [PROGRAM] [PROGRAM ARGS...]
#
# Without arguments for the program it solves the sample job in examples/.
#
# Needs Xvfb, xdotool and imagemagick, which tools/install-deps.sh does not install
# (Debian: apt-get install xvfb xdotool imagemagick).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/docs/main-window.png}
prog=${2:-$here/build/tavelmorin}
shift $(( $# > 2 ? 2 : $# ))
if [ $# -eq 0 ]; then set -- /PartsPanel=examples/cabinet-parts.csv /StocksPanel=examples/cabinet-stock.csv; fi
mkdir -p "$(dirname "$out")"
for t in Xvfb xdotool import; do
  command -v $t >/dev/null || { echo "missing $t (apt-get install xvfb xdotool imagemagick)" >&2; exit 2; }
done
disp=$(( 100 + RANDOM % 800 ))
Xvfb :$disp -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
export DISPLAY=:$disp
cfg=$(mktemp -d); chmod 700 "$cfg"; export TAVELMORIN_CONFIG_DIR=$cfg
# The program's own language (Japanese), whatever the machine's locale.
printf '%s\t%s\n' "$(realpath "$prog")" JA >"$cfg/Locales"
cleanup() { kill ${pid:-} 2>/dev/null || true; kill $xpid 2>/dev/null || true; rm -rf "$cfg"; }
trap cleanup EXIT
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
cd "$here"
"$prog" "$@" >/dev/null 2>&1 & pid=$!
# The splash window comes and goes first: take the window that stays.
win=""
for _ in $(seq 80); do
  sleep 0.5
  w=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | tail -1)
  if [ -n "$w" ] && [ "$w" = "$win" ] && xdotool getwindowgeometry "$w" >/dev/null 2>&1; then break; fi
  win=$w
done
[ -n "$win" ] || { echo "no window appeared" >&2; exit 1; }
sleep 2
win=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | tail -1)
xdotool windowmove "$win" 0 0 windowsize "$win" 1280 800
sleep 1
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool mousemove 900 300 click 1
xdotool key F9
# The run converges within a few seconds on the sample job.
sleep "${TAVELMORIN_PICTURE_WAIT:-9}"
xdotool mousemove 700 250
# More keys to press after the run, for looking at other views (e.g. "alt+v Up Return").
for k in ${TAVELMORIN_PICTURE_KEYS:-}; do xdotool key "$k"; sleep 0.4; done
sleep 1
import -window root -crop 1280x800+0+0 "$out"
echo "$out"
