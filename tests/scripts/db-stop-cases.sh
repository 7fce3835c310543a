#!/usr/bin/env bash
# The project's database when its data folder is deleted under it: starting
# again says what holds the port, "stop" finds the server by its data folder
# and stops it, another folder's start on a port in use names the holder, and
# a stop leaves the database of another folder running (a folder named
# relative to another working folder, or one at the same path), and a new
# folder's start leaves the temporary tables of the shared temporary folder.
#
#   tests/scripts/db-stop-cases.sh <scripts/db.sh>
set -euo pipefail
db="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
# shellcheck source=expect-check.sh
. "$(dirname "${BASH_SOURCE[0]}")/expect-check.sh"
# shellcheck source=../../scripts/processes.sh
. "$(dirname "$db")/processes.sh"

# The servers this script started are stopped by their pid, whatever happens,
# while it is still theirs: each is marked when it has started (the mark in
# $mark), and a pid that another program has taken since is left alone.
started=()
mark_started() {
    mark="$(process_mark "$1")" || mark=""
    started+=("$mark")
}
finish() {
    local mark
    for mark in "${started[@]}"; do process_signal TERM "$mark" 2>/dev/null || true; done
    rm -rf "$work"
}
trap finish EXIT

port="$(free_port)"
first="$work/first"
second="$work/second"
failed=0
fail() { echo "FAIL $1"; [ ! -f "$work/out" ] || cat "$work/out"; failed=1; }

# Waits up to 60 s for a marked server to end (a zombie has ended).
wait_gone() {
    for _ in $(seq 1 600); do
        process_runs "$1" || return 0
        sleep 0.1
    done
}
listening() { [ -n "$(ss -Hltn "sport = :$port")" ]; }
# Whether a database of this script's folders listens on the port: once the
# port is free, any other program on the machine may take it.
ours_listening() {
    local pid
    for pid in $(ss -Hltnp "sport = :$port" | grep -o 'pid=[0-9]*' | cut -d= -f2); do
        tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$work/" && return 0
    done
    return 1
}

# Another database's temporary table in the shared temporary folder: a new
# data folder's start leaves it alone (a server clears every temporary table
# of its temporary folder as it starts).
shared_tmp="$work/shared-tmp"
mkdir -p "$shared_tmp"
touch "$shared_tmp/#sql-temptable-1f2e-1-3.MAI"
TMPDIR="$shared_tmp" KR_DB_DIR="$first" KR_DB_PORT="$port" bash "$db" start > "$work/out" 2>&1 \
    || { fail "start of the first database"; exit 1; }
if [ -f "$shared_tmp/#sql-temptable-1f2e-1-3.MAI" ]; then
    echo "PASS start_keeps_shared_temporary_tables"
else
    fail "start_keeps_shared_temporary_tables: another database's temporary table was removed"
fi
pid="$(cat "$first/mysqld.pid")"
mark_started "$pid"
first_mark="$mark"
process_runs "$first_mark" && listening || { fail "the first database does not listen on $port"; exit 1; }

# Another data folder on the same port: refused, naming the holder.
status=0
KR_DB_DIR="$second" KR_DB_PORT="$port" bash "$db" start > "$work/out" 2>&1 || status=$?
if [ "$status" = 0 ]; then
    fail "start_on_held_port: exit 0"
elif ! grep -qF "port $port is held by mariadbd (pid $pid, data folder $first/data)" "$work/out"; then
    fail "start_on_held_port: the holder is not named"
else
    echo "PASS start_on_held_port"
fi

# Its data folder deleted under it: a start says that the folder's own
# database holds the port, and "stop" stops it.
rm -rf "$first"
status=0
KR_DB_DIR="$first" KR_DB_PORT="$port" bash "$db" start > "$work/out" 2>&1 || status=$?
if [ "$status" = 0 ]; then
    fail "start_over_deleted_folder: exit 0"
elif ! grep -qF "port $port is held by mariadbd (pid $pid, data folder $first/data)" "$work/out" \
        || ! grep -qF "scripts/db.sh stop" "$work/out"; then
    fail "start_over_deleted_folder: the holder or the way to stop it is not named"
else
    echo "PASS start_over_deleted_folder"
fi

status=0
KR_DB_DIR="$first" KR_DB_PORT="$port" bash "$db" stop > "$work/out" 2>&1 || status=$?
wait_gone "$first_mark"
if [ "$status" != 0 ]; then
    fail "stop_without_socket: exit $status"
elif process_runs "$first_mark" || ours_listening; then
    fail "stop_without_socket: the database (pid $pid) still runs"
else
    echo "PASS stop_without_socket"
fi

# The port free again: the folder's database starts anew and stops.
if KR_DB_DIR="$first" KR_DB_PORT="$port" bash "$db" start > "$work/out" 2>&1; then
    again="$(cat "$first/mysqld.pid")"
    mark_started "$again"
    if KR_DB_DIR="$first" KR_DB_PORT="$port" bash "$db" stop > "$work/out" 2>&1 && wait_gone "$mark" && ! ours_listening; then
        echo "PASS start_again_after_stop"
    else
        fail "start_again_after_stop: it did not stop"
    fi
else
    fail "start_again_after_stop: it did not start"
fi
# The same folder named with a trailing slash, or through a symbolic link,
# deleted under its database: "stop" named the same way still finds it.
stop_deleted_as_named() {
    local row="$1" named="$2" remove="$3" row_port row_pid status=0
    row_port="$(free_port)"
    if ! KR_DB_DIR="$named" KR_DB_PORT="$row_port" bash "$db" start > "$work/out" 2>&1; then
        fail "$row: it did not start"
        return
    fi
    row_pid="$(cat "$named/mysqld.pid")"
    mark_started "$row_pid"
    rm -rf "$remove"
    KR_DB_DIR="$named" KR_DB_PORT="$row_port" bash "$db" stop > "$work/out" 2>&1 || status=$?
    wait_gone "$mark"
    if [ "$status" != 0 ]; then
        fail "$row: exit $status"
    elif process_runs "$mark"; then
        fail "$row: the database (pid $row_pid) still runs"
    else
        echo "PASS $row"
    fi
}
stop_deleted_as_named trailing_slash "$work/slashed/" "$work/slashed"
mkdir -p "$work/target"
ln -s target "$work/linked"
stop_deleted_as_named symbolic_link "$work/linked" "$work/target"

# A folder named relative to where the script runs starts there, and a stop
# of the same relative name from elsewhere leaves it running.
other_port="$(free_port)"
mkdir -p "$work/here" "$work/elsewhere"
other=""
if (cd "$work/here" && KR_DB_DIR=relative KR_DB_PORT="$other_port" bash "$db" start) > "$work/out" 2>&1; then
    other="$(cat "$work/here/relative/mysqld.pid")"
    mark_started "$other"
    other_mark="$mark"
    status=0
    (cd "$work/elsewhere" && KR_DB_DIR=relative KR_DB_PORT="$other_port" bash "$db" stop) > "$work/out" 2>&1 || status=$?
    if [ "$status" != 0 ]; then
        fail "relative_folder_stopped_elsewhere: exit $status"
    elif ! process_runs "$other_mark"; then
        fail "relative_folder_stopped_elsewhere: the database of $work/here/relative was stopped"
    else
        echo "PASS relative_folder_stopped_elsewhere"
    fi
else
    fail "relative_folder_stopped_elsewhere: it did not start"
fi

# Another folder whose data folder's path was this folder's (as a checkout
# moved away, or one at the same path in another mount namespace): a stop
# of this folder, whose database does not run, leaves it running.
if [ -n "$other" ]; then
    mv "$work/here/relative" "$work/here/moved"
    status=0
    KR_DB_DIR="$work/here/relative" KR_DB_PORT="$other_port" bash "$db" stop > "$work/out" 2>&1 || status=$?
    if [ "$status" != 0 ]; then
        fail "same_path_another_folder: exit $status"
    elif ! process_runs "$other_mark"; then
        fail "same_path_another_folder: the database now in $work/here/moved was stopped"
    else
        echo "PASS same_path_another_folder"
    fi
    process_signal TERM "$other_mark" 2>/dev/null || true
    wait_gone "$other_mark"
fi
exit $failed
