#!/usr/bin/env bash
# Builds the Windows package, dist/TALIRO-windows.zip and the installer
# dist/TALIRO-setup.exe, and checks both under Wine.
# Qt, SQLite, libpq and QCustomPlot for Windows are built once from Debian's sources into a cache
# outside the clone (about half an hour on two cores); later runs reuse it.
set -euo pipefail
cd "$(dirname "$0")"
start=$(date +%s)

scripts/install-deps.sh --windows
scripts/check-programs.sh
# The Linux side: help.pdf, the databases and the icon for the package, and
# the program that drives the Wine checks.
scripts/build.sh taliro demo_db empty_db program_icon tst_package
paths=$(scripts/windows/build-qt.sh)
qt=$(sed -n 's/^QT=//p' <<<"$paths")
sqlite=$(sed -n 's/^SQLITE=//p' <<<"$paths")
libpq=$(sed -n 's/^LIBPQ=//p' <<<"$paths")
qcustomplot=$(sed -n 's/^QCUSTOMPLOT=//p' <<<"$paths")
scripts/windows/package.sh "$qt" "$sqlite" "$libpq" "$qcustomplot"
echo "Package built in $(( $(date +%s) - start )) s; checking it under Wine."

export TALIRO_WINDOWS_ZIP="$PWD/dist/TALIRO-windows.zip"
export TALIRO_WINDOWS_SETUP="$PWD/dist/TALIRO-setup.exe"
export TALIRO_SQLITE_EXE="$sqlite/bin/sqlite3.exe"
cd build
ctest --output-on-failure -R '^windows_package$'
echo "windows.sh finished in $(( $(date +%s) - start )) s"
