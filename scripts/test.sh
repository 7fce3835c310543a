#!/usr/bin/env bash
# Builds everything, the benchmarks too (built so that they keep compiling; they
# are not run), and runs every test against a MariaDB of the build's own.
#
#   scripts/test.sh              the normal build (build/)
#   scripts/test.sh --sanitize   the ASan+UBSan build (build-asan/), compiled file by
#                                file (no batches), so that every file is known to
#                                include what it uses
#   extra arguments after "--" go to ctest (for example: -- -R Wire)
#
# KR_BUILD_JOBS and KR_TEST_JOBS limit the parallel compile and test jobs
# (default: one per core). KR_TEST_SKIP_DB=1 runs without the database: the tests that need it skip
# and say so. Without it, a test that cannot reach the database fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
cmake_args=(-DKR_BENCH=ON)
sanitize=0
ctest_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --sanitize) build="$root/build-asan"; sanitize=1; cmake_args+=(-DKR_SANITIZE=ON -DKR_UNITY_BUILD=OFF) ;;
        --) shift; ctest_args=("$@"); break ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
    shift
done

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$build" "${cmake_args[@]}"

# The demo plant's dates are days from the day it is loaded, and the tests
# compare them with the day they run in: a run must not cross midnight. The
# database and every test run in a time zone of their own in which the run
# starts at one in the morning (KR_TEST_TZ names another; tests that need a
# zone of their own still set it).
if [ -z "${KR_TEST_TZ:-}" ]; then
    offset=$(( (60 - $(date -u +%s) / 60 % 1440 + 1440) % 1440 ))
    [ $offset -gt 720 ] && offset=$((offset - 1440))
    sign=-
    [ $offset -lt 0 ] && { sign=+; offset=$((-offset)); }
    KR_TEST_TZ="$(printf 'KRT%s%02d:%02d' "$sign" $((offset / 60)) $((offset % 60)))"
fi
export TZ="$KR_TEST_TZ"

export KR_DB_DIR="$build/test-db"
export KR_DB_PORT="${KR_TEST_DB_PORT_BASE:-3408}"
export KR_DB_NAME=korvane
if [ "${KR_TEST_SKIP_DB:-0}" != "1" ]; then
    "$root/scripts/db.sh" stop >/dev/null 2>&1 || true
    rm -rf "$KR_DB_DIR"
    "$root/scripts/db.sh" start
    trap '"$root/scripts/db.sh" stop' EXIT
    "$root/scripts/db.sh" demo > "$build/test-db.load.log"
    eval "$("$root/scripts/db.sh" env)"
fi

if [ $sanitize -eq 1 ]; then
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "${KR_TEST_JOBS:-$(nproc)}" --timeout 600 "${ctest_args[@]}"
