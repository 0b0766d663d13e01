#!/usr/bin/env bash
# Installs what is missing, builds, and starts TALIRO APP on a ready demo
# database in build/TALIRO/.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
scripts/check-programs.sh
scripts/build.sh taliro demo_db empty_db

program_dir=build/TALIRO
# The demo database goes in only where there is none: never over the user's data.
if [ ! -f "$program_dir/baza.db" ]; then
    cp build/databases/demo/baza.db "$program_dir/baza.db"
    echo "Demo database copied to $program_dir/baza.db"
fi

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
    exec "$program_dir/taliro"
fi

shot="$program_dir/screenshot.png"
echo "No display is available: starting TALIRO APP under Xvfb and saving a picture of its main window."
xvfb-run -a -s "-screen 0 1280x800x24" "$program_dir/taliro" --screenshot "$shot"
echo "Screenshot of the main window: $shot"
