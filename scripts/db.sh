#!/usr/bin/env bash
# The project's own MariaDB, kept in a folder of the checkout (or of a build).
#
#   scripts/db.sh start     create the data folder when needed and start the server
#   scripts/db.sh stop      stop it (found by its data folder when its socket is gone)
#   scripts/db.sh status    say whether it runs
#   scripts/db.sh migrate   apply the new files of db/migrations to the schema, then
#                           give the existing accounts their rights (what they add
#                           included) and take away those the lists no longer hold,
#                           never a right that stays, so a running plant may be
#                           migrated; names the accounts it gave their rights and
#                           any account of the settings that it could not find
#   scripts/db.sh demo      migrate, load db/demo once, then accounts
#   scripts/db.sh accounts  create or update the database accounts and their rights
#   scripts/db.sh client    open the command-line client on the schema
#   scripts/db.sh env       print the KR_TEST_DB_* variables for the tests (makes
#                           the tests' account, whose random password is kept
#                           in <data folder>/admin.password, readable by this user only)
#
# Settings (environment): KR_DB_DIR (default .local/mariadb), KR_DB_PORT
# (default 3407), KR_DB_NAME (default korvane), KR_DB_MIGRATIONS (the folder
# of migration files, default db/migrations). It never touches a system-wide
# server: its own data folder, socket, port and pid file.
# Accounts: KR_DB_SERVER_USER / KR_DB_SERVER_PASSWORD (the server's own
# account, as in its ini "MYSQL_SERVER/User" and "MYSQL_SERVER/Password";
# default the demo values), KR_DB_ACCOUNT_HOST (default %), and
# KR_DB_PASSWORD_<ACCOUNT> (upper case, e.g. KR_DB_PASSWORD_KR_OFFICE) to set
# a program account's password (default: the one stored in mysql_accounts; it
# may not hold "#", ";" or "|").
# Passwords are never printed, but for "env" (the tests' account).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${KR_DB_DIR:-$root/.local/mariadb}"
# A relative folder is one of the folder this was started from. The path is
# made canonical once (no trailing slash, links resolved, even where the
# folder is gone), as the kernel names a server's working folder.
case "$dir" in /*) ;; *) dir="$PWD/$dir" ;; esac
dir="$(realpath -m -- "$dir")"
port="${KR_DB_PORT:-3407}"
name="${KR_DB_NAME:-korvane}"
data="$dir/data"
sock="$dir/mysqld.sock"
pidf="$dir/mysqld.pid"
logf="$dir/mysqld.log"
# The loader uses root over the socket (no password; only this user can
# reach the socket). The tests reach the database over TCP with the account
# below, made only when "env" asks for it, with a random password kept in a
# file only this user can read.
admin_user="${KR_DB_ADMIN_USER:-kr_admin}"
admin_pass_file="$dir/admin.password"

client() { mariadb --no-defaults --default-character-set=utf8mb4 --socket="$sock" -uroot "$@"; }

running() { [ -S "$sock" ] && mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1; }

# Whether a process runs (a zombie no longer serves).
alive() { local state; state="$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)"; [ -n "$state" ] && [ "$state" != Z ]; }

# The data folder a process of this user serves, from its command line.
datadir_of() { tr '\0' '\n' < "/proc/$1/cmdline" 2>/dev/null | sed -n 's/^--datadir=//p' | head -n 1; }

# Whether a server process serves this very data folder. It works in its
# data folder, so its working folder is compared by identity, not by its
# text (another checkout's folder may have the same path text); a folder
# deleted under it matches by its path and the server's command line.
serves_data() {
    local cwd
    [ "/proc/$1/cwd" -ef "$data" ] && return 0
    cwd="$(readlink "/proc/$1/cwd" 2>/dev/null)" || return 1
    [ "$cwd" = "$data (deleted)" ] && [ "$(datadir_of "$1")" = "$data" ]
}

# The pid of this user's MariaDB server of this data folder: it may run on
# without its socket and pid file (a data folder deleted under it).
server_pid() {
    local proc comm
    for proc in /proc/[0-9]*; do
        [ -O "$proc" ] && { read -r comm < "$proc/comm"; } 2>/dev/null && [ "$comm" = mariadbd ] || continue
        if serves_data "${proc#/proc/}"; then echo "${proc#/proc/}"; return 0; fi
    done
    return 1
}

# What listens on the port: the program, its pid and the data folder of a
# MariaDB server where they can be read; nothing when the port is free.
port_holder() {
    local line name pid folder
    line="$(ss -Hltnp "sport = :$port" 2>/dev/null | head -n 1)" || return 0
    [ -n "$line" ] || return 0
    if [[ "$line" =~ users:\(\(\"([^\"]*)\",pid=([0-9]+) ]]; then
        name="${BASH_REMATCH[1]}"
        pid="${BASH_REMATCH[2]}"
        folder="$(datadir_of "$pid")"
        echo "$name (pid $pid${folder:+, data folder $folder})"
    else
        echo "a process of another user"
    fi
}

cmd_start() {
    mkdir -p "$dir"
    if running; then return 0; fi
    # The port held by another program (or by this folder's own server, its
    # socket gone) would keep it from starting: say what holds it.
    local holder pid
    holder="$(port_holder)"
    if [ -n "$holder" ]; then
        echo "The database cannot start: port $port is held by $holder." >&2
        if pid="$(server_pid)"; then
            echo "That is the database of $data, running without its socket; scripts/db.sh stop (with the same KR_DB_DIR) stops it." >&2
        fi
        exit 1
    fi
    # Its temporary tables in a folder of its own: a cleaner of the shared
    # temporary folder must not pull them away under a running statement,
    # and a server clears every temporary table of its temporary folder as
    # it starts (the set-up's too), so that another database's, or another
    # set-up's beside it, are never its own to clear.
    mkdir -p "$dir/tmp"
    chmod 700 "$dir/tmp"
    if [ ! -d "$data/mysql" ]; then
        mariadb-install-db --no-defaults --datadir="$data" --user="$(id -un)" --tmpdir="$dir/tmp" \
            --auth-root-authentication-method=socket --skip-test-db > "$dir/install.log" 2>&1 \
            || { cat "$dir/install.log" >&2; echo "Database folder could not be created: $data" >&2; exit 1; }
    fi
    rm -f "$sock"
    mariadbd --no-defaults --datadir="$data" --socket="$sock" --port="$port" --bind-address=127.0.0.1 \
        --tmpdir="$dir/tmp" \
        --pid-file="$pidf" --log-error="$logf" --user="$(id -un)" --skip-name-resolve \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
        --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=2 --max-connections=1000 \
        --transaction-isolation=READ-COMMITTED --automatic-sp-privileges=OFF \
        --event-scheduler=ON >/dev/null 2>&1 &
    for _ in $(seq 1 300); do
        if running; then break; fi
        sleep 0.1
    done
    if ! running; then
        echo "The database did not start; see $logf" >&2
        tail -n 20 "$logf" >&2 || true
        holder="$(port_holder)"
        [ -z "$holder" ] || echo "Port $port is held by $holder." >&2
        exit 1
    fi
    # An account left with a known password by an earlier version gets a
    # random one.
    if [ "$(client -N -B -e "SELECT COUNT(*) FROM mysql.user WHERE user = $(sql_quote "$admin_user")")" != "0" ]; then
        admin_account
    fi
}

# The random password of the tests' account (made on first use).
admin_password() {
    if [ ! -s "$admin_pass_file" ]; then
        (umask 077; head -c 24 /dev/urandom | base64 | tr -d '/+=\n' > "$admin_pass_file")
    fi
    chmod 600 "$admin_pass_file"
    cat "$admin_pass_file"
}

# Creates the tests' account (local addresses only) or sets its password.
admin_account() {
    local pass host
    pass="$(admin_password)"
    {
        for host in 127.0.0.1 localhost; do
            echo "SET @kr_pwd = $(sql_quote "$pass");"
            account_sql "$admin_user" "$host"
            echo "GRANT ALL PRIVILEGES ON *.* TO $(sql_quote "$admin_user")@$(sql_quote "$host") WITH GRANT OPTION;"
        done
    } | client
}

cmd_stop() {
    local pid holder
    if running; then
        mariadb-admin --no-defaults --socket="$sock" -uroot shutdown
    elif pid="$(server_pid)"; then
        # Its socket is gone (its folder deleted under it): it is stopped by
        # its pid, which shuts it down in order as the command would.
        echo "The database of $data runs without its socket (pid $pid); stopping it." >&2
        kill -TERM "$pid"
        for _ in $(seq 1 600); do
            alive "$pid" || break
            sleep 0.1
        done
        if alive "$pid"; then
            echo "The database of $data (pid $pid) did not stop." >&2
            exit 1
        fi
    else
        holder="$(port_holder)"
        [ -z "$holder" ] || echo "The database of $data does not run; port $port is held by $holder." >&2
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
    done="$(client -N -B -e "SELECT name FROM \`$name\`.schema_migrations WHERE kind='$kind'")"
    for file in $(ls "$folder"/*.sql 2>/dev/null | sort); do
        base="$(basename "$file")"
        if grep -qxF "${base//\'/}" <<< "$done"; then continue; fi
        if ! client --database="$name" < "$file"; then
            echo "Applying $kind file $base failed; nothing after it was applied." >&2
            exit 1
        fi
        client -e "INSERT INTO \`$name\`.schema_migrations (name, kind) VALUES ('${base//\'/}', '$kind')"
        echo "applied $kind $base"
    done
}

# A routine that a file drops and creates again keeps the rights the accounts
# hold on it: with the server's default, dropping a routine takes every
# account's rights on it away, and a running plant's calls would be refused
# until the rights were given again. The rights stay with the routine's name
# instead (a routine dropped for good loses them when the accounts get their
# rights). The server starts so; one started before is told here.
keep_routine_rights() {
    client -e "SET GLOBAL automatic_sp_privileges = OFF"
}

# The accounts that exist get their rights on what the new files add.
cmd_migrate() {
    running || cmd_start
    keep_routine_rights
    apply_folder "${KR_DB_MIGRATIONS:-$root/db/migrations}" migration
    cmd_accounts rights
}
cmd_demo() {
    running || cmd_start
    keep_routine_rights
    apply_folder "${KR_DB_MIGRATIONS:-$root/db/migrations}" migration
    apply_folder "$root/db/demo" demo
    cmd_accounts
}

# Rights per account kind: routines to EXECUTE and views to SELECT, plus
# table rights where a program reads or writes a table directly (only the
# objects that exist are granted).
rights_server_routines="proc_get_instance_interface proc_get_instance_modules proc_get_user_modules
    proc_get_user_by_name func_GetUserType_By_Name proc_Reset_SlabsStock proc_Manifest_Reset
    proc_ManifestAutoUpdate proc_ManifestAutoUpdate_Reset
    proc_Manifest_ResetAllReworks proc_ManifestActivity_Add_Project
    proc_ManifestActivity_Add_Nesting proc_ManifestActivity_RemoveUser proc_Nesting_CancelSlab
    proc_Feeder_RemoveOldPrograms proc_Feeder_ProgramInfo proc_Feeder_ChangeLocation proc_Feeder_ChangeLine
    proc_Manifest_ImportBegin
    proc_Manifest_ImportApply proc_SlabsStock_ImportBegin proc_SlabsStock_ImportApply
    proc_Manifest_ReworksImportBegin proc_Manifest_ReworksImportApply"
rights_server_views="view_server_settings view_module_settings view_slabs_stock view_orders view_nestedslabs_place
    view_nestedslabs_feeder_pgm view_nestedslabs_backup view_nestedslabs_standing view_nestedslabs_feeder"
rights_server_tables="slabs:SELECT cutting_programs:INSERT manifest_activity:DROP"
rights_common_views="view_module_settings view_slabs_stock view_part_types"
rights_office_routines="proc_Holiday_BankHolidays proc_Holiday_StaffData proc_Holiday_SetHoliday_Working
    proc_Holiday_SetHoliday_Planning proc_Holiday_SetHoliday_Approved proc_Statistic_ProgramInfo
    proc_Feeder_Standing_ProgramInfo proc_Feeder_ChangeLocation proc_Feeder_ChangeStatus proc_Feeder_ChangeLine
    proc_OrderInfo proc_Order_AddPart proc_Order_SaveErrors proc_Order_Suspend proc_Manifest_RemovePart
    proc_Manifest_SetAsRework proc_Statistic_Order proc_Statistic_Manifest proc_Statistic_SlabsArea
    proc_UpstandStrips_FullList func_GetOrderData_MinixColour proc_Nesting_AssignSlab
    proc_Nesting_AddPartDetails proc_Nesting_AssignSlab_Stock proc_Nesting_AddPartDetails_Stock
    proc_Nesting_AddSlabData func_CheckSlabID func_PartStandingSlab func_NestingRefusal func_minix_colours"
rights_office_views="view_machining_layers view_tapholediameters view_orders_errors view_parts_errors
    view_holiday_staff view_nestedslabs view_nestedslabs_feeder view_nestedslabs_standing view_manifest_summary
    view_manifest_activity view_stockproduction"
rights_office_tables="materials:SELECT,INSERT,UPDATE,DELETE slabs:SELECT,INSERT,UPDATE,DELETE
    colours:SELECT,INSERT,UPDATE,DELETE cutting_programs:SELECT,INSERT,UPDATE"
rights_line_routines="proc_Statistic_ProgramInfo proc_Scanner_OrderInfo"
rights_line_views=""
rights_cnc_routines="proc_Scanner_OrderInfo"
rights_cnc_views="view_machining_layers view_tapholediameters"
rights_info_routines="proc_Scanner_OrderInfo proc_Statistic_ProgramInfo"
rights_info_views="view_machining_layers view_tapholediameters"

sql_quote() { local v="${1//\\/\\\\}"; printf "'%s'" "${v//\'/\'\'}"; }

# Prints the statements that give one account its rights (existing objects
# only) and take away those the lists no longer hold. The grants come first
# and a revoke names only a right that is not wanted: a right that stays is
# never missing, not for an instant, so a running plant can be migrated (a
# revoke-all-then-grant would refuse the programs' calls in between).
# Reads what grant_sql works from, once for all accounts: the schema's
# routines, views and tables ($existing: "ROUTINE name" -> PROCEDURE or
# FUNCTION, "VIEW name" and "TABLE name" -> 1) and the rights each account
# holds on it ($held). A run of grant_sql changes the rights of its own
# account only. (No program runs per object: on a busy machine each would
# cost a second.)
read_rights() {
    local kind object
    while read -r kind object; do
        case "$kind" in
            PROCEDURE | FUNCTION) existing["ROUTINE $object"]="$kind" ;;
            VIEW | TABLE) existing["$kind $object"]=1 ;;
        esac
    done <<< "$(client -N -B -e "SELECT CONCAT(ROUTINE_TYPE, ' ', ROUTINE_NAME) FROM information_schema.ROUTINES
                                  WHERE ROUTINE_SCHEMA = $(sql_quote "$name")
                                 UNION ALL SELECT CONCAT(IF(TABLE_TYPE = 'VIEW', 'VIEW ', 'TABLE '), TABLE_NAME)
                                  FROM information_schema.TABLES WHERE TABLE_SCHEMA = $(sql_quote "$name")")"
    local who="CONCAT(QUOTE(User), '@', QUOTE(Host))" mine="Db = $(sql_quote "$name")"
    held="$(client -N -B -e "SELECT $who, 'SCHEMA', Db, '-' FROM mysql.db WHERE $mine
                             UNION ALL SELECT $who, 'TABLE', Table_name, Table_priv FROM mysql.tables_priv
                              WHERE $mine AND Table_priv <> ''
                             UNION ALL SELECT $who, Routine_type, Routine_name, Proc_priv FROM mysql.procs_priv
                              WHERE $mine AND Proc_priv <> ''")"
}

grant_sql() {
    local account="$1" routines="$2" views="$3" tables="$4" kind obj item
    local -A want_routine=() want_table=()
    for obj in $routines; do
        kind="${existing["ROUTINE $obj"]:-}"
        if [ -n "$kind" ]; then
            echo "GRANT EXECUTE ON $kind \`$name\`.\`$obj\` TO $account;"
            want_routine["$kind ${obj,,}"]=1
        fi
    done
    for obj in $views; do
        if [ -n "${existing["VIEW $obj"]:-}" ]; then
            echo "GRANT SELECT ON \`$name\`.\`$obj\` TO $account;"
            want_table["$obj"]+=",SELECT"
        fi
    done
    for item in $tables; do
        if [ -n "${existing["TABLE ${item%%:*}"]:-}" ]; then
            echo "GRANT ${item#*:} ON \`$name\`.\`${item%%:*}\` TO $account;"
            want_table["${item%%:*}"]+=",${item#*:}"
        fi
    done
    # Then what the account holds beyond the lists goes: its global rights,
    # its rights on the whole schema, and each table, view or routine right
    # that the lists do not give. Its rights on other schemas (another
    # instance's module database) stay.
    echo "REVOKE ALL PRIVILEGES ON *.* FROM $account;"
    echo "REVOKE GRANT OPTION ON *.* FROM $account;"
    local owner level object rights right drop
    local -a privileges
    while IFS=$'\t' read -r owner level object rights; do
        [ "$owner" = "$account" ] || continue
        case "$level" in
            SCHEMA) echo "REVOKE ALL PRIVILEGES ON \`${name//\`/\`\`}\`.* FROM $account;"; continue ;;
        esac
        drop=""
        IFS=, read -r -a privileges <<< "$rights"
        for right in "${privileges[@]}"; do
            right="${right^^}"
            [ "$right" != GRANT ] || right="GRANT OPTION"
            if [ "$level" = TABLE ]; then
                [[ ",${want_table[$object]:-}," == *",$right,"* ]] && continue
            else
                [ "$right" = EXECUTE ] && [ -n "${want_routine["$level ${object,,}"]:-}" ] && continue
            fi
            drop+="${drop:+, }$right"
        done
        [ -n "$drop" ] || continue
        if [ "$level" = TABLE ]; then
            echo "REVOKE $drop ON \`$name\`.\`${object//\`/\`\`}\` FROM $account;"
        else
            echo "REVOKE $drop ON $level \`$name\`.\`${object//\`/\`\`}\` FROM $account;"
        fi
    done <<< "$held"
}

# Creates the account if needed and sets its password from @kr_pwd (set by the
# caller inside the same client run, so the password stays off command lines).
account_sql() {
    local user="$1" host="$2"
    cat <<SQL
SET @kr_user = $(sql_quote "$user"), @kr_host = $(sql_quote "$host");
SET @kr_sql = CONCAT('CREATE USER IF NOT EXISTS ', QUOTE(@kr_user), '@', QUOTE(@kr_host), ' IDENTIFIED BY ', QUOTE(@kr_pwd));
PREPARE kr_stmt FROM @kr_sql; EXECUTE kr_stmt; DEALLOCATE PREPARE kr_stmt;
SET @kr_sql = CONCAT('ALTER USER ', QUOTE(@kr_user), '@', QUOTE(@kr_host), ' IDENTIFIED BY ', QUOTE(@kr_pwd));
PREPARE kr_stmt FROM @kr_sql; EXECUTE kr_stmt; DEALLOCATE PREPARE kr_stmt;
SET @kr_pwd = NULL, @kr_sql = NULL;
SQL
}

# With "make", creates the accounts and sets their passwords too; without,
# only the accounts that exist get their rights again (a migration's new
# objects) and no password changes.
cmd_accounts() {
    running || cmd_start
    local make="${1:-make}"
    local host="${KR_DB_ACCOUNT_HOST:-%}"
    local server_user="${KR_DB_SERVER_USER:-krserver}"
    local server_pass="${KR_DB_SERVER_PASSWORD-GrevTask!Mo_Depot&7153x}"
    local account user profile var pass routines views tables held
    local -A existing=()
    read_rights
    account="$(sql_quote "$server_user")@$(sql_quote "$host")"
    if [ "$make" = make ] || account_exists "$server_user" "$host"; then
        {
            if [ "$make" = make ]; then
                echo "SET @kr_pwd = $(sql_quote "$server_pass");"
                account_sql "$server_user" "$host"
            fi
            grant_sql "$account" "$rights_server_routines" "$rights_server_views" "$rights_server_tables"
        } | client || { echo "The server account could not be set up." >&2; exit 1; }
        said "$make" "$server_user" server
    else
        missing "$server_user" "$host" server
    fi

    while IFS=$'\t' read -r user profile; do
        [ -n "$user" ] || continue
        case "$profile" in
            OFFICE) routines="$rights_office_routines"; views="$rights_common_views $rights_office_views"; tables="$rights_office_tables" ;;
            LINE) routines="$rights_line_routines"; views="$rights_common_views $rights_line_views"; tables="" ;;
            CNC) routines="$rights_cnc_routines"; views="$rights_common_views $rights_cnc_views"; tables="" ;;
            INFO) routines="$rights_info_routines"; views="$rights_common_views $rights_info_views"; tables="" ;;
            *) continue ;;
        esac
        if [ "$make" != make ] && ! account_exists "$user" "$host"; then
            missing "$user" "$host" "${profile,,}"
            continue
        fi
        var="${user^^}"
        var="KR_DB_PASSWORD_${var//[!ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789]/_}"
        pass="${!var-}"
        # The password travels in a frame of the log-in, which "#", ";" and
        # "|" would break.
        case "$pass" in
            *'#'* | *';'* | *'|'*) echo "$var: a password may not hold '#', ';' or '|'." >&2; exit 1 ;;
        esac
        account="$(sql_quote "$user")@$(sql_quote "$host")"
        {
            if [ "$make" = make ]; then
                if [ -n "${!var+x}" ]; then
                    echo "UPDATE \`$name\`.mysql_accounts SET pwd = $(sql_quote "$pass") WHERE mysql_user = $(sql_quote "$user");"
                fi
                echo "SET @kr_pwd = (SELECT pwd FROM \`$name\`.mysql_accounts WHERE mysql_user = $(sql_quote "$user"));"
                account_sql "$user" "$host"
            fi
            grant_sql "$account" "$routines" "$views" "$tables"
        } | client || { echo "The account $user could not be set up." >&2; exit 1; }
        said "$make" "$user" "${profile,,}"
    done < <(client -N -B -e "SELECT mysql_user, profile FROM \`$name\`.mysql_accounts ORDER BY mysql_user" 2>/dev/null || true)
}

# Says which account got its rights ("account" when it was made too).
said() {
    if [ "$1" = make ]; then echo "account $2 ($3)"; else echo "rights of $2 ($3)"; fi
}

# An account of the plant's settings (the server's ini, mysql_accounts) that
# the database does not have gets no rights: said, so that a plant whose
# program cannot log in knows why. "accounts" makes it.
missing() {
    echo "account $1@$2 ($3) not found: its rights were not given; scripts/db.sh accounts makes it" >&2
}

account_exists() {
    [ "$(client -N -B -e "SELECT COUNT(*) FROM mysql.user WHERE User = $(sql_quote "$1") AND Host = $(sql_quote "$2")")" != "0" ]
}

cmd_env() {
    running || cmd_start
    admin_account >/dev/null
    local admin_pass
    admin_pass="$(admin_password)"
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
    accounts) cmd_accounts ;;
    client) shift; client --database="$name" "$@" ;;
    env) cmd_env ;;
    *) sed -n '2,/^set -e/{/^#/p}' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
