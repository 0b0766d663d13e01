#!/usr/bin/env bash
# Configures (once) and builds into build/. Extra arguments are ninja targets.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALIRO_WERROR=ON
fi
jobs=$(nproc 2>/dev/null || echo 2)
ninja -C build -j "$jobs" "$@"
