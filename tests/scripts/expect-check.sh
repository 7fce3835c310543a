# Sourced by the cases scripts of the repository checks: gives them a
# scratch folder $work, removed when the script ends, expect_check and
# free_port.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# expect_check <check script> <case name> <expected exit> <expected text or ""> <tree>
# runs the check on the tree; prints PASS or FAIL with the check's output.
expect_check() {
    local check="$1" name="$2" expected="$3" text="$4" tree="$5"
    local out="$tree.out" status=0
    bash "$check" "$tree" > "$out" 2>&1 || status=$?
    if [ "$status" != "$expected" ]; then
        echo "FAIL $name: exit $status, expected $expected"; cat "$out"; return 1
    fi
    if [ -n "$text" ] && ! grep -qF -- "$text" "$out"; then
        echo "FAIL $name: output lacks \"$text\""; cat "$out"; return 1
    fi
    echo "PASS $name"
}

# A port nothing listens on, below the range the system gives outgoing
# connections: a port picked from that range may be taken by any connection
# of the machine before the server meant for it binds it.
free_port() {
    python3 - <<'PY'
import random, socket
with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
    low = int(f.read().split()[0])
for _ in range(200):
    port = random.randrange(10000, max(low, 10001))
    with socket.socket() as s:
        try:
            s.bind(("127.0.0.1", port))
        except OSError:
            continue
    print(port)
    break
else:
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        print(s.getsockname()[1])
PY
}
