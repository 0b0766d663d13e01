#!/usr/bin/env bash
# A private CUPS server for tests: cups-sandbox.sh start DIR | stop DIR
# Clients reach it with CUPS_SERVER=DIR/sock; the machine's own printers are
# never touched. Queues made with "-v capture:/path" append every job's bytes
# to /path unchanged.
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
stop)
    if [ -f "$dir/pid" ]; then
        kill "$(cat "$dir/pid")" 2>/dev/null || true
        rm -f "$dir/pid"
    fi
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
