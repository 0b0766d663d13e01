#!/usr/bin/env bash
# A private PostgreSQL server for tests:
#   pg-sandbox.sh start [--tcp] DIR [PORT [OWNER]]
#                                    makes a cluster in DIR/data (once) and
#                                    starts it; prints PGHOST=DIR and PGPORT.
#                                    With OWNER (a process id) the server is
#                                    also stopped once that process has ended,
#                                    however it ended. With --tcp it also
#                                    listens on 127.0.0.1 (for a client that
#                                    cannot use the socket, such as a Windows
#                                    program under Wine), at PORT or, when
#                                    that is taken, the next free port.
#   pg-sandbox.sh createdb DIR NAME  a fresh, empty database NAME
#   pg-sandbox.sh stop DIR [immediate]
#                                    stops the server (fast: open
#                                    transactions are rolled back;
#                                    immediate: at once, as a crash)
# The server listens on its socket in DIR and, only with --tcp, on the
# loopback address; never on the network. It knows one user, taliro, without
# a password (a user taliro_lozinka, if a test makes it, must give one). The
# machine's own clusters are never touched. Run as root, the server runs as
# the user postgres (initdb refuses root), which must own DIR.
set -euo pipefail
cmd=$1
shift
tcp=""
if [ "$cmd" = start ] && [ "${1:-}" = "--tcp" ]; then
    tcp=1
    shift
fi
dir=$(realpath -m "$1")
bin=/usr/lib/postgresql/15/bin
if [ "$(id -u)" -eq 0 ]; then
    as=(runuser -u postgres --)
else
    as=()
fi

case "$cmd" in
start)
    port=${2:-5433}
    listen=""
    if [ -n "$tcp" ]; then
        # A port something already answers on is taken (another server).
        tries=0
        while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
            port=$((port + 1))
            tries=$((tries + 1))
            [ "$tries" -lt 100 ] || { echo "no free port on 127.0.0.1" >&2; exit 1; }
        done
        listen=127.0.0.1
    fi
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then
        chmod 755 "$dir"
        chown postgres "$dir"
    fi
    if [ ! -f "$dir/data/PG_VERSION" ]; then
        "${as[@]}" "$bin/initdb" -D "$dir/data" -U taliro --auth=trust -E UTF8 \
            --locale=C.UTF-8 > "$dir/initdb.log" 2>&1 \
            || { cat "$dir/initdb.log" >&2; exit 1; }
        # One user, taliro_lozinka, must give a password (for the tests of
        # the password question); everyone else is trusted.
        sed -i '1i local all taliro_lozinka scram-sha-256' "$dir/data/pg_hba.conf"
    fi
    echo "$port" > "$dir/port"
    if ! "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w -t 60 \
        -o "-k '$dir' -c listen_addresses='$listen' -p $port -c fsync=off" start > /dev/null; then
        echo "the PostgreSQL server did not start; see $dir/log" >&2
        cat "$dir/log" >&2 2>/dev/null || true
        exit 1
    fi
    if [ -n "${3:-}" ]; then
        owner=$3
        (
            while kill -0 "$owner" 2>/dev/null; do sleep 1; done
            [ -f "$dir/data/postmaster.pid" ] &&
                "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop > /dev/null 2>&1
        ) < /dev/null > /dev/null 2>&1 &
        disown
    fi
    echo "PGHOST=$dir"
    echo "PGPORT=$port"
    ;;
createdb)
    port=$(cat "$dir/port")
    "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U taliro -d postgres \
        -c "CREATE DATABASE \"$2\""
    ;;
stop)
    # "immediate" stops as a crash would: no session finishes what it was
    # doing (with "fast", a session whose lock another one's end releases
    # could still commit before its own end).
    mode=${2:-fast}
    if [ -f "$dir/data/postmaster.pid" ]; then
        "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m "$mode" -w stop > /dev/null
    fi
    ;;
*)
    echo "usage: $0 start [--tcp] DIR [PORT [OWNER]] | createdb DIR NAME | stop DIR" >&2
    exit 2
    ;;
esac
