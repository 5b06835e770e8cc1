#!/bin/sh
# Installs the Debian packages the project needs; does nothing when all are present.
set -eu

PACKAGES="
build-essential cmake ninja-build pkg-config
libgtest-dev libgmock-dev libbenchmark-dev
libtbb-dev
qt6-base-dev qt6-l10n-tools qt6-translations-l10n libfontconfig-dev
libpugixml-dev libzip-dev zlib1g-dev libpcre2-dev
libcurl4-openssl-dev libssl-dev nlohmann-json3-dev
libarchive-tools fonts-noto-cjk poppler-utils emf2svg python3-ezdxf
cups cups-client printer-driver-cups-pdf
clang-format clang libclang-rt-14-dev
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
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
