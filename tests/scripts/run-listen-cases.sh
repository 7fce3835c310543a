#!/usr/bin/env bash
# scripts/run.sh and a server that cannot listen: with the server's port held
# by another program it says by which and ends with an error, with or without
# a display, and never starts the office client; a server that listens runs
# until Ctrl-C (no display) or until the client closes (a display). A second
# run in the data folder of a running server says which server runs on which
# port and ends before it writes anything; once that server has ended, its
# lock file left behind, the same run starts. A server is stopped by SIGINT,
# and only while it is the script's own: a program that took the pid of a
# server that ended before the client closed is left alone. A stop signal at
# any moment stops the script with 128 + its number, once its server has
# ended; a server that does not end is waited for and named.
# It runs on a small tree of its own: the script beside stand-ins for the
# steps before the server (packages, build, database, network; the database's
# notes each call) and for the two programs: a server that takes its
# single-instance lock as the real one does, keeps SIGINT as it was started
# with until it handles it, listens on its port until SIGINT or SIGTERM
# (noting its pid and the signal that stopped it) and ends with 1 when it
# cannot, a client that notes that it ran.
#
#   tests/scripts/run-listen-cases.sh <scripts/run.sh>
set -euo pipefail
run="$1"
[ "$run" != --pid-taken ] || run="$2"
# shellcheck source=../../scripts/processes.sh
. "$(dirname "$run")/processes.sh"

# The server's pid taken by another program, in a pid namespace of its own
# (started below) whose next pid this sets: the program started after the
# server has ended gets the server's pid.
#   pid_taken <the tree's run.sh> <work folder> <free port>
pid_taken() {
    local script="$1" work="$2" port="$3" run server taken taken_mark status=0
    rm -rf "$work/local" "$work/client-ran" "$work/server-pid" "$work/taken-signals"*
    mkfifo "$work/client-closes"
    env -u WAYLAND_DISPLAY DISPLAY=:99 KR_LOCAL_DIR="$work/local" KR_SERVER_PORT="$port" \
        bash "$script" > "$work/out" 2>&1 &
    run=$!
    # The client runs, so the server listens; the server ends.
    for _ in $(seq 1 300); do [ -e "$work/client-ran" ] && break; sleep 0.1; done
    server="$(cat "$work/server-pid" 2>/dev/null)" || true
    if [ ! -e "$work/client-ran" ] || ! process_signal TERM "$(process_mark "$server")"; then
        echo "FAIL server_pid_taken: the server did not come up"; cat "$work/out"; return 1
    fi
    for _ in $(seq 1 300); do [ -e "/proc/$server" ] || break; sleep 0.1; done
    # Another program takes its pid, noting the signals it gets.
    echo $((server - 1)) > /proc/sys/kernel/ns_last_pid
    python3 -c '
import signal, sys
def note(number, _):
    with open(sys.argv[1], "a") as notes:
        notes.write(signal.Signals(number).name + "\n")
for number in (signal.SIGINT, signal.SIGTERM):
    signal.signal(number, note)
open(sys.argv[1] + "-ready", "w").close()
while True:
    signal.pause()
' "$work/taken-signals" &
    taken=$!
    taken_mark="$(process_mark "$taken")" || true
    for _ in $(seq 1 300); do [ -e "$work/taken-signals-ready" ] && break; sleep 0.1; done
    # The client closes, and the script ends.
    { echo >&3; } 3<> "$work/client-closes"
    wait "$run" || status=$?
    if [ "$taken" != "$server" ]; then
        echo "FAIL server_pid_taken: the other program got pid $taken, not the server's $server"; status=1
    elif [ -e "$work/taken-signals" ] || ! process_runs "$taken_mark"; then
        echo "FAIL server_pid_taken: the program that took the server's pid $server was signalled:" \
            "$(cat "$work/taken-signals" 2>/dev/null)"
        cat "$work/out"; status=1
    elif [ "$status" != 0 ]; then
        echo "FAIL server_pid_taken: exit $status, expected 0"; cat "$work/out"
    else
        echo "PASS server_pid_taken"
    fi
    process_signal KILL "$taken_mark" || true
    return "$status"
}
if [ "$1" = --pid-taken ]; then
    shift
    pid_taken "$@"
    exit
fi

# shellcheck source=expect-check.sh
. "$(dirname "${BASH_SOURCE[0]}")/expect-check.sh"

# The programs this script started, marked: stopped only while they are its
# own. mark_started <pid> marks one, the mark in $mark.
marks=()
mark_started() {
    mark="$(process_mark "$1")" || mark=""
    marks+=("$mark")
}
finish() {
    local mark
    for mark in "${marks[@]}"; do process_signal TERM "$mark" 2>/dev/null || true; done
    rm -rf "$work"
}
trap finish EXIT
# Where the stand-ins note what happened to them.
export KR_TEST_NOTES="$work"
# Set by the script itself from where it has written the demo's registry.
unset KORVANE_REGISTRY

tree="$work/tree"
mkdir -p "$tree/scripts" "$tree/build/bin"
cp "$run" "$(dirname "$run")/processes.sh" "$tree/scripts/"
for step in install-deps.sh build.sh; do printf '#!/usr/bin/env bash\nexit 0\n' > "$tree/scripts/$step"; done
# The database's set-up, where setup-waits exists, starts the database in the
# background (as the real one does, left running by Ctrl-C: it ignores
# SIGINT), notes its mark in database and waits in the foreground until it is
# stopped, noting setup-waiting first.
cat > "$tree/scripts/db.sh" <<'DB'
#!/usr/bin/env bash
echo "$*" >> "$KR_TEST_NOTES/db-calls"
[ "$1" = demo ] && [ -e "$KR_TEST_NOTES/setup-waits" ] || exit 0
. "$(dirname "$0")/processes.sh"
sleep 600 &
process_mark $! > "$KR_TEST_NOTES/database"
: > "$KR_TEST_NOTES/setup-waiting"
sleep 600
DB
printf '#!/usr/bin/env bash\nmkdir -p "$1"; : > "$2"\n' > "$tree/scripts/demo-network.sh"
cat > "$tree/build/bin/KR_Server_Cli" <<'SERVER'
#!/usr/bin/env bash
exec python3 -c '
import fcntl, os, signal, socket, sys, time
folder = os.path.join(os.environ.get("TMPDIR") or "/tmp", "korvane-%d" % os.getuid())
os.makedirs(folder, mode=0o700, exist_ok=True)
lock = os.open(os.path.join(folder, "KR_Server_%s_Memory.lock" % sys.argv[2]), os.O_RDWR | os.O_CREAT, 0o600)
try:
    fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
except OSError:
    print("The application \x27Korvane\x27 already is running")
    sys.exit(1)
notes = os.environ["KR_TEST_NOTES"]
# SIGINT as the program was started with, as a compiled program has it
# (Python turns a default one into its KeyboardInterrupt).
if signal.getsignal(signal.SIGINT) is signal.default_int_handler:
    signal.signal(signal.SIGINT, signal.SIG_DFL)
# Where server-handler-late exists, the start notes its pid in
# server-starting before it handles any stop signal, and stays there, as the
# real server spends the first moments of its start.
if os.path.exists(os.path.join(notes, "server-handler-late")):
    with open(os.path.join(notes, "server-starting"), "w") as starting:
        starting.write("%d\n" % os.getpid())
    while True:
        signal.pause()
# Where server-stop-takes exists, a stop takes two seconds, as a stop in
# order of the real server may, further stop signals noted on the way.
def note(number, _):
    with open(os.path.join(notes, "server-stops"), "a") as stops:
        stops.write(signal.Signals(number).name + "\n")
def stop(number, _):
    note(number, _)
    # Where server-never-stops exists, it never ends by a stop signal.
    if os.path.exists(os.path.join(notes, "server-never-stops")):
        return
    if os.path.exists(os.path.join(notes, "server-stop-takes")):
        for number in (signal.SIGINT, signal.SIGTERM):
            signal.signal(number, note)
        time.sleep(2)
    sys.exit(0)
for number in (signal.SIGINT, signal.SIGTERM):
    signal.signal(number, stop)
# Where server-start-waits exists, the start waits (noting its pid in
# server-starting) until a signal stops it.
if os.path.exists(os.path.join(notes, "server-start-waits")):
    with open(os.path.join(notes, "server-starting"), "w") as starting:
        starting.write("%d\n" % os.getpid())
    while True:
        signal.pause()
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
try:
    listener.bind(("127.0.0.1", int(os.environ["KR_SERVER_PORT"])))
    listener.listen()
except OSError:
    sys.exit(1)
with open(os.path.join(notes, "server-pid"), "w") as pid:
    pid.write("%d\n" % os.getpid())
while True:
    signal.pause()
' "$@"
SERVER
# The client closes at once, or once a line comes through client-closes
# where that exists.
cat > "$tree/build/bin/KR_Client" <<'CLIENT'
#!/usr/bin/env bash
: > "$KR_TEST_NOTES/client-ran"
[ ! -p "$KR_TEST_NOTES/client-closes" ] || read -r _ < "$KR_TEST_NOTES/client-closes"
CLIENT
chmod +x "$tree"/scripts/*.sh "$tree"/build/bin/*
# The script's mark of its server (the first mark it takes once it has set
# KORVANE_REGISTRY) waits, where mark-waits exists, noting marking, until
# marking is gone: a stop signal lands while the mark is being taken.
cat >> "$tree/scripts/processes.sh" <<'MARK'
eval "mark_at_once() $(declare -f process_mark | tail -n +2)"
process_mark() {
    if [ -n "${KORVANE_REGISTRY:-}" ] && mv "$KR_TEST_NOTES/mark-waits" "$KR_TEST_NOTES/marking" 2>/dev/null; then
        while [ -e "$KR_TEST_NOTES/marking" ]; do sleep 0.1; done
    fi
    mark_at_once "$@"
}
MARK

# A program that holds a port (the one the system gives it), until killed.
python3 -c '
import signal, socket
holder = socket.socket()
holder.bind(("127.0.0.1", 0))
holder.listen()
print(holder.getsockname()[1], flush=True)
signal.pause()
' > "$work/held-port" &
holder=$!
mark_started "$holder"
holder_mark="$mark"
for _ in $(seq 1 600); do [ -s "$work/held-port" ] && break; sleep 0.1; done
held="$(cat "$work/held-port")"
free="$(free_port)"

failed=0
fail() { echo "FAIL $1"; cat "$work/out"; failed=1; }
# Whether something listens on a port.
listened() { [ -n "$(ss -Hltn "sport = :$1")" ]; }
# Waits until the script has said a text and its server listens on a port.
came_up() {
    for _ in $(seq 1 300); do
        grep -qF -- "$1" "$work/out" && listened "$2" && return 0
        sleep 0.1
    done
    return 1
}

# case <name> <port> <display or ""> <expected exit> <expected text> <client expected: 1/0>
check_case() {
    local name="$1" port="$2" display="$3" expected="$4" text="$5" client="$6" status=0 pid
    rm -rf "$work/local" "$work/client-ran" "$work/out" "$work/server-stops"
    env -u WAYLAND_DISPLAY DISPLAY="$display" KR_LOCAL_DIR="$work/local" KR_SERVER_PORT="$port" \
        bash "$tree/scripts/run.sh" > "$work/out" 2>&1 &
    pid=$!
    mark_started "$pid"
    if [ -z "$display" ] && [ "$port" = "$free" ]; then
        # The server runs in the foreground: once it listens, a stop signal
        # to the script stops it (SIGTERM: a script started in the
        # background ignores SIGINT, as Ctrl-C's would be).
        came_up "$text" "$port" || fail "$name: the server did not come up"
        process_signal TERM "$mark" || true
    fi
    wait "$pid" || status=$?
    local ran=0
    [ ! -e "$work/client-ran" ] || ran=1
    if [ "$status" != "$expected" ]; then
        fail "$name: exit $status, expected $expected"
    elif ! grep -qF -- "$text" "$work/out"; then
        fail "$name: the output lacks \"$text\""
    elif [ "$ran" != "$client" ]; then
        fail "$name: the client ran: $ran, expected $client"
    elif [ "$port" = "$free" ] && listened "$port"; then
        fail "$name: the server still listens"
    elif [ "$port" = "$free" ] && [ "$(cat "$work/server-stops" 2>/dev/null)" != SIGINT ]; then
        fail "$name: the server was not stopped by SIGINT alone: $(cat "$work/server-stops" 2>/dev/null)"
    else
        echo "PASS $name"
    fi
}

check_case held_port_without_display "$held" "" 1 "port $held is held by python3 (pid $holder)" 0
check_case held_port_with_display "$held" ":99" 1 "port $held is held by python3 (pid $holder)" 0
check_case listening_without_display "$free" "" 143 "Server instance demo on 127.0.0.1:$free" 0
check_case listening_with_display "$free" ":99" 0 "Server instance demo on 127.0.0.1:$free" 1
# A server that has ended, and been reaped, before the script looks again
# after passing on the stop signal (a busy machine's order of things): the
# script still ends, with the signal's status. Its signal helper here
# returns only once the signalled process is gone.
cp "$tree/scripts/processes.sh" "$work/processes.sh"
cat >> "$tree/scripts/processes.sh" <<'SLOW'
eval "signal_at_once() $(declare -f process_signal | tail -n +2)"
process_signal() {
    signal_at_once "$@" || return
    [ "$1" != INT ] || for _ in $(seq 1 300); do [ -e "/proc/${2%%:*}" ] || break; sleep 0.1; done
}
SLOW
check_case server_gone_before_the_script_looks "$free" "" 143 "Server instance demo on 127.0.0.1:$free" 0
cp "$work/processes.sh" "$tree/scripts/processes.sh"

# A second run in the data folder of a running server with another port (the
# same command, KR_SERVER_PORT forgotten): it names the running server and
# the port it listens on and ends before it writes anything. Once that server
# has ended (its lock file left behind), the same run starts.
other="$free"
while [ "$other" = "$free" ]; do
    other="$(free_port)"
done
# What a run may write: the data folder's files and the database's calls.
written() {
    find "$work/local" -printf '%p %i %T@ %s\n' | sort
    find "$work/local" -type f -exec sha256sum {} + | sort
    cat "$work/db-calls"
}
second_run=(env -u WAYLAND_DISPLAY DISPLAY= KR_LOCAL_DIR="$work/local" KR_SERVER_PORT="$other" bash "$tree/scripts/run.sh")
rm -rf "$work/local" "$work/client-ran" "$work/out" "$work/db-calls"
env -u WAYLAND_DISPLAY DISPLAY= KR_LOCAL_DIR="$work/local" KR_SERVER_PORT="$free" \
    bash "$tree/scripts/run.sh" > "$work/out" 2>&1 &
first=$!
mark_started "$first"
first_mark="$mark"
if ! came_up "Server instance demo on 127.0.0.1:$free" "$free"; then
    fail "second_run_while_running: the first server did not come up"
else
    server="$(ss -Hltnp "sport = :$free" | grep -o 'pid=[0-9]*' | head -n 1 | cut -d= -f2)"
    server_mark="$(process_mark "$server")" || server_mark=""
    before="$(written)"
    status=0
    "${second_run[@]}" > "$work/second.out" 2>&1 || status=$?
    said="The server instance demo of $work/local already runs: python3 (pid $server) on port $free. Nothing was changed."
    if [ "$status" != 1 ]; then
        fail "second_run_while_running: exit $status, expected 1"; cat "$work/second.out"
    elif ! grep -qF -- "$said" "$work/second.out"; then
        fail "second_run_while_running: the output lacks \"$said\""; cat "$work/second.out"
    elif [ "$(written)" != "$before" ]; then
        fail "second_run_while_running: it wrote:"; diff <(echo "$before") <(written) || true
    elif listened "$other" || ! process_runs "$server_mark"; then
        fail "second_run_while_running: a server listens on $other, or the first one ended"
    else
        echo "PASS second_run_while_running"
    fi
fi
process_signal TERM "$first_mark" || true
wait "$first" || true
if [ ! -e "$work/local/tmp/korvane-$(id -u)/KR_Server_demo_Memory.lock" ]; then
    fail "second_run_after_stop: the server left no lock file"
else
    rm -f "$work/out"
    "${second_run[@]}" > "$work/out" 2>&1 &
    pid=$!
    mark_started "$pid"
    came_up "Server instance demo on 127.0.0.1:$other" "$other" || fail "second_run_after_stop: the server did not come up"
    process_signal TERM "$mark" || true
    status=0
    wait "$pid" || status=$?
    if [ "$status" != 143 ]; then fail "second_run_after_stop: exit $status, expected 143"; else echo "PASS second_run_after_stop"; fi
fi

# A stop signal at any moment of the script's start stops it: SIGINT or
# SIGTERM to the script alone (as `kill` sends it) and Ctrl-C's SIGINT to its
# whole process group, during the database's set-up, at the server's first
# sight (before it handles any signal), during the server's start and once it
# serves. The script ends at once with its steps, with 128 + the signal's
# number; nothing of its own runs on but the database (left running, as
# Ctrl-C leaves it), and a server that was started is stopped in order by
# SIGINT, or ended by it before it handles signals. The script
# runs as a job of its own (job control), SIGINT at its default so that it
# reaches it, or, as started in the background of another script, ignoring
# SIGINT.
# The processes a run left running but the database: those whose environment
# holds the run's KR_TEST_RUN.
left_running() {
    local environ pid
    for environ in $(grep -lzxF "KR_TEST_RUN=$1" /proc/[0-9]*/environ 2>/dev/null); do
        pid="${environ#/proc/}"
        pid="${pid%/environ}"
        [ "$pid" != "${database%%:*}" ] || continue
        echo "$pid $(tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null)"
    done
}
# Whether a process waits for a child `sleep` (the script's pause between
# its looks at the server's port, where a start spends most of its time).
# Read without a fork, so that a signal sent at once finds it there still.
in_pause() {
    local children=() child comm
    # (The list ends without a newline.)
    { read -r -a children < "/proc/$1/task/$1/children"; } 2>/dev/null || true
    for child in "${children[@]}"; do
        { read -r comm < "/proc/$child/comm"; } 2>/dev/null && [ "$comm" = sleep ] && return 0
    done
    return 1
}
#   stop_case <name> <signal> <to: script or group> <when: setup, first-sight, server-start or serving> <display or ""> <expected exit> [ignoring-sigint]
stop_case() {
    local name="$1" signal="$2" to="$3" when="$4" display="$5" expected="$6" sigint=--default-signal=INT
    [ "${7:-}" != ignoring-sigint ] || sigint=--ignore-signal=INT
    local pid status=0 ended=0 left line id="$work:$1"
    rm -rf "$work/local" "$work/client-ran" "$work/client-closes" "$work/out" "$work/server-stops" \
        "$work/setup-waits" "$work/setup-waiting" "$work/database" "$work/server-start-waits" "$work/server-starting" \
        "$work/server-handler-late"
    database=""
    case "$when" in
        setup) : > "$work/setup-waits" ;;
        first-sight) : > "$work/server-handler-late" ;;
        server-start) : > "$work/server-start-waits" ;;
    esac
    [ -z "$display" ] || mkfifo "$work/client-closes"
    set -m
    env "$sigint" -u WAYLAND_DISPLAY DISPLAY="$display" KR_LOCAL_DIR="$work/local" KR_SERVER_PORT="$free" \
        KR_TEST_RUN="$id" bash "$tree/scripts/run.sh" > "$work/out" 2>&1 &
    pid=$!
    set +m
    mark_started "$pid"
    local came=0
    for _ in $(seq 1 300); do
        case "$when" in
            setup) [ -e "$work/setup-waiting" ] && came=1 ;;
            first-sight | server-start) [ -e "$work/server-starting" ] && came=1 ;;
            serving) if [ -n "$display" ]; then [ -e "$work/client-ran" ] && came=1
                     else grep -qF "Server instance demo on" "$work/out" && came=1; fi ;;
        esac
        [ $came = 0 ] || break
        sleep 0.1
    done
    database="$(cat "$work/database" 2>/dev/null)" || database=""
    [ -z "$database" ] || marks+=("$database")
    if [ $came = 0 ]; then
        fail "$name: the script did not reach its $when"
    elif [ "$when" = server-start ]; then
        # Sent at once while it pauses: the script is this test's child, not
        # yet waited for, so its pid is still its own.
        came=0
        for _ in $(seq 1 3000); do in_pause "$pid" && { kill -s "$signal" "$pid"; came=1; break; }; done
        [ $came = 1 ] || fail "$name: the script did not pause in its start"
    elif [ "$to" = group ]; then
        process_group_signal "$signal" "$mark" || true
    else
        process_signal "$signal" "$mark" || true
    fi
    for _ in $(seq 1 300); do process_runs "$mark" || { ended=1; break; }; sleep 0.1; done
    if [ $ended = 0 ]; then
        process_signal KILL "$mark" || true
        [ ! -p "$work/client-closes" ] || { echo >&3; } 3<> "$work/client-closes"
    fi
    wait "$pid" || status=$?
    left="$(left_running "$id")"
    if [ $came = 0 ]; then
        :
    elif [ $ended = 0 ]; then
        fail "$name: the script still ran 30 s after SIG$signal to the $to"
    elif [ "$status" != "$expected" ]; then
        fail "$name: exit $status, expected $expected"
    elif [ -n "$left" ]; then
        fail "$name: left running: $left"
    elif [ "$when" = setup ] && ! process_runs "$database"; then
        fail "$name: the database was stopped"
    elif [ "$when" != serving ] && grep -qF "Server instance demo on" "$work/out"; then
        fail "$name: the server was said to run"
    elif [ "$when" != setup ] && [ "$when" != first-sight ] \
        && { [ ! -s "$work/server-stops" ] || grep -qvx SIGINT "$work/server-stops"; }; then
        fail "$name: the server was not stopped by SIGINT: $(cat "$work/server-stops" 2>/dev/null)"
    elif [ "$when" = setup ] && [ -e "$work/server-stops" ]; then
        fail "$name: a server was started"
    else
        echo "PASS $name"
    fi
    rm -f "$work/client-closes"
    process_signal TERM "$database" 2>/dev/null || true
    while read -r line; do process_signal KILL "$(process_mark "${line%% *}")" 2>/dev/null || true; done <<< "$left"
}
stop_case int_to_the_script_during_setup INT script setup "" 130
stop_case term_to_the_script_during_setup TERM script setup "" 143
stop_case term_to_the_script_ignoring_sigint_during_setup TERM script setup "" 143 ignoring-sigint
stop_case ctrl_c_during_setup INT group setup "" 130
stop_case int_to_the_script_during_server_start INT script server-start "" 130
stop_case term_to_the_script_during_server_start TERM script server-start "" 143
stop_case int_to_the_script_at_the_server_s_first_sight INT script first-sight "" 130
stop_case term_to_the_script_at_the_server_s_first_sight TERM script first-sight "" 143
stop_case term_to_the_script_ignoring_sigint_at_the_server_s_first_sight TERM script first-sight "" 143 ignoring-sigint
stop_case ctrl_c_at_the_server_s_first_sight INT group first-sight "" 130
stop_case int_to_the_script_while_serving INT script serving "" 130
stop_case ctrl_c_while_serving INT group serving "" 130
stop_case int_to_the_script_while_the_client_runs INT script serving ":99" 130
stop_case ctrl_c_while_the_client_runs INT group serving ":99" 130

# Starts the script as a job of its own (SIGINT at its default), without a
# display, and waits until its server reaches <when>: server-start (its start
# waits, its handling of signals set up), mark (the same, while the script
# takes its mark) or serving. Sets pid, script_mark, server and server_mark
# (empty when it did not get there).
#   run_until <case id> <when>
run_until() {
    local id="$1" when="$2"
    server=""
    set -m
    env --default-signal=INT -u WAYLAND_DISPLAY DISPLAY= KR_LOCAL_DIR="$work/local" KR_SERVER_PORT="$free" \
        KR_TEST_RUN="$id" bash "$tree/scripts/run.sh" > "$work/out" 2>&1 &
    pid=$!
    set +m
    mark_started "$pid"
    script_mark="$mark"
    for _ in $(seq 1 300); do
        case "$when" in
            server-start) [ ! -s "$work/server-starting" ] || server="$(cat "$work/server-starting")" ;;
            mark) [ ! -e "$work/marking" ] || [ ! -s "$work/server-starting" ] || server="$(cat "$work/server-starting")" ;;
            serving) ! grep -qF "Server instance demo on" "$work/out" || server="$(cat "$work/server-pid")" ;;
        esac
        [ -z "$server" ] || break
        sleep 0.1
    done
    server_mark="$(process_mark "$server")" || server_mark=""
    [ -z "$server_mark" ] || marks+=("$server_mark")
}
# What a case leaves behind for the next.
clear_notes() {
    rm -rf "$work/local" "$work/out" "$work/server-stops" "$work/server-pid" "$work/server-start-waits" \
        "$work/server-starting" "$work/server-stop-takes" "$work/server-never-stops" "$work/mark-waits" "$work/marking"
}
# Sends a case's stop signal: to the script alone (as `kill` does) or to its
# process group (as Ctrl-C does).
#   send <signal> <to: script or group>
send() {
    if [ "$2" = group ]; then process_group_signal "$1" "$script_mark" || true; else kill -s "$1" "$pid"; fi
}

# Two stop signals, the second some time after the first and once the server
# has had its SIGINT (Ctrl-C pressed twice), while the server starts, while
# the script takes its mark and once it serves: the script ends only after
# its server has ended, its stop in order taking two seconds here, with the
# status of the first signal.
#   double_stop_case <name> <signal> <to: script or group> <seconds apart> <when: server-start, mark or serving> <expected exit>
double_stop_case() {
    local name="$1" signal="$2" to="$3" apart="$4" when="$5" expected="$6"
    local first rest status=0 ended=0 server_ran=0 left id="$work:$1"
    clear_notes
    database=""
    : > "$work/server-stop-takes"
    case "$when" in
        server-start) : > "$work/server-start-waits" ;;
        mark) : > "$work/server-start-waits"; : > "$work/mark-waits" ;;
    esac
    run_until "$id" "$when"
    if [ -z "$server_mark" ]; then
        fail "$name: the server did not reach its $when"
    else
        # While the server starts, the first is sent as the script pauses
        # between its looks at the port.
        if [ "$when" = server-start ]; then
            for _ in $(seq 1 3000); do in_pause "$pid" && break; done
        fi
        first=$EPOCHREALTIME
        send "$signal" "$to"
        for _ in $(seq 1 300); do [ -s "$work/server-stops" ] && break; sleep 0.1; done
        rest="$(awk -v first="$first" -v now="$EPOCHREALTIME" -v apart="$apart" 'BEGIN { r = apart - (now - first); print (r > 0 ? r : 0) }')"
        sleep "$rest"
        send "$signal" "$to"
        for _ in $(seq 1 300); do process_runs "$script_mark" || { ended=1; break; }; sleep 0.1; done
        ! process_runs "$server_mark" || server_ran=1
    fi
    [ $ended = 1 ] || process_signal KILL "$script_mark" || true
    wait "$pid" || status=$?
    left="$(left_running "$id")"
    if [ -z "$server_mark" ]; then
        :
    elif [ $ended = 0 ]; then
        fail "$name: the script still ran 30 s after two SIG$signal to the $to"
    elif [ $server_ran = 1 ]; then
        fail "$name: the script ended (exit $status) while its server (pid $server) still ran"
    elif [ "$status" != "$expected" ]; then
        fail "$name: exit $status, expected $expected"
    elif [ -n "$left" ]; then
        fail "$name: left running: $left"
    elif [ "$(head -n 1 "$work/server-stops")" != SIGINT ]; then
        fail "$name: the server was not stopped by SIGINT: $(cat "$work/server-stops")"
    else
        echo "PASS $name"
    fi
    clear_notes
    process_signal KILL "$server_mark" 2>/dev/null || true
}
double_stop_case two_ints_to_the_script_0.1_s_apart_during_server_start INT script 0.1 server-start 130
double_stop_case two_ints_to_the_script_0.3_s_apart_during_server_start INT script 0.3 server-start 130
double_stop_case two_terms_to_the_script_during_server_start TERM script 0.1 server-start 143
double_stop_case ctrl_c_twice_during_server_start INT group 0.3 server-start 130
double_stop_case ctrl_c_twice_while_the_script_marks_its_server INT group 0.3 mark 130
double_stop_case two_ints_to_the_script_while_serving INT script 0.3 serving 130

# A server that never ends once told to stop (a stop in order that hangs, a
# server stopped with SIGSTOP): the script waits for it, passes a further
# stop signal on to it, and after some seconds says which pid it waits for
# and the command that ends it at once; once that command has ended it, the
# script ends with the status of its first signal.
#   unending_case <name> <signal> <to: script or group> <when: server-start or serving> <expected exit>
unending_case() {
    local name="$1" signal="$2" to="$3" when="$4" expected="$5"
    local said told=0 stops passed=0 waited=0 status=0 ended=0 left id="$work:$1"
    clear_notes
    database=""
    : > "$work/server-never-stops"
    [ "$when" != server-start ] || : > "$work/server-start-waits"
    run_until "$id" "$when"
    said="Waiting for the server instance demo (pid $server) to end; kill -KILL $server ends it at once."
    if [ -n "$server_mark" ]; then
        send "$signal" "$to"
        for _ in $(seq 1 600); do grep -qF -- "$said" "$work/out" && { told=1; break; }; sleep 0.1; done
    fi
    if [ $told = 1 ]; then
        stops="$(wc -l < "$work/server-stops")"
        kill -s TERM "$pid"
        for _ in $(seq 1 300); do
            [ "$(wc -l < "$work/server-stops")" -le "$stops" ] || { passed=1; break; }
            sleep 0.1
        done
        ! process_runs "$script_mark" || waited=1
        process_signal KILL "$server_mark" || true
        for _ in $(seq 1 300); do process_runs "$script_mark" || { ended=1; break; }; sleep 0.1; done
    fi
    [ $ended = 1 ] || process_signal KILL "$script_mark" || true
    wait "$pid" || status=$?
    left="$(left_running "$id")"
    if [ -z "$server_mark" ]; then
        fail "$name: the server did not reach its $when"
    elif [ $told = 0 ]; then
        fail "$name: 60 s after SIG$signal to the $to, the script has not said \"$said\""
    elif [ $passed = 0 ]; then
        fail "$name: a further SIGTERM to the script did not reach its server: $(tr '\n' ' ' < "$work/server-stops")"
    elif [ $waited = 0 ]; then
        fail "$name: the script ended (exit $status) while its server (pid $server) still ran"
    elif [ $ended = 0 ]; then
        fail "$name: the script still ran 30 s after its server was killed"
    elif [ "$status" != "$expected" ]; then
        fail "$name: exit $status, expected $expected"
    elif [ -n "$left" ]; then
        fail "$name: left running: $left"
    else
        echo "PASS $name"
    fi
    clear_notes
    process_signal KILL "$server_mark" 2>/dev/null || true
}
unending_case int_to_the_script_while_an_unending_server_serves INT script serving 130
unending_case ctrl_c_while_an_unending_server_starts INT group server-start 130

# The server ends while the client still runs, and another program takes its
# pid before the client closes: closing the client leaves that program alone.
# Pids come round by themselves on a busy machine; here, in a pid namespace of
# the case's own (a user namespace gives the right), the next pid is set.
if unshare --user --map-root-user --pid --fork --mount-proc true 2>/dev/null; then
    unshare --user --map-root-user --pid --fork --mount-proc \
        bash "${BASH_SOURCE[0]}" --pid-taken "$tree/scripts/run.sh" "$work" "$free" || failed=1
else
    echo "SKIP server_pid_taken: this machine makes no user and pid namespace (unshare)"
fi
process_runs "$holder_mark" || { echo "FAIL the program that held the port was stopped"; failed=1; }
exit $failed
