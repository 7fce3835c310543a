#!/usr/bin/env bash
# Sets everything up and runs the main job: installs what is missing, builds,
# starts the project's own MariaDB (.local/mariadb) with the schema and the
# demo plant, then runs the server instance "demo": with a display, in the
# background with the office client logged in to it (closing the client stops
# the server); without one, in the foreground (Ctrl-C stops it in order). The
# database keeps running.
#
# Ports (environment): KR_DB_PORT, the database's (default 3407), and
# KR_SERVER_PORT, the server's (default 5410); a second checkout runs its
# demo beside the first with other values for both. KR_LOCAL_DIR names the
# demo's data folder (default .local: database, settings, logs, network).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=processes.sh
. "$root/scripts/processes.sh"
# A stop signal (INT or TERM) to this script alone stops it at any moment, as
# Ctrl-C does, and it then ends with 128 + the first signal's number. Each
# step runs in a process group of its own, which the signal stops as Ctrl-C
# would (SIGINT to the group: the database a step started keeps running);
# once the server has been started, it is stopped in order as the script
# ends, and the script ends only once it has: a further stop signal from then
# on is passed on to it, and a server that has not ended after ten seconds
# is named with the command that ends it at once. A signal that comes while
# a program is being started is acted on once its pid is recorded.
stop_signal=""
starting=0
step_mark=""
server_mark=""
# whole <command> [<argument>...]: runs a look at a process (processes.sh)
# again when a signal ended it halfway: such a look reads in a command
# substitution, a subshell in this script's process group, which Ctrl-C ends
# as well; a look cut short would read as "no such process".
whole() {
    local status
    while :; do
        status=0
        "$@" || status=$?
        [ "$status" -gt 128 ] || return "$status"
    done
}
# take_mark <pid>: the mark of a process this script started, in $mark.
take_mark() {
    local status
    while :; do
        status=0
        mark="$(process_mark "$1")" || status=$?
        [ "$status" -gt 128 ] || break
    done
    [ "$status" = 0 ] || mark=""
}
# Passes a stop signal on to the server once it is being stopped.
pass_on() { whole process_signal INT "$server_mark" 2>/dev/null || true; }
stop() {
    [ -n "$stop_signal" ] || stop_signal="$1"
    [ "$starting" = 0 ] || return 0
    if [ -n "$step_mark" ]; then
        whole process_group_signal INT "$step_mark" 2>/dev/null || true
        wait "${step_mark%%:*}" 2>/dev/null || true
    fi
    trap pass_on INT TERM
    if [ "$stop_signal" = INT ]; then exit 130; else exit 143; fi
}
trap 'stop INT' INT
trap 'stop TERM' TERM
# step <command> [<argument>...]: runs a step (reading nothing) in a process
# group of its own, waited for so that a stop signal is acted on at once.
# SIGINT stops it even where this script was started ignoring SIGINT (in the
# background of another script).
step() {
    local pid status=0
    starting=1
    set -m
    env --default-signal=INT "$@" < /dev/null &
    pid=$!
    set +m
    take_mark "$pid"
    step_mark="$mark"
    starting=0
    [ -z "$stop_signal" ] || stop "$stop_signal"
    wait "$pid" || status=$?
    step_mark=""
    return "$status"
}
# A relative folder is one of the folder this was started from.
absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
local_dir="$(absolute "${KR_LOCAL_DIR:-$root/.local}")"
KR_DB_DIR="$(absolute "${KR_DB_DIR:-$local_dir/mariadb}")"
export KR_DB_DIR
server_port="${KR_SERVER_PORT:-5410}"
case "$server_port" in
    '' | *[!0-9]*) echo "KR_SERVER_PORT must be a port number: $server_port" >&2; exit 2 ;;
esac
if [ "$server_port" -lt 1 ] || [ "$server_port" -gt 65535 ]; then
    echo "KR_SERVER_PORT must be a port number: $server_port" >&2; exit 2
fi
# The server's temporary folder, which holds its single-instance lock.
server_tmp="$local_dir/tmp"
server_lock="$server_tmp/korvane-$(id -u)/KR_Server_demo_Memory.lock"
# The pid of the live process that holds the server's lock: found in the
# kernel's table of locks by the file's inode, and confirmed by an open file
# of that process; nothing when none holds it (a lock file left behind by a
# server that ended is free).
lock_holder() {
    local inode pid id fd kind
    inode="$(stat -c %i -- "$server_lock" 2>/dev/null)" || return 0
    while read -r _ kind _ _ pid id _; do
        [ "$kind" = FLOCK ] && [ "${id##*:}" = "$inode" ] || continue
        for fd in "/proc/$pid/fd/"*; do
            if [ "$fd" -ef "$server_lock" ]; then echo "$pid"; return 0; fi
        done
    done < /proc/locks
    return 0
}
# The TCP ports a process listens on, as one text ("5410" or "5410, 5411").
listen_ports() {
    ss -Hltnp 2>/dev/null | awk -v pid="pid=$1," 'index($0, pid) {
        n = split($4, part, ":")
        if (!(part[n] in seen)) { seen[part[n]]; list = list (list == "" ? "" : ", ") part[n] }
    } END { print list }' || true
}
# A server of this data folder that runs already would make this run fail to
# start its own; the running plant's database, settings and port stay as they
# are, so nothing is written. The port said is the one its process listens
# on: the database and the settings may have changed since it started, and
# it reads them only at its next start.
running_server="$(lock_holder)"
if [ -n "$running_server" ]; then
    running_ports="$(listen_ports "$running_server")"
    running_name="$(cat "/proc/$running_server/comm" 2>/dev/null)" || running_name="a process"
    if [ -n "$running_ports" ]; then
        echo "The server instance demo of $local_dir already runs: $running_name (pid $running_server) on port $running_ports. Nothing was changed." >&2
    else
        echo "The server instance demo of $local_dir already runs: $running_name (pid $running_server), not listening on any port yet. Nothing was changed." >&2
    fi
    exit 1
fi
step "$root/scripts/install-deps.sh"
step "$root/scripts/build.sh" "$root/build"
step "$root/scripts/db.sh" demo
step "$root/scripts/db.sh" status
# The demo instance listens on the chosen port.
step "$root/scripts/db.sh" client -e "UPDATE instances SET listen_port = $server_port WHERE name = 'demo'"
stop_db="scripts/db.sh stop"
[ "$KR_DB_DIR" = "$root/.local/mariadb" ] || stop_db="KR_DB_DIR=$KR_DB_DIR $stop_db"
echo "Schema: ${KR_DB_NAME:-korvane}. Stop the database with: $stop_db"

# The demo installation in its data folder: the registry stand-in and the settings
# of the instance "demo" (the server's database account as scripts/db.sh made it).
settings="$local_dir/appdata/settings"
mkdir -p "$settings/demo"
ini_text() { local v="${1//\\/\\\\}"; printf '"%s"' "${v//\"/\\\"}"; }
cat > "$local_dir/Korvane_Registry.ini" <<INI
[General]
Version=1.0.0
Qt%20Version=$(qtpaths6 --qt-query QT_VERSION 2>/dev/null || echo 6.4.2)
AppDataPath=$(ini_text "$local_dir/appdata")
INI
cat > "$settings/demo/KR_Server_Settings.ini" <<INI
[MYSQL_SERVER]
IP=127.0.0.1
Port=${KR_DB_PORT:-3407}
Database=${KR_DB_NAME:-korvane}
User=$(ini_text "${KR_DB_SERVER_USER:-krserver}")
Password=$(ini_text "${KR_DB_SERVER_PASSWORD-GrevTask!Mo_Depot&7153x}")
[CONNECTIONS]
MaxUnsentBytes=33554432
INI
[ -f "$settings/Korvane.ini" ] || printf '[GENERAL]\n' > "$settings/Korvane.ini"
[ -f "$settings/demo/Module_Settings_TovikQuenlow.ini" ] || step "$root/scripts/demo-network.sh" "$local_dir/network" "$settings/demo/Module_Settings_TovikQuenlow.ini"
for program in KR_Client KR_Terminal; do
    ini="$settings/demo/${program}_Settings.ini"
    if [ -f "$ini" ]; then
        sed -i "s/^Port=.*/Port=$server_port/" "$ini"
    else
        printf '[KR_SERVER]\nIP=127.0.0.1\nPort=%s\n[STYLE]\nSTYLE_NAME=default\n[BARCODE_SCANNER]\nPORT=\nBAUDRATE=9600\n' "$server_port" > "$ini"
    fi
done
export KORVANE_REGISTRY="$local_dir/Korvane_Registry.ini"
# The server's single-instance lock lies in this checkout's own private
# folder, so that another checkout's instance "demo" does not block it.
mkdir -p "$server_tmp"
chmod 700 "$server_tmp"
server_command=(env TMPDIR="$server_tmp" XDG_RUNTIME_DIR= "$root/build/bin/KR_Server_Cli" --instance demo)
logs="$local_dir/appdata/logs/KR_Client_demo"
mkdir -p "$logs"
echo "A terminal: KORVANE_REGISTRY=$KORVANE_REGISTRY $root/build/bin/KR_Terminal -i demo -s LINE -u line1 (CNC: -s CNC -u cnc1, INFO: -s INFO -u info1)"
# What listens on the server's port: the program and its pid where they can
# be read; nothing when the port is free.
port_holder() {
    local line
    line="$(ss -Hltnp "sport = :$server_port" 2>/dev/null | head -n 1)" || return 0
    [ -n "$line" ] || return 0
    if [[ "$line" =~ users:\(\(\"([^\"]*)\",pid=([0-9]+) ]]; then
        echo "${BASH_REMATCH[1]} (pid ${BASH_REMATCH[2]})"
    else
        echo "a process of another user"
    fi
}
# The server runs in the background until it listens on its port (its own
# process, not one that held the port before) or ends: a server that cannot
# listen ends with an error, and no client is started against another one.
# It is signalled only while its pid is still its own: with a display it may
# have ended hours before the client closes, its pid taken by another program.
# Once signalled, it is waited for until it has ended, however many stop
# signals follow (each is passed on to it); after ten seconds the wait says
# for what, and again at each further signal.
waited_long=0
waiting() {
    echo "Waiting for the server instance demo (pid $server) to end; kill -KILL $server ends it at once." >&2 || true
}
stop_server() {
    trap 'pass_on; [ $waited_long = 0 ] || waiting' INT TERM
    pass_on
    local since=$SECONDS
    while whole process_runs "$server_mark"; do
        if [ $waited_long = 0 ] && [ $((SECONDS - since)) -ge 10 ]; then
            waited_long=1
            waiting
        fi
        sleep 0.2 || true
    done
}
# The server starts with SIGINT at its default, as a program started from a
# terminal does (a job of a script is started ignoring it): a stop before it
# has set up its own handling ends it at once.
starting=1
env --default-signal=INT "${server_command[@]}" &
server=$!
take_mark "$server"
server_mark="$mark"
trap stop_server EXIT
starting=0
[ -z "$stop_signal" ] || stop "$stop_signal"
listening=0
for _ in $(seq 1 600); do
    if [[ "$(ss -Hltnp "sport = :$server_port" 2>/dev/null)" == *"pid=$server,"* ]]; then listening=1; break; fi
    whole process_runs "$server_mark" || break
    sleep 0.1
done
if [ $listening = 0 ]; then
    holder="$(port_holder)"
    if [ -n "$holder" ]; then
        echo "The server instance demo does not listen: port $server_port is held by $holder. Its log: $logs" >&2
    else
        echo "The server instance demo does not listen on port $server_port. Its log: $logs" >&2
    fi
    exit 1
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    # Ctrl-C reaches the server as well; a stop signal to this script is
    # passed on to it as the script ends. Either way it stops in order, and
    # this script ends once it has. A server that ends by itself ends the
    # script with its own status.
    echo "Server instance demo on 127.0.0.1:$server_port; log in $logs. Ctrl-C stops it."
    status=0
    wait "$server" || status=$?
    exit $status
fi
# With a display: the office client logged in to the server; closing the
# client stops the server.
echo "Server instance demo on 127.0.0.1:$server_port. Office client of the demo plant (user office); the server stops when it closes."
step env TMPDIR="$server_tmp" XDG_RUNTIME_DIR= "$root/build/bin/KR_Client" -i demo -u office
