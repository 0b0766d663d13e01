#!/usr/bin/env bash
# Builds Qt for Windows (MinGW-w64), SQLite's amalgamation, OpenSSL,
# PostgreSQL's client library libpq (with TLS) and QCustomPlot (the chart of
# the inflow view) for Windows from Debian's source packages, once, into a
# cache outside the clone. Prints the cache's folder of each on the last four
# lines:
#   QT=<folder>
#   SQLITE=<folder>
#   LIBPQ=<folder>
#   QCUSTOMPLOT=<folder>
# A cached build is kept until the machine's version of the package changes.
# With --cached nothing is built: the paths are printed when all the builds
# are there, and the exit status is 1 when any is not.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${TALIRO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/taliro-windows}"
mkdir -p "$cache"

qt_deb=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${qt_deb%%+*}
qt_version=${qt_version%%-*}
sqlite_deb=$(dpkg-query -W -f='${Version}' libsqlite3-dev)
qt_prefix="$cache/qt-$qt_version-mingw"
sqlite_prefix="$cache/sqlite-$sqlite_deb-mingw"
pg_deb=$(dpkg-query -W -f='${Version}' postgresql-15)
# libpq speaks TLS through OpenSSL. The machine's own OpenSSL version is
# fetched first; a security update's source can be missing from the mirror,
# and then the last version known to fetch is built instead.
openssl_installed=$(dpkg-query -W -f='${Version}' openssl)
openssl_known=3.0.17-1~deb12u2
openssl_prefix=""
for v in "$openssl_installed" "$openssl_known"; do
    if [ -f "$cache/openssl-$v-mingw/.complete" ]; then
        openssl_prefix="$cache/openssl-$v-mingw"
        break
    fi
done
libpq_prefix="$cache/libpq-$pg_deb-tls-mingw"
qcustomplot_deb=$(dpkg-query -W -f='${Version}' libqcustomplot-dev)
qcustomplot_prefix="$cache/qcustomplot-$qcustomplot_deb-mingw"
jobs=$(nproc 2>/dev/null || echo 2)
mingw=x86_64-w64-mingw32

# --cached: only say where the builds are, failing when any is missing.
if [ "${1:-}" = "--cached" ]; then
    [ -f "$qt_prefix/.complete" ] && [ -f "$sqlite_prefix/.complete" ] &&
        [ -n "$openssl_prefix" ] && [ -f "$libpq_prefix/.complete" ] &&
        [ -f "$qcustomplot_prefix/.complete" ] || exit 1
    echo "QT=$qt_prefix"
    echo "SQLITE=$sqlite_prefix"
    echo "LIBPQ=$libpq_prefix"
    echo "QCUSTOMPLOT=$qcustomplot_prefix"
    exit 0
fi

fetch_source() { # package version folder
    local pkg=$1 ver=$2 dir=$3
    "$here/sources.sh"
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq "$pkg=$ver" >/dev/null)
}

if [ ! -f "$sqlite_prefix/.complete" ]; then
    echo "Building SQLite $sqlite_deb for Windows into $sqlite_prefix"
    work="$cache/work-sqlite"
    fetch_source sqlite3 "$sqlite_deb" "$work"
    src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'sqlite3*' | head -n1)
    (cd "$src" && ./configure > "$work/configure.log" 2>&1 && make sqlite3.c shell.c > "$work/make.log" 2>&1) \
        || { tail -n 40 "$work/configure.log" "$work/make.log" >&2; exit 1; }
    rm -rf "$sqlite_prefix"
    mkdir -p "$sqlite_prefix/include" "$sqlite_prefix/lib" "$sqlite_prefix/bin"
    cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$sqlite_prefix/include/"
    x86_64-w64-mingw32-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS5 \
        -c "$src/sqlite3.c" -o "$work/sqlite3.o"
    x86_64-w64-mingw32-ar rcs "$sqlite_prefix/lib/libsqlite3.a" "$work/sqlite3.o"
    # The shell, for the checks' second program on one baza.db.
    x86_64-w64-mingw32-gcc-posix -O2 -static "$src/shell.c" "$work/sqlite3.o" \
        -o "$sqlite_prefix/bin/sqlite3.exe"
    touch "$sqlite_prefix/.complete"
    rm -rf "$work"
fi

if [ -z "$openssl_prefix" ]; then
    start=$(date +%s)
    work="$cache/work-openssl"
    fetched=""
    for v in "$openssl_installed" "$openssl_known"; do
        if fetch_source openssl "$v" "$work" 2>"$cache/openssl-fetch.log"; then
            fetched=$v
            break
        fi
    done
    if [ -z "$fetched" ]; then
        cat "$cache/openssl-fetch.log" >&2
        echo "OpenSSL's source ($openssl_installed or $openssl_known) could not be fetched." >&2
        exit 1
    fi
    rm -f "$cache/openssl-fetch.log"
    openssl_prefix="$cache/openssl-$fetched-mingw"
    echo "Building OpenSSL $fetched for Windows into $openssl_prefix"
    src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'openssl*' | head -n1)
    rm -rf "$openssl_prefix"
    # Only the two libraries (libcrypto-3-x64.dll, libssl-3-x64.dll) and the
    # headers (the build_libs target leaves out the openssl program), no tests.
    (cd "$src" && ./Configure mingw64 --cross-compile-prefix=$mingw- no-tests shared \
        --prefix="$openssl_prefix" --libdir=lib) > "$work/configure.log" 2>&1 ||
        { tail -n 40 "$work/configure.log" >&2; exit 1; }
    (cd "$src" && nice -n 10 make -j "$jobs" build_libs && make install_dev) > "$work/make.log" 2>&1 ||
        { tail -n 40 "$work/make.log" >&2; exit 1; }
    touch "$openssl_prefix/.complete"
    rm -rf "$work"
    echo "OpenSSL for Windows built in $(( $(date +%s) - start )) s"
fi

if [ ! -f "$libpq_prefix/.complete" ]; then
    echo "Building libpq $pg_deb for Windows into $libpq_prefix"
    start=$(date +%s)
    work="$cache/work-libpq"
    fetch_source postgresql-15 "$pg_deb" "$work"
    src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'postgresql-15*' | head -n1)
    # Only the client library, with TLS through OpenSSL: no compression,
    # Kerberos or LDAP, so libpq.dll needs OpenSSL's two DLLs beyond
    # Windows' own.
    (cd "$src" && CC=$mingw-gcc-posix CPPFLAGS="-I$openssl_prefix/include" \
        LDFLAGS="-L$openssl_prefix/lib" ./configure --host=$mingw \
        --without-readline --without-zlib --without-icu --with-ssl=openssl \
        --without-gssapi --without-ldap --without-lz4 --without-zstd --disable-nls) \
        > "$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; exit 1; }
    # The headers libpq's sources include, then the two support libraries
    # (the DLL's variant, and the plain one its link line names too; not the
    # server's), then libpq itself.
    (make -C "$src/src/backend" generated-headers &&
        make -C "$src/src/port" -j "$jobs" libpgport.a libpgport_shlib.a &&
        make -C "$src/src/common" -j "$jobs" libpgcommon.a libpgcommon_shlib.a &&
        make -C "$src/src/interfaces/libpq" -j "$jobs" SHLIB_PREREQS= all) \
        > "$work/make.log" 2>&1 || { tail -n 40 "$work/make.log" >&2; exit 1; }
    rm -rf "$libpq_prefix"
    mkdir -p "$libpq_prefix/include" "$libpq_prefix/lib" "$libpq_prefix/bin"
    # libpq-fe.h and what it includes.
    cp "$src/src/interfaces/libpq/libpq-fe.h" "$src/src/interfaces/libpq/libpq-events.h" \
        "$src/src/include/postgres_ext.h" "$src/src/include/pg_config_ext.h" \
        "$libpq_prefix/include/"
    cp "$src/src/interfaces/libpq/libpq.dll" "$libpq_prefix/bin/"
    # Beside libpq.dll, where the package's import walk finds them.
    for dll in libcrypto-3-x64.dll libssl-3-x64.dll; do
        found=$(find "$openssl_prefix" -name "$dll" | head -n1)
        [ -n "$found" ] || { echo "OpenSSL's $dll is missing from $openssl_prefix" >&2; exit 1; }
        cp "$found" "$libpq_prefix/bin/"
    done
    cp "$src/src/interfaces/libpq/libpq.a" "$libpq_prefix/lib/libpq.dll.a"
    touch "$libpq_prefix/.complete"
    rm -rf "$work"
    echo "libpq for Windows built in $(( $(date +%s) - start )) s"
fi

# Qt last: the longest build, so that a failure in the others shows at once.
if [ ! -f "$qt_prefix/.complete" ]; then
    echo "Building Qt $qt_version for Windows (once; about half an hour on two cores) into $qt_prefix"
    start=$(date +%s)
    work="$cache/work-qt"
    fetch_source qt6-base "$qt_deb" "$work"
    src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base*' | head -n1)
    # With OpenGL off (the program paints with the raster engine), Qt 6.4's
    # Windows platform plugin still compiles a dynamic-OpenGL check that
    # needs OpenGL's classes; it belongs under OpenGL.
    sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
        "$src/src/plugins/platforms/windows/qwindowswindow.cpp"
    rm -rf "$qt_prefix"
    cmake -S "$src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_BUILD_TYPE=Release \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_opengl=OFF \
        -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_tabletevent=OFF \
        > "$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; exit 1; }
    nice -n 10 ninja -C "$work/build" -j "$jobs" > "$work/build.log" 2>&1 \
        || { tail -n 40 "$work/build.log" >&2; exit 1; }
    cmake --install "$work/build" > "$work/install.log" 2>&1 \
        || { tail -n 40 "$work/install.log" >&2; exit 1; }
    touch "$qt_prefix/.complete"
    rm -rf "$work"
    echo "Qt for Windows built in $(( $(date +%s) - start )) s"
fi

# QCustomPlot after Qt, against it: its one source file with its moc, as a
# static library the program links (about half a minute).
if [ ! -f "$qcustomplot_prefix/.complete" ]; then
    echo "Building QCustomPlot $qcustomplot_deb for Windows into $qcustomplot_prefix"
    start=$(date +%s)
    work="$cache/work-qcustomplot"
    fetch_source qcustomplot "$qcustomplot_deb" "$work"
    src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qcustomplot*' | head -n1)
    mkdir -p "$work/project"
    cat > "$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(qcustomplot LANGUAGES CXX)
set(CMAKE_AUTOMOC ON)
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport)
add_library(qcustomplot STATIC ${QCP_SOURCE}/qcustomplot.cpp ${QCP_SOURCE}/qcustomplot.h)
target_link_libraries(qcustomplot PRIVATE Qt6::Widgets Qt6::PrintSupport)
install(TARGETS qcustomplot ARCHIVE DESTINATION lib)
install(FILES ${QCP_SOURCE}/qcustomplot.h DESTINATION include)
CMAKE
    rm -rf "$qcustomplot_prefix"
    "$qt_prefix/bin/qt-cmake" -S "$work/project" -B "$work/build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DQT_CHAINLOAD_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
        -DQCP_SOURCE="$src" -DCMAKE_INSTALL_PREFIX="$qcustomplot_prefix" \
        > "$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; exit 1; }
    (ninja -C "$work/build" -j "$jobs" && cmake --install "$work/build") > "$work/build.log" 2>&1 ||
        { tail -n 40 "$work/build.log" >&2; exit 1; }
    touch "$qcustomplot_prefix/.complete"
    rm -rf "$work"
    echo "QCustomPlot for Windows built in $(( $(date +%s) - start )) s"
fi

echo "QT=$qt_prefix"
echo "SQLITE=$sqlite_prefix"
echo "LIBPQ=$libpq_prefix"
echo "QCUSTOMPLOT=$qcustomplot_prefix"
