#!/usr/bin/env bash
# Checks that every program listed in scripts/programs.txt can be started,
# and names the Debian package of each one that cannot.
set -euo pipefail
cd "$(dirname "$0")"
missing=0
while read -r program package _; do
    case "$program" in ''|'#'*) continue ;; esac
    if ! PATH="$PATH:/usr/sbin:/sbin" command -v "$program" >/dev/null 2>&1; then
        echo "Missing program: $program (Debian package $package; add it to scripts/install-deps.sh)" >&2
        missing=1
    fi
done < programs.txt
exit $missing
