#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
scripts/check-programs.sh
scripts/build.sh

# The Windows package is checked under Wine when Qt, SQLite, libpq and
# QCustomPlot for Windows have been built on this machine (./windows.sh does it once);
# otherwise ctest lists the check as skipped and says why.
if paths=$(scripts/windows/build-qt.sh --cached); then
    qt=$(sed -n 's/^QT=//p' <<<"$paths")
    sqlite=$(sed -n 's/^SQLITE=//p' <<<"$paths")
    libpq=$(sed -n 's/^LIBPQ=//p' <<<"$paths")
    qcustomplot=$(sed -n 's/^QCUSTOMPLOT=//p' <<<"$paths")
    scripts/windows/package.sh "$qt" "$sqlite" "$libpq" "$qcustomplot"
    export TALIRO_WINDOWS_ZIP="$PWD/dist/TALIRO-windows.zip"
    export TALIRO_WINDOWS_SETUP="$PWD/dist/TALIRO-setup.exe"
    export TALIRO_SQLITE_EXE="$sqlite/bin/sqlite3.exe"
else
    echo "Qt, SQLite, libpq or QCustomPlot for Windows is not built on this machine: the Windows package checks are skipped (./windows.sh builds them once)."
fi

cd build
ctest --output-on-failure -j 2
