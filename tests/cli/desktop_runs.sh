#!/bin/sh
# The program as a desktop program: what `cmake --install` lays out, checked by the desktop's own
# validators, and the icon on the program's window (under a private X server).
#   desktop_runs.sh PROGRAM CASE BUILD_DIR
set -u
limit=60
build_dir="$3"
. "$(dirname "$0")/cli_common.sh"

app_id=org.tavelmorin.Tavelmorin
sizes="16 22 24 32 48 64 128 256"

# The width and height of a PNG file, as "W H".
png_size() { od -An -tu1 -j16 -N8 -v "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

case "$case_name" in
install_layout)
    for tool in desktop-file-validate appstreamcli xmllint update-mime-database; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (tools/install-deps.sh)"
    done
    prefix="$work/prefix"
    cmake --install "$build_dir" --prefix "$prefix" >install.txt 2>&1 || fail "install failed: $(cat install.txt)"
    share="$prefix/share"
    for file in bin/tavelmorin share/tavelmorin/tavelmorin.ENU share/tavelmorin/Default.ColorList \
        "share/applications/$app_id.desktop" "share/mime/packages/$app_id.xml" \
        "share/metainfo/$app_id.metainfo.xml" "share/icons/hicolor/scalable/apps/$app_id.svg"; do
        [ -s "$prefix/$file" ] || fail "not installed: $file"
    done
    [ -x "$prefix/bin/tavelmorin" ] || fail "the program is not executable"
    for size in $sizes; do
        for icon in "apps/$app_id" mimetypes/application-x-tavelmorin-project \
            mimetypes/application-x-tavelmorin-legacy-project mimetypes/application-x-tavelmorin-batch; do
            png="$share/icons/hicolor/${size}x$size/$icon.png"
            [ -s "$png" ] || fail "no icon $png"
            [ "$(png_size "$png")" = "$size $size" ] || fail "$png is $(png_size "$png")"
        done
    done
    desktop-file-validate "$share/applications/$app_id.desktop" >validate.txt 2>&1 ||
        fail "desktop entry: $(cat validate.txt)"
    appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" >validate.txt 2>&1 ||
        fail "AppStream: $(cat validate.txt)"
    xmllint --noout "$share/mime/packages/$app_id.xml" >validate.txt 2>&1 || fail "MIME XML: $(cat validate.txt)"
    # The MIME database built from the package: the three extensions, the project a kind of ZIP file.
    XDG_DATA_DIRS="$share" update-mime-database "$share/mime" >validate.txt 2>&1 ||
        fail "MIME database: $(cat validate.txt)"
    [ ! -s validate.txt ] || fail "MIME database: $(cat validate.txt)"
    for glob in 'x-tavelmorin-project:\*\.tvmx' 'x-tavelmorin-legacy-project:\*\.tvmp' 'x-tavelmorin-batch:\*\.tvmbat'; do
        grep -q "application/$glob" "$share/mime/globs2" || fail "no glob $glob: $(cat "$share/mime/globs2")"
    done
    grep -q '^application/x-tavelmorin-project application/zip$' "$share/mime/subclasses" ||
        fail "the project is no ZIP file: $(cat "$share/mime/subclasses")"
    grep -q '^application/x-tavelmorin-project:application-x-tavelmorin-project$' "$share/mime/icons" ||
        fail "no icon for the project type: $(cat "$share/mime/icons")"
    # The installed program finds its language file and colour list in its data folder.
    crlf() { printf '%s\r\n' "$@"; }
    program="$prefix/bin/tavelmorin"
    LANGUAGE_CHOICE=ENU run /Problem=2D /PartsPanel=missing.csv /Run /ErrorLog=log.txt /Encoding=UTF-8
    grep -q 'The file does not exist' log.txt || fail "the installed program speaks no English: $(cat log.txt)"
    ;;
window_icon)
    for tool in Xvfb xdotool xprop; do
        command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
    done
    # A private X server on a display number it chooses itself.
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>display.txt >/dev/null 2>&1 &
    xserver=$!
    trap 'kill $xserver 2>/dev/null; kill ${app:-0} 2>/dev/null; rm -rf "$work"' EXIT
    tries=100
    until [ -s display.txt ] && DISPLAY=":$(cat display.txt)" xdotool getmouselocation >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "no X server"
        sleep 0.1
    done
    export DISPLAY=":$(cat display.txt)"
    config="$work/config"
    mkdir -p "$config"
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TAVELMORIN_CONFIG_DIR="$config" XDG_RUNTIME_DIR="$work/runtime" \
        XDG_STATE_HOME="$work/state" timeout "$limit" "$program" >app.txt 2>&1 &
    app=$!
    window=""
    tries=600
    while [ -z "$window" ]; do
        window=$(xdotool search --onlyvisible --class tavelmorin 2>/dev/null | head -1)
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "no window appeared: $(cat app.txt)"
        [ -n "$window" ] || sleep 0.1
    done
    xprop -id "$window" _NET_WM_ICON >icon.txt 2>&1 || fail "xprop: $(cat icon.txt)"
    for size in 16 32 48 128; do
        grep -q "Icon ($size x $size)" icon.txt || fail "the window has no $size x $size icon: $(head -c 300 icon.txt)"
    done
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
