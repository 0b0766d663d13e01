#!/usr/bin/env bash
# A private CUPS server for tests:
#   cups-sandbox.sh start DIR            starts cupsd in DIR
#   cups-sandbox.sh queue DIR NAME KIND  adds a queue NAME whose jobs land in
#                                        DIR/NAME.out; KIND is "raw" (no paper
#                                        sizes, bytes kept as sent) or "laser"
#                                        (the paper sizes of test-laser.ppd;
#                                        PDF kept as sent)
#   cups-sandbox.sh stop DIR
# Clients reach it with CUPS_SERVER=DIR/sock; the machine's own printers are
# never touched. Every job's bytes are appended to the queue's .out file
# unchanged, and one line per job to NAME.out.jobs: job id, title, copies and
# the job's options, separated by tabs.
#
# Only cupsd and lpadmin are needed (Debian cups-daemon, cups-client): no
# driver or filter runs, so the generic drivers of the package "cups" are not.
set -euo pipefail
cmd=$1
dir=$(realpath -m "$2")

case "$cmd" in
start)
    mkdir -p "$dir"/{spool,cache,state,tmp,log,ppd,bin/backend}
    for sub in filter daemon cgi-bin notifier monitor; do
        [ -d /usr/lib/cups/$sub ] && cp -r /usr/lib/cups/$sub "$dir/bin/"
    done
    cat > "$dir/bin/backend/capture" <<'EOB'
#!/bin/sh
# With no arguments CUPS asks which devices this backend offers.
[ $# -eq 0 ] && { echo 'direct capture "Unknown" "Test capture"'; exit 0; }
out=${DEVICE_URI#capture:}
if [ $# -ge 6 ]; then cat "$6" >> "$out"; else cat >> "$out"; fi
printf '%s\t%s\t%s\t%s\n' "$1" "$3" "$4" "$5" >> "$out.jobs"
EOB
    chmod 0700 "$dir/bin/backend/capture"
    cat > "$dir/cupsd.conf" <<EOC
Listen $dir/sock
Browsing Off
WebInterface No
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOC
    cat > "$dir/cups-files.conf" <<EOC
ServerRoot $dir
StateDir $dir/state
CacheDir $dir/cache
RequestRoot $dir/spool
TempDir $dir/tmp
ServerBin $dir/bin
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Sandboxing relaxed
EOC
    /usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" > "$dir/log/cupsd.out" 2>&1 &
    echo $! > "$dir/pid"
    for _ in $(seq 1 100); do
        if [ -S "$dir/sock" ] && CUPS_SERVER="$dir/sock" lpstat -r >/dev/null 2>&1; then
            exit 0
        fi
        sleep 0.1
    done
    echo "cupsd did not start; see $dir/log" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null >&2 || true
    exit 1
    ;;
queue)
    name=$3
    case "$4" in
    raw) model=(-m raw) ;;
    laser) model=(-P "$(dirname "$(realpath "$0")")/test-laser.ppd") ;;
    *) echo "unknown queue kind: $4" >&2; exit 2 ;;
    esac
    # lpadmin calls drivers "deprecated" on every use; the queue is made all the same.
    lpadmin -h "$dir/sock" -p "$name" -E -v "capture:$dir/$name.out" "${model[@]}" 2>&1 \
        | grep -v 'deprecated' >&2 || true
    CUPS_SERVER="$dir/sock" lpstat -p "$name" >/dev/null
    ;;
stop)
    if [ -f "$dir/pid" ]; then
        kill "$(cat "$dir/pid")" 2>/dev/null || true
        rm -f "$dir/pid"
    fi
    ;;
*)
    echo "usage: $0 start|stop DIR | queue DIR NAME raw|laser" >&2
    exit 2
    ;;
esac
