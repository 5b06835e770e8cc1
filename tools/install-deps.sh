#!/bin/sh
# Installs the Debian packages the project needs; does nothing when all are present.
set -eu

PACKAGES="
build-essential cmake ninja-build pkg-config
libgtest-dev libgmock-dev
libtbb-dev
qt6-base-dev qt6-l10n-tools qt6-translations-l10n libfontconfig-dev
libpugixml-dev libzip-dev zlib1g-dev libpcre2-dev
libcurl4-openssl-dev libssl-dev nlohmann-json3-dev
libarchive-tools fonts-noto-cjk adwaita-icon-theme poppler-utils emf2svg python3-ezdxf
cups cups-client printer-driver-cups-pdf
clang-format clang libclang-rt-14-dev
librsvg2-bin desktop-file-utils appstream libxml2-utils shared-mime-info
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "install-deps: installing$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive

# While another install holds the package manager's lock, waits for it (up to
# TAVELMORIN_LOCK_WAIT seconds, 30 minutes unless set) instead of failing.
lock_wait="${TAVELMORIN_LOCK_WAIT:-1800}"
lock_poll=5
apt_log=$(mktemp)
trap 'rm -f "$apt_log"' EXIT
apt_get() {
    waited=0
    while :; do
        status=0
        $SUDO apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@" 2>"$apt_log" || status=$?
        cat "$apt_log" >&2
        [ "$status" -eq 0 ] && return 0
        grep -q -e "Could not get lock" -e "Unable to lock" "$apt_log" || return "$status"
        [ "$waited" -ge "$lock_wait" ] && return "$status"
        echo "install-deps: another install holds the package manager's lock; waiting" >&2
        sleep "$lock_poll"
        waited=$((waited + lock_poll))
    done
}

apt_get update
# shellcheck disable=SC2086
apt_get install -y --no-install-recommends $missing
