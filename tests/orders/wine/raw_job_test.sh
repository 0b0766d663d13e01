#!/usr/bin/env bash
# The Windows spooler's raw job under Wine: raw_job.exe hands files to Wine's
# spooler, which passes them on to a private cupsd; each must arrive in the
# raw capture queue as one job, byte for byte.
#   raw_job_test.sh WINE64 WINESERVER RAW_JOB_EXE CUPS_SANDBOX GOLDEN_DIR
set -euo pipefail
wine=$1 wineserver=$2 exe=$3 sandbox=$4 golden=$5

work=$(mktemp -d "${TMPDIR:-/tmp}/taliro-wine-XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all CUPS_SERVER=$work/cups/sock
# No Mono or Gecko installer, and no window, in the fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    "$sandbox" stop "$work/cups" || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$sandbox" start "$work/cups"
"$sandbox" queue "$work/cups" Matrica raw
mkdir -p "$WINEPREFIX"

# Every byte value, control codes and the upper half included.
for i in $(seq 0 255); do
    # shellcheck disable=SC2059
    printf "\\$(printf '%03o' "$i")"
done > "$work/all-bytes.bin"
[ "$(stat -c %s "$work/all-bytes.bin")" -eq 256 ] || fail "the byte file is not 256 bytes"

# Wine's first start in a fresh prefix sets the prefix up and takes the
# printers of CUPS under their CUPS names.
files=("$golden/default-1.prn" "$golden/shifted.prn" "$work/all-bytes.bin")
: > "$work/expected.out"
n=0
for f in "${files[@]}"; do
    n=$((n + 1))
    timeout 120 "$wine" "$exe" Matrica "Virman $n" "Z:$f" || fail "job $n was refused"
    cat "$f" >> "$work/expected.out"
done

jobs=$work/cups/Matrica.out.jobs
for _ in $(seq 1 300); do
    [ -f "$jobs" ] && [ "$(wc -l < "$jobs")" -ge "$n" ] && break
    sleep 0.1
done
[ -f "$jobs" ] && [ "$(wc -l < "$jobs")" -eq "$n" ] || fail "expected $n jobs in the queue"
cmp "$work/expected.out" "$work/cups/Matrica.out" || fail "the bytes that arrived differ"
titles=$(cut -f2 "$jobs" | paste -sd '|')
[ "$titles" = "Virman 1|Virman 2|Virman 3" ] || fail "job titles: $titles"

# A printer the spooler does not know: refused with the system's message.
if timeout 120 "$wine" "$exe" Nema "Virman" "Z:${files[0]}" 2> "$work/error.txt"; then
    fail "a job for a missing printer was taken"
fi
[ -s "$work/error.txt" ] || fail "no message for a missing printer"
echo "refused as expected: $(tr -d '\r' < "$work/error.txt")"
echo "$n raw jobs arrived unchanged through Wine's spooler"
