#!/usr/bin/env bash
# Builds taliro.exe and taliro-baza.exe with Qt for Windows, SQLite and libpq
# from the cache, and makes the two downloads from the same staged files:
#   dist/TALIRO-windows.zip  the program folder to unpack anywhere
#   dist/TALIRO-setup.exe    the installer (NSIS, scripts/windows/installer.nsi)
# The staged files are the programs, the DLLs and plugins they load (and no
# others; libpq.dll for a register on a server), the report templates,
# help.pdf, the empty and demo databases and PROCITAJ.txt. The databases,
# help.pdf and the icon come from the Linux build, whose tools cannot run as
# Windows programs here.
#
#   scripts/windows/package.sh QT_PREFIX SQLITE_PREFIX LIBPQ_PREFIX QCUSTOMPLOT_PREFIX
#
# QCustomPlot (the inflow view's chart) is a static library linked into
# taliro.exe, so no DLL of its own goes beside it.
#
# The steps: build, stage, zip, installer.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
qt=$1
sqlite=$2
libpq=$3
qcustomplot=$4
build=build-windows
mingw=x86_64-w64-mingw32

icon=$root/build/generated/taliro.ico
for f in build/TALIRO/help.pdf build/databases/empty/baza.db build/databases/demo/baza.db "$icon"; do
    if [ ! -f "$f" ]; then
        echo "$f is missing: build the Linux side first (scripts/build.sh taliro demo_db empty_db program_icon)." >&2
        exit 1
    fi
done

# --- Build -----------------------------------------------------------------
launcher=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$root"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Configured again when the build was made before with other libpq headers
# (or none), without the icon, or with another QCustomPlot (or none).
if [ ! -f "$build/build.ninja" ] ||
    ! grep -qxF "TALIRO_LIBPQ_INCLUDE_DIR:PATH=$libpq/include" "$build/CMakeCache.txt" ||
    ! grep -qxF "TALIRO_ICON_FILE:FILEPATH=$icon" "$build/CMakeCache.txt" ||
    ! grep -qxF "TALIRO_QCUSTOMPLOT_DIR:PATH=$qcustomplot" "$build/CMakeCache.txt"; then
    mkdir -p "$build"
    "$qt/bin/qt-cmake" -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/scripts/windows/mingw-toolchain.cmake" \
        -DTALIRO_TESTS=OFF -DTALIRO_BENCH=OFF -DTALIRO_WERROR=ON \
        -DSQLite3_INCLUDE_DIR="$sqlite/include" -DSQLite3_LIBRARY="$sqlite/lib/libsqlite3.a" \
        -DTALIRO_WITH_POSTGRESQL=ON -DTALIRO_LIBPQ_INCLUDE_DIR="$libpq/include" \
        -DTALIRO_ICON_FILE="$icon" \
        -DTALIRO_QCUSTOMPLOT_DIR="$qcustomplot" \
        > "$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
fi
ninja -C "$build" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" taliro taliro-baza

# --- Stage: the program folder both downloads hold --------------------------
stage="$build/stage/TALIRO"
rm -rf "$build/stage"
mkdir -p "$stage"
cp "$build/TALIRO/taliro.exe" "$build/TALIRO/taliro-baza.exe" "$stage/"
# Loaded by the programs when a server is opened, so no import names it.
cp "$libpq/bin/libpq.dll" "$stage/"
cp "$build"/TALIRO/*.lrf "$stage/"
cp build/TALIRO/help.pdf "$stage/"
mkdir -p "$stage/baze/prazna" "$stage/baze/demo"
cp build/databases/empty/baza.db "$stage/baze/prazna/baza.db"
cp build/databases/demo/baza.db "$stage/baze/demo/baza.db"
# Notepad reads UTF-8 surely only with the byte-order mark; Windows line ends.
{ printf '\xEF\xBB\xBF'; sed 's/$/\r/' resources/windows/PROCITAJ.txt; } > "$stage/PROCITAJ.txt"

# The plugins Qt loads on Windows: the platform and the native style (Qt 6
# prints through Windows' spooler from its PrintSupport library itself).
plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll)
for p in "${plugins[@]}"; do
    if [ -f "$qt/plugins/$p" ]; then
        mkdir -p "$stage/$(dirname "$p")"
        cp "$qt/plugins/$p" "$stage/$p"
    fi
done

# Every DLL that the programs, libpq and the plugins import, found among Qt's
# and MinGW's; a name found in neither is one of Windows' own.
gcc_dir=$(dirname "$($mingw-gcc-posix -print-libgcc-file-name)")
search=("$qt/bin" "$libpq/bin" "$gcc_dir" "/usr/$mingw/lib" "/usr/$mingw/bin")
declare -A seen=([libpq.dll]=1)
queue=("$stage/taliro.exe" "$stage/taliro-baza.exe" "$stage/libpq.dll")
for p in "${plugins[@]}"; do
    [ -f "$stage/$p" ] && queue+=("$stage/$p")
done
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r dll; do
        key=${dll,,}
        [ -n "${seen[$key]:-}" ] && continue
        seen[$key]=1
        for dir in "${search[@]}"; do
            if [ -f "$dir/$dll" ]; then
                cp "$dir/$dll" "$stage/$dll"
                queue+=("$stage/$dll")
                break
            fi
        done
    done < <($mingw-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done

# Release builds carry their symbols; the package does not need them.
find "$stage" \( -name '*.dll' -o -name '*.exe' \) -exec $mingw-strip --strip-unneeded {} +

# --- Zip -------------------------------------------------------------------
mkdir -p dist
rm -f dist/TALIRO-windows.zip
(cd "$build/stage" && zip -q -r -X "$root/dist/TALIRO-windows.zip" TALIRO)
echo "dist/TALIRO-windows.zip: $(du -k dist/TALIRO-windows.zip | cut -f1) KiB, $(find "$stage" -type f | wc -l) files, $(du -sk "$stage" | cut -f1) KiB unpacked"

# --- Installer -------------------------------------------------------------
# The uninstaller removes the staged files by name, and the folders they
# are in when nothing else is left there: never what the program or the
# user put beside them (baza.db, Opcije.ini, backup\).
installer="$build/installer"
mkdir -p "$installer"
if (cd "$stage" && find . | grep -q '[$"]'); then
    echo "A staged file name holds \$ or a quote, which the installer script cannot name." >&2
    exit 1
fi
{
    echo '; The staged files and folders, for the uninstaller; written by scripts/windows/package.sh.'
    echo '!macro TALIRO_REMOVE_FILES'
    (cd "$stage" && find . -type f | LC_ALL=C sort) |
        sed 's|^\./||; s|/|\\|g; s|.*|    Delete "$INSTDIR\\&"|'
    # Children before their parents.
    (cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort -r) |
        sed 's|^\./||; s|/|\\|g; s|.*|    RMDir "$INSTDIR\\&"|'
    echo '!macroend'
} > "$installer/files.nsh"
rm -f dist/TALIRO-setup.exe
makensis -V2 -WX -INPUTCHARSET UTF8 \
    -DSTAGE="$root/$stage" \
    -DVERSION_NSH="$root/$build/generated/taliro_version.nsh" \
    -DFILES_NSH="$root/$installer/files.nsh" \
    -DICON="$icon" \
    -DOUTFILE="$root/dist/TALIRO-setup.exe" \
    scripts/windows/installer.nsi > "$installer/makensis.log" 2>&1 ||
    { cat "$installer/makensis.log" >&2; exit 1; }
echo "dist/TALIRO-setup.exe: $(du -k dist/TALIRO-setup.exe | cut -f1) KiB"
