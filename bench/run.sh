#!/usr/bin/env bash
# Builds and runs every benchmark; each prints ratios against a baseline
# measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
# Start-up is measured on an X display, as users start the program; without
# one, on a virtual one.
run() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"; fi
}
# Only the executables: the glob also matches the build's bench_*_autogen
# folders.
for b in build/bench/*/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    run "$b"
done
