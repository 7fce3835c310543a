#!/usr/bin/env bash
# Installs what is missing from scripts/packages.txt (as root; quiet when all is there).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/packages.txt")
missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}. Run as root to install them." >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# Keep the package scripts from starting a system-wide database server; the
# blocker goes again however the script ends (an interrupted run must not
# leave every service start on the machine blocked).
policy="/usr/sbin/policy-rc.d"
log="$(mktemp)"
created_policy=0
cleanup() {
    if [ $created_policy -eq 1 ]; then rm -f "$policy"; fi
    rm -f "$log"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' > "$policy"; chmod +x "$policy"; created_policy=1
fi
if ! apt-get install -y -qq --no-install-recommends "${missing[@]}" > "$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
exit 0
