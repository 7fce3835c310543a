#!/usr/bin/env bash
# Configures and builds the project: scripts/build.sh [build-folder] [cmake options...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja "$@" > "$build/configure.log" 2>&1 \
    || { cat "$build/configure.log" >&2; exit 1; }
# When files were added or removed, let moc see the new headers (autogen
# skips itself otherwise after a re-glob).
sources="$(cd "$root" && find library module server gui tests bench -name '*.h' 2>/dev/null | sort | md5sum)"
if [ "$sources" != "$(cat "$build/.kr-headers" 2>/dev/null)" ]; then
    find "$build" -path '*_autogen/timestamp' -delete 2>/dev/null || true
    printf '%s\n' "$sources" > "$build/.kr-headers"
fi
cmake --build "$build" -j "${KR_BUILD_JOBS:-$(nproc)}"
