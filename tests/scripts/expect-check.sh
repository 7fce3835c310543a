# Sourced by the cases scripts of the repository checks: gives them a
# scratch folder $work, removed when the script ends, and expect_check.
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
