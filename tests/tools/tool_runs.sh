#!/bin/sh
# Runs the project's scripts against stand-in package and build tools on PATH,
# in a fresh folder: tool_runs.sh SOURCE_DIR CASE
set -u
source_dir="$1"
case_name="$2"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/repo/tools"
cp "$source_dir/run.sh" "$work/repo/"
cp "$source_dir/tools/install-deps.sh" "$work/repo/tools/"
calls="$work/calls.txt"
: >"$calls"

fail() {
    echo "FAIL ($case_name): $*" >&2
    sed 's/^/  call: /' "$calls" >&2
    [ -f "$work/out.txt" ] && sed 's/^/  out: /' "$work/out.txt" >&2
    exit 1
}

# Stand-ins: dpkg-query says every package is installed except those named in
# $work/missing; apt-get fails with the lock message as many times as
# $work/locked says, then with $work/apt-status (0 unless set); cmake and sudo
# record or pass on their arguments.
stand_in() {
    printf '#!/bin/sh\n%s\n' "$2" >"$work/bin/$1"
    chmod +x "$work/bin/$1"
}
stand_in dpkg-query 'p=$(eval echo \${$#}); grep -qx "$p" "'"$work"'/missing" 2>/dev/null && exit 1; printf "install ok installed"'
stand_in apt-get 'echo "apt-get $*" >>"'"$calls"'"
n=$(cat "'"$work"'/locked" 2>/dev/null || echo 0)
if [ "$n" -gt 0 ]; then
    echo $((n - 1)) >"'"$work"'/locked"
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 1 (apt-get)" >&2
    exit 100
fi
exit $(cat "'"$work"'/apt-status" 2>/dev/null || echo 0)'
stand_in sudo 'exec "$@"'
stand_in cmake 'echo "cmake $*" >>"'"$calls"'"'
PATH="$work/bin:$PATH"
export PATH

case "$case_name" in
install_deps_waits_for_the_lock)
    # Lock failures before the install, another failure, no failure: the
    # script's status and how often it asked apt-get.
    for c in "0 0 0 2" "2 0 0 4" "0 100 100 1"; do
        set -- $c
        locked=$1 apt_status=$2 want_status=$3 want_calls=$4
        echo cmake >"$work/missing"
        echo "$locked" >"$work/locked"
        echo "$apt_status" >"$work/apt-status"
        : >"$calls"
        status=0
        timeout 120 sh "$work/repo/tools/install-deps.sh" >"$work/out.txt" 2>&1 || status=$?
        [ "$status" -eq "$want_status" ] || fail "case '$c': exit status $status, not $want_status"
        got_calls=$(wc -l <"$calls")
        [ "$got_calls" -eq "$want_calls" ] || fail "case '$c': $got_calls calls of apt-get, not $want_calls"
        if [ "$apt_status" -eq 0 ]; then
            tail -n 1 "$calls" | grep -q "install -y --no-install-recommends cmake" ||
                fail "case '$c': the missing package was not installed"
        fi
        if [ "$locked" -gt 0 ]; then
            grep -q "waiting" "$work/out.txt" || fail "case '$c': the wait is not told"
        fi
    done
    # Nothing missing: apt-get is not asked at all.
    : >"$work/missing"
    : >"$calls"
    sh "$work/repo/tools/install-deps.sh" >"$work/out.txt" 2>&1 || fail "nothing missing: exit status $?"
    [ ! -s "$calls" ] || fail "nothing missing, yet apt-get was run"
    ;;
run_builds_only_the_program)
    : >"$work/missing"
    (cd "$work/repo" && timeout 60 sh ./run.sh) >"$work/out.txt" 2>&1
    build=$(grep "^cmake --build" "$calls")
    [ -n "$build" ] || fail "run.sh did not build"
    targets=$(echo "$build" | sed -n 's/.*--target //p')
    [ "$targets" = "tavelmorin tavelmorin_translations" ] ||
        fail "run.sh builds '${targets:-everything}', not the program and its language file"
    ;;
*)
    fail "no such case"
    ;;
esac
echo "PASS ($case_name)"
