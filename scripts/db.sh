#!/usr/bin/env bash
# The project's own MariaDB, kept in a folder of the checkout (or of a build).
#
#   scripts/db.sh start     create the data folder when needed and start the server
#   scripts/db.sh stop      stop it
#   scripts/db.sh status    say whether it runs
#   scripts/db.sh migrate   apply the new files of db/migrations to the schema
#   scripts/db.sh demo      migrate, then load db/demo once
#   scripts/db.sh client    open the command-line client on the schema
#   scripts/db.sh env       print the KR_TEST_DB_* variables for the tests
#
# Settings (environment): KR_DB_DIR (default .local/mariadb), KR_DB_PORT
# (default 3407), KR_DB_NAME (default korvane). It never touches a system-wide
# server: its own data folder, socket, port and pid file.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${KR_DB_DIR:-$root/.local/mariadb}"
port="${KR_DB_PORT:-3407}"
name="${KR_DB_NAME:-korvane}"
data="$dir/data"
sock="$dir/mysqld.sock"
pidf="$dir/mysqld.pid"
logf="$dir/mysqld.log"
# Account the tests and the loader use over TCP (local to this database only).
admin_user="${KR_DB_ADMIN_USER:-kr_admin}"
admin_pass="${KR_DB_ADMIN_PASSWORD:-kr_admin}"

client() { mariadb --no-defaults --socket="$sock" -uroot "$@"; }

running() { [ -S "$sock" ] && mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1; }

cmd_start() {
    mkdir -p "$dir"
    if running; then return 0; fi
    if [ ! -d "$data/mysql" ]; then
        mariadb-install-db --no-defaults --datadir="$data" --user="$(id -un)" \
            --auth-root-authentication-method=socket --skip-test-db > "$dir/install.log" 2>&1 \
            || { cat "$dir/install.log" >&2; echo "Database folder could not be created: $data" >&2; exit 1; }
    fi
    rm -f "$sock"
    mariadbd --no-defaults --datadir="$data" --socket="$sock" --port="$port" --bind-address=127.0.0.1 \
        --pid-file="$pidf" --log-error="$logf" --user="$(id -un)" --skip-name-resolve \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
        --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=2 --max-connections=1000 \
        --event-scheduler=ON >/dev/null 2>&1 &
    for _ in $(seq 1 300); do
        if running; then break; fi
        sleep 0.1
    done
    if ! running; then
        echo "The database did not start; see $logf" >&2
        tail -n 20 "$logf" >&2 || true
        exit 1
    fi
    client -e "CREATE USER IF NOT EXISTS '$admin_user'@'127.0.0.1' IDENTIFIED BY '$admin_pass';
               CREATE USER IF NOT EXISTS '$admin_user'@'localhost' IDENTIFIED BY '$admin_pass';
               GRANT ALL PRIVILEGES ON *.* TO '$admin_user'@'127.0.0.1' WITH GRANT OPTION;
               GRANT ALL PRIVILEGES ON *.* TO '$admin_user'@'localhost' WITH GRANT OPTION;"
}

cmd_stop() {
    if running; then
        mariadb-admin --no-defaults --socket="$sock" -uroot shutdown
    fi
    for _ in $(seq 1 100); do
        [ -f "$pidf" ] || break
        sleep 0.1
    done
}

cmd_status() {
    if running; then echo "MariaDB runs: 127.0.0.1:$port, socket $sock, data $data"; else echo "MariaDB is stopped ($data)"; return 1; fi
}

# Applies the numbered files of a folder once each, in order, recording them.
apply_folder() {
    local folder="$1" kind="$2"
    client -e "CREATE DATABASE IF NOT EXISTS \`$name\` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
               CREATE TABLE IF NOT EXISTS \`$name\`.schema_migrations (
                   name VARCHAR(190) NOT NULL PRIMARY KEY,
                   kind VARCHAR(16) NOT NULL,
                   applied_at DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP) ENGINE=InnoDB;"
    [ -d "$folder" ] || return 0
    local file base done
    for file in $(ls "$folder"/*.sql 2>/dev/null | sort); do
        base="$(basename "$file")"
        done=$(client -N -B -e "SELECT COUNT(*) FROM \`$name\`.schema_migrations WHERE name='${base//\'/}' AND kind='$kind'")
        [ "$done" = "0" ] || continue
        if ! client --database="$name" < "$file"; then
            echo "Applying $kind file $base failed; nothing after it was applied." >&2
            exit 1
        fi
        client -e "INSERT INTO \`$name\`.schema_migrations (name, kind) VALUES ('${base//\'/}', '$kind')"
        echo "applied $kind $base"
    done
}

cmd_migrate() { running || cmd_start; apply_folder "$root/db/migrations" migration; }
cmd_demo() { cmd_migrate; apply_folder "$root/db/demo" demo; }

cmd_env() {
    cat <<ENV
export KR_TEST_DB_HOST=127.0.0.1
export KR_TEST_DB_PORT=$port
export KR_TEST_DB_NAME=$name
export KR_TEST_DB_USER=$admin_user
export KR_TEST_DB_PASSWORD=$admin_pass
export KR_TEST_DB_SOCKET=$sock
ENV
}

case "${1:-}" in
    start) cmd_start ;;
    stop) cmd_stop ;;
    status) cmd_status ;;
    migrate) cmd_migrate ;;
    demo) cmd_demo ;;
    client) shift; client --database="$name" "$@" ;;
    env) cmd_env ;;
    *) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
