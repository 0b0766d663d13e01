#!/usr/bin/env bash
# Every source file of the program, its tools and its benchmarks compiles for
# Windows: the MinGW-w64 cross compiler checks each one with -fsyntax-only
# against the Qt headers, so the Q_OS_WIN branches are compiled too. Each
# file's include directories and definitions come from the build's
# compile_commands.json (windows_flags.cmake), so the check follows the
# build whatever its folders are.
#
# A file passed before is checked again only when it, a header it reads or
# its flags changed since (the compiler's dependency list tells which).
#
#   windows_syntax_check.sh CXX COMPILE_COMMANDS SOURCE_DIR WORK_DIR EXTRA_INCLUDE ROOT...
set -euo pipefail
cxx=$1 commands=$2 source_dir=$3 work=$4 extra_include=$5
shift 5
roots=$(IFS=';'; echo "$*")
started=$(date +%s)

[ -f "$commands" ] || { echo "FAIL: $commands is missing (configure the build first)" >&2; exit 1; }
cmake -DCOMPILE_COMMANDS="$commands" -DSOURCE_DIR="$source_dir" -DROOTS="$roots" \
      -DOUT="$work" -DEXTRA_INCLUDE="$extra_include" -P "$(dirname "$0")/windows_flags.cmake"

# A result holds while the response file and every file the compiler read
# are older than it.
up_to_date() {
    local rsp=$1 deps newer
    [ -f "$rsp.ok" ] && [ -f "$rsp.d" ] && [ "$rsp" -ot "$rsp.ok" ] || return 1
    deps=$(sed -e 's/^[^:]*://' -e 's/\\$//' "$rsp.d")
    # shellcheck disable=SC2086 # the list is split on purpose
    newer=$(find $deps -maxdepth 0 -newer "$rsp.ok" -print -quit 2>/dev/null) || return 1
    [ -z "$newer" ]
}

check_one() {
    local rsp=$1
    up_to_date "$rsp" && return 0
    rm -f "$rsp.ok" "$rsp.failed"
    if "$cxx" @"$rsp" -MD -MF "$rsp.d" -MT source > "$rsp.log" 2>&1; then
        touch "$rsp.ok"
    else
        touch "$rsp.failed"
    fi
}
export -f up_to_date check_one
export cxx

stale=0
while read -r rsp; do up_to_date "$rsp" || stale=$((stale + 1)); done < "$work/files.txt"

# Two at a time: the machine is shared. Each file's messages go to its own log.
xargs -P "${TALIRO_WINDOWS_JOBS:-2}" -I{} -a "$work/files.txt" bash -c 'check_one "$1"' _ {}

status=0
total=0
while read -r rsp; do
    total=$((total + 1))
    source=$(tail -n 1 "$rsp" | sed 's/\\\(.\)/\1/g')
    if [ ! -e "$rsp.ok" ]; then
        status=1
        echo "FAIL: ${source#"$source_dir"/}"
        cat "$rsp.log"
    elif [ -s "$rsp.log" ]; then
        echo "warnings: ${source#"$source_dir"/}"
        cat "$rsp.log"
    fi
done < "$work/files.txt"
echo "$total files, $stale of them checked in this run ($("$cxx" -dumpversion)," \
     "-fsyntax-only, $(($(date +%s) - started)) s)"
if [ $status -eq 0 ]; then
    echo "every file compiles for Windows"
fi
exit $status
