#!/usr/bin/env bash
# The Windows package under Wine, as a Windows PC would run it:
#   package_checks.sh TST_PACKAGE CUPS_SANDBOX [TEST FUNCTION...]
# TALIRO_WINDOWS_ZIP and TALIRO_WINDOWS_SETUP name the zip and the installer
# built in this run (./windows.sh, or ./test.sh when Qt for Windows is in the
# cache); without the zip the checks are skipped with a line that says so
# (exit 77), never passed in silence.
set -euo pipefail
tst=$1 sandbox=$2
shift 2
zip=${TALIRO_WINDOWS_ZIP:-}
if [ -z "$zip" ] || [ ! -f "$zip" ]; then
    echo "Windows package checks skipped: no Windows package was built in this run" \
         "(./windows.sh builds Qt for Windows once and the package)."
    exit 77
fi
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

work=$(mktemp -d "${TMPDIR:-/tmp}/taliro-package-XXXXXX")
# No menu entries of the host for the installer's shortcuts.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export CUPS_SERVER=$work/cups/sock TALIRO_CUPS_DIR=$work/cups
cleanup() {
    WINEPREFIX=$work/prefix "$wineserver" -k 2>/dev/null || true
    "$sandbox" stop "$work/cups" || true
    rm -rf "$work"
}
trap cleanup EXIT

# The folder a user unpacks into, with Serbian letters in its name.
mkdir -p "$work/Čekovi"
unzip -q "$zip" -d "$work/Čekovi"
export TALIRO_PACKAGE_DIR="$work/Čekovi/TALIRO" TALIRO_WINE=$wine TALIRO_WINESERVER=$wineserver

# Printers first: Wine takes CUPS's queues when the prefix is made.
"$sandbox" start "$work/cups"
# Wine prints PostScript; a raw queue keeps it as sent (no filter runs).
"$sandbox" queue "$work/cups" Laser raw
"$sandbox" queue "$work/cups" Matricni raw
lpadmin -h "$CUPS_SERVER" -d Laser

# A prefix reporting Windows 10 (what Qt 6 requires), with DejaVu Sans
# installed as an installer would, as the dialogs' font too, and Serbian
# separators of numbers. Wine passes no QT_ variable of the Unix side to a
# Windows program, so the focus trace the checks follow is switched on in
# the prefix's own environment.
mkdir -p "$WINEPREFIX"
(unset DISPLAY; timeout 300 "$wine" wineboot -i >/dev/null 2>&1)
(unset DISPLAY; timeout 120 "$wine" winecfg -v win10 >/dev/null 2>&1)
# Wine links the user's Desktop, Documents and the like to the home folder of
# the machine: the prefix gets folders of its own, so that the installer's
# desktop shortcut stays in it.
for link in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$link" ]; then
        rm "$link"
        mkdir "$link"
    fi
done
fonts="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$fonts/"
cat > "$work/setup.reg" <<'EOR'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"DejaVu Sans (TrueType)"="DejaVuSans.ttf"
"DejaVu Sans Bold (TrueType)"="DejaVuSans-Bold.ttf"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS Shell Dlg"="DejaVu Sans"
"MS Shell Dlg 2"="DejaVu Sans"
"Tahoma"="DejaVu Sans"
"Segoe UI"="DejaVu Sans"

[HKEY_CURRENT_USER\Control Panel\International]
"sDecimal"=","
"sThousand"="."

[HKEY_CURRENT_USER\Environment]
"QT_LOGGING_RULES"="taliro.focus.debug=true"
EOR
(unset DISPLAY; timeout 120 "$wine" regedit /S "Z:$work/setup.reg" >/dev/null 2>&1)
"$wineserver" -w
if [ -n "${TALIRO_KEEP_PREFIX:-}" ]; then
    trap - EXIT
    echo "kept: $work"
fi

# A window manager, as on a desktop: it hands the keyboard to new windows.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    bash -c 'openbox >/dev/null 2>&1 & wm=$!; "$0" "$@"; rc=$?; kill $wm; exit $rc' "$tst" "$@"
