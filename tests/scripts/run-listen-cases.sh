#!/usr/bin/env bash
# scripts/run.sh and a server that cannot listen: with the server's port held
# by another program it says by which and ends with an error, with or without
# a display, and never starts the office client; a server that listens runs
# until Ctrl-C (no display) or until the client closes (a display).
# It runs on a small tree of its own: the script beside stand-ins for the
# steps before the server (packages, build, database, network) and for the
# two programs: a server that listens on its port until SIGINT or SIGTERM
# and ends with 1 when it cannot, a client that notes that it ran.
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
for step in install-deps.sh build.sh db.sh; do printf '#!/usr/bin/env bash\nexit 0\n' > "$tree/scripts/$step"; done
printf '#!/usr/bin/env bash\nmkdir -p "$1"; : > "$2"\n' > "$tree/scripts/demo-network.sh"
cat > "$tree/build/bin/KR_Server_Cli" <<'SERVER'
#!/usr/bin/env bash
exec python3 -c '
import os, signal, socket, sys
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
'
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
kill -0 "$holder" 2>/dev/null || { echo "FAIL the program that held the port was stopped"; failed=1; }
exit $failed
