#!/usr/bin/env bash
# Configures and builds the project: scripts/build.sh [build-folder] [cmake options...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja "$@" > "$build/configure.log" 2>&1 \
    || { cat "$build/configure.log" >&2; exit 1; }
# Let moc see headers that a re-glob added (autogen skips itself otherwise).
find "$build" -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build "$build" -j "$(nproc)"
