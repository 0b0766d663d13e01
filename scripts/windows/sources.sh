#!/usr/bin/env bash
# Lets apt-get fetch Debian source packages: the machine's own Debian entries,
# copied with "Types: deb-src", so no address is written by this project.
# Prints nothing when the entries are already there.
set -euo pipefail
target=/etc/apt/sources.list.d/taliro-deb-src.sources
if [ -f "$target" ]; then
    exit 0
fi
found=""
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    [ "$f" = "$target" ] && continue
    # Only the entries whose signing key is Debian's own.
    if grep -q 'debian-archive-keyring' "$f"; then
        found="$found $f"
    fi
done
if [ -z "$found" ]; then
    if [ -f /etc/apt/sources.list ] && grep -qE '^deb .*debian' /etc/apt/sources.list; then
        grep -E '^deb .*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
            > /etc/apt/sources.list.d/taliro-deb-src.list
        apt-get update -qq
        exit 0
    fi
    echo "No Debian package source is set up on this machine; cannot fetch source packages." >&2
    exit 1
fi
# shellcheck disable=SC2086
sed 's/^Types:.*$/Types: deb-src/' $found > "$target.tmp"
mv "$target.tmp" "$target"
apt-get update -qq
