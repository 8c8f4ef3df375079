#!/usr/bin/env bash
# Runs a command with a throwaway PostgreSQL cluster that listens only on a Unix socket in a
# temporary folder, and tells the tests where it is (OVELT_TEST_PGHOST, OVELT_TEST_PGPORT).
# The cluster is stopped and removed however the command ends.
set -euo pipefail

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [[ -z "$bindir" ]]; then
    echo "PostgreSQL server binaries not found" >&2
    exit 1
fi

dir=$(mktemp -d /tmp/ovelt-pg.XXXXXX)
port=55432
as_pg=()
if [[ $(id -u) -eq 0 ]]; then
    chown postgres "$dir"
    as_pg=(runuser -u postgres --)
fi

stop() {
    "${as_pg[@]}" "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$dir"
}
trap stop EXIT

"${as_pg[@]}" "$bindir/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --no-locale >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
"${as_pg[@]}" "$bindir/pg_ctl" -D "$dir/data" -o "-k $dir -p $port -c listen_addresses=" \
    -l "$dir/server.log" -w start >/dev/null \
    || { cat "$dir/server.log" >&2; exit 1; }

export OVELT_TEST_PGHOST="$dir"
export OVELT_TEST_PGPORT="$port"
"$@"
