#!/usr/bin/env bash
# scripts/run.sh and a server that cannot listen: with the server's port held
# by another program it says by which and ends with an error, with or without
# a display, and never starts the office client; a server that listens runs
# until Ctrl-C (no display) or until the client closes (a display). A second
# run in the data folder of a running server says which server runs on which
# port and ends before it writes anything; once that server has ended, its
# lock file left behind, the same run starts.
# It runs on a small tree of its own: the script beside stand-ins for the
# steps before the server (packages, build, database, network; the database's
# notes each call) and for the two programs: a server that takes its
# single-instance lock as the real one does, listens on its port until SIGINT
# or SIGTERM and ends with 1 when it cannot, a client that notes that it ran.
#
#   tests/scripts/run-listen-cases.sh <scripts/run.sh>
set -euo pipefail
run="$1"
# shellcheck source=expect-check.sh
. "$(dirname "${BASH_SOURCE[0]}")/expect-check.sh"

pids=()
finish() {
    local pid
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap finish EXIT

tree="$work/tree"
mkdir -p "$tree/scripts" "$tree/build/bin"
cp "$run" "$tree/scripts/run.sh"
for step in install-deps.sh build.sh; do printf '#!/usr/bin/env bash\nexit 0\n' > "$tree/scripts/$step"; done
printf '#!/usr/bin/env bash\necho "$*" >> "%s/db-calls"\n' "$work" > "$tree/scripts/db.sh"
printf '#!/usr/bin/env bash\nmkdir -p "$1"; : > "$2"\n' > "$tree/scripts/demo-network.sh"
cat > "$tree/build/bin/KR_Server_Cli" <<'SERVER'
#!/usr/bin/env bash
exec python3 -c '
import fcntl, os, signal, socket, sys
folder = os.path.join(os.environ.get("TMPDIR") or "/tmp", "korvane-%d" % os.getuid())
os.makedirs(folder, mode=0o700, exist_ok=True)
lock = os.open(os.path.join(folder, "KR_Server_%s_Memory.lock" % sys.argv[2]), os.O_RDWR | os.O_CREAT, 0o600)
try:
    fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
except OSError:
    print("The application \x27Korvane\x27 already is running")
    sys.exit(1)
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
try:
    listener.bind(("127.0.0.1", int(os.environ["KR_SERVER_PORT"])))
    listener.listen()
except OSError:
    sys.exit(1)
for number in (signal.SIGINT, signal.SIGTERM):
    signal.signal(number, lambda *_: sys.exit(0))
while True:
    signal.pause()
' "$@"
SERVER
printf '#!/usr/bin/env bash\n: > "%s/client-ran"\n' "$work" > "$tree/build/bin/KR_Client"
chmod +x "$tree"/scripts/*.sh "$tree"/build/bin/*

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
pids+=("$holder")
for _ in $(seq 1 600); do [ -s "$work/held-port" ] && break; sleep 0.1; done
held="$(cat "$work/held-port")"
free="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"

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
    rm -rf "$work/local" "$work/client-ran" "$work/out"
    env -u WAYLAND_DISPLAY DISPLAY="$display" KR_LOCAL_DIR="$work/local" KR_SERVER_PORT="$port" \
        bash "$tree/scripts/run.sh" > "$work/out" 2>&1 &
    pid=$!
    pids+=("$pid")
    if [ -z "$display" ] && [ "$expected" = 0 ]; then
        # The server runs in the foreground: once it listens, a stop signal
        # to the script stops it (SIGTERM: a script started in the
        # background ignores SIGINT, as Ctrl-C's would be).
        came_up "$text" "$port" || fail "$name: the server did not come up"
        kill -TERM "$pid"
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
    else
        echo "PASS $name"
    fi
}

check_case held_port_without_display "$held" "" 1 "port $held is held by python3 (pid $holder)" 0
check_case held_port_with_display "$held" ":99" 1 "port $held is held by python3 (pid $holder)" 0
check_case listening_without_display "$free" "" 0 "Server instance demo on 127.0.0.1:$free" 0
check_case listening_with_display "$free" ":99" 0 "Server instance demo on 127.0.0.1:$free" 1

# A second run in the data folder of a running server with another port (the
# same command, KR_SERVER_PORT forgotten): it names the running server and
# the port it listens on and ends before it writes anything. Once that server
# has ended (its lock file left behind), the same run starts.
other="$free"
while [ "$other" = "$free" ]; do
    other="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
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
pids+=("$first")
if ! came_up "Server instance demo on 127.0.0.1:$free" "$free"; then
    fail "second_run_while_running: the first server did not come up"
else
    server="$(ss -Hltnp "sport = :$free" | grep -o 'pid=[0-9]*' | head -n 1 | cut -d= -f2)"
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
    elif listened "$other" || ! kill -0 "$server" 2>/dev/null; then
        fail "second_run_while_running: a server listens on $other, or the first one ended"
    else
        echo "PASS second_run_while_running"
    fi
fi
kill -TERM "$first"
wait "$first" || true
if [ ! -e "$work/local/tmp/korvane-$(id -u)/KR_Server_demo_Memory.lock" ]; then
    fail "second_run_after_stop: the server left no lock file"
else
    rm -f "$work/out"
    "${second_run[@]}" > "$work/out" 2>&1 &
    pid=$!
    pids+=("$pid")
    came_up "Server instance demo on 127.0.0.1:$other" "$other" || fail "second_run_after_stop: the server did not come up"
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    if [ "$status" != 0 ]; then fail "second_run_after_stop: exit $status, expected 0"; else echo "PASS second_run_after_stop"; fi
fi
kill -0 "$holder" 2>/dev/null || { echo "FAIL the program that held the port was stopped"; failed=1; }
exit $failed
