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
# loopback address; never on the network. On its socket it knows one user,
# taliro, without a password (a user taliro_lozinka, if a test makes it, must
# give one). Over TCP it is set up as an office's server should be: TLS on
# (ssl=on, with a certificate for 127.0.0.1 and localhost made at the first
# start and signed by a CA of its own, DIR/tls/ca.crt; DIR/tls/other-ca.crt
# is a second CA that signed nothing), and every user logs in with a password
# by SCRAM, but taliro_bez_scram, whose password the server asks in clear
# text (a server that offers no SCRAM). The machine's own clusters are never
# touched. Run as root, the server runs as the user postgres (initdb refuses
# root), which must own DIR.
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

# A CA of the sandbox's own and the server's certificate it signs (for
# 127.0.0.1 and localhost), in DIR/tls; the key readable by the server's
# user alone, as the server demands.
certificates() {
    local tls="$dir/tls" ec=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1)
    "${as[@]}" mkdir -p "$tls"
    (
        cd "$tls"
        "${as[@]}" openssl req -x509 -new -nodes "${ec[@]}" -days 7 -subj "/CN=TALIRO test CA" \
            -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
            -keyout ca.key -out ca.crt
        "${as[@]}" openssl req -x509 -new -nodes "${ec[@]}" -days 7 -subj "/CN=TALIRO test CA" \
            -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
            -keyout other-ca.key -out other-ca.crt
        "${as[@]}" openssl req -new -nodes "${ec[@]}" -subj /CN=127.0.0.1 \
            -keyout server.key -out server.csr
        "${as[@]}" sh -c 'printf "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n" > server.ext'
        "${as[@]}" openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial \
            -days 7 -extfile server.ext -out server.crt
        "${as[@]}" chmod 600 server.key ca.key other-ca.key
    ) > "$dir/openssl.log" 2>&1 || { cat "$dir/openssl.log" >&2; exit 1; }
}

case "$cmd" in
start)
    port=${2:-5433}
    listen=""
    tries=0
    # A port something already answers on is taken (another server).
    free_port() {
        while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
            port=$((port + 1))
            tries=$((tries + 1))
            [ "$tries" -lt 100 ] || { echo "no free port on 127.0.0.1" >&2; exit 1; }
        done
    }
    if [ -n "$tcp" ]; then
        free_port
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
        # One user, taliro_lozinka, must give a password on the socket (for
        # the tests of the password question); everyone else is trusted
        # there. Over TCP everyone gives a password, by SCRAM, but one user
        # whose password goes in clear text.
        hba="$dir/data/pg_hba.conf"
        sed -i '1i local all taliro_lozinka scram-sha-256' "$hba"
        sed -i 's/^\(host[[:space:]].*\)trust$/\1scram-sha-256/' "$hba"
        sed -i '0,/^host[[:space:]]/s//host    all             taliro_bez_scram 127.0.0.1\/32 password\n&/' "$hba"
        certificates
        printf "ssl = on\nssl_cert_file = '%s'\nssl_key_file = '%s'\n" \
            "$dir/tls/server.crt" "$dir/tls/server.key" >> "$dir/data/postgresql.conf"
    fi
    while :; do
        echo "$port" > "$dir/port"
        logged=$(stat -c %s "$dir/log" 2>/dev/null || echo 0)
        if "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w -t 60 \
            -o "-k '$dir' -c listen_addresses='$listen' -p $port -c fsync=off" start > /dev/null 2> "$dir/pg_ctl.err"; then
            break
        fi
        # Another sandbox, started at the same moment, took the free port
        # first: the next one.
        if [ -n "$tcp" ] && tail -c +"$((logged + 1))" "$dir/log" 2>/dev/null |
            grep -q "could not bind"; then
            port=$((port + 1))
            free_port
            continue
        fi
        echo "the PostgreSQL server did not start; see $dir/log" >&2
        cat "$dir/pg_ctl.err" "$dir/log" >&2 2>/dev/null || true
        exit 1
    done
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
