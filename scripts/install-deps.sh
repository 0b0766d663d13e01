#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing TALIRO APP
# need, when any is missing. Needs root or sudo for the installation itself.
# With --windows it also installs what building the Windows package from
# Debian's sources (the zip and the installer) and checking it under Wine
# need (./windows.sh).
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config ccache
    qt6-base-dev qt6-base-dev-tools qt6-l10n-tools libgl-dev libfontconfig-dev
    libsqlite3-dev sqlite3
    libqcustomplot-dev libqcustomplot2.1-qt6
    libpq-dev postgresql-15
    libcups2-dev cups-daemon cups-client cups-bsd
    xvfb xauth xdotool openbox
    fonts-dejavu-core
    wine64 g++-mingw-w64-x86-64-posix
    poppler-utils
)
if [ "${1:-}" = "--windows" ]; then
    packages+=(
        dpkg-dev make tcl perl zip unzip nsis
        ghostscript fonts-dejavu-core
    )
fi
# The packages of the outside programs that the tests and the program start.
while read -r program package _; do
    case "$program" in ''|'#'*) continue ;; esac
    packages+=("$package")
done < "$(dirname "$0")/programs.txt"

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
