#!/usr/bin/env bash
# Configures (once) and builds into build/. Extra arguments are ninja targets.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null 2>&1; then
    # Paths below the clone are hashed relative to it, so clones share hits.
    export CCACHE_BASEDIR="$PWD"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALIRO_WERROR=ON "${launcher[@]}"
fi
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
ninja -C build -j "$jobs" "$@"
