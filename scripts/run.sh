#!/usr/bin/env bash
# Sets everything up and runs the main job: installs what is missing, builds,
# starts the project's own MariaDB (.local/mariadb) with the schema and the
# demo plant, then runs the server instance "demo": with a display, in the
# background with the office client logged in to it (closing the client stops
# the server); without one, in the foreground (Ctrl-C stops it in order). The
# database keeps running.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
"$root/scripts/db.sh" demo
"$root/scripts/db.sh" status
echo "Schema: ${KR_DB_NAME:-korvane}. Stop the database with: scripts/db.sh stop"

# The demo installation under .local: the registry stand-in and the settings
# of the instance "demo" (the server's database account as scripts/db.sh made it).
local_dir="$root/.local"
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
INI
[ -f "$settings/Korvane.ini" ] || printf '[GENERAL]\n' > "$settings/Korvane.ini"
[ -f "$settings/demo/Module_Settings_TovikQuenlow.ini" ] || "$root/scripts/demo-network.sh" "$local_dir/network" "$settings/demo/Module_Settings_TovikQuenlow.ini"
for program in KR_Client KR_Terminal; do
    [ -f "$settings/demo/${program}_Settings.ini" ] || printf '[KR_SERVER]\nIP=127.0.0.1\nPort=5410\n[STYLE]\nSTYLE_NAME=default\n[BARCODE_SCANNER]\nPORT=\nBAUDRATE=9600\n' > "$settings/demo/${program}_Settings.ini"
done
export KORVANE_REGISTRY="$local_dir/Korvane_Registry.ini"
echo "A terminal: KORVANE_REGISTRY=$KORVANE_REGISTRY $root/build/bin/KR_Terminal -i demo -s LINE -u line1 (CNC: -s CNC -u cnc1, INFO: -s INFO -u info1)"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Server instance demo on 127.0.0.1:5410; log in $local_dir/appdata/logs/KR_Client_demo. Ctrl-C stops it."
    exec "$root/build/bin/KR_Server_Cli" --instance demo
fi
# With a display: the server in the background and the office client logged
# in to it; closing the client stops the server.
logs="$local_dir/appdata/logs/KR_Client_demo"
before="$(ls -t "$logs"/ServerLog_demo_*.txt 2>/dev/null | head -n 1 || true)"
"$root/build/bin/KR_Server_Cli" --instance demo &
server=$!
trap 'kill -INT $server 2>/dev/null; wait $server 2>/dev/null' EXIT
for _ in $(seq 1 300); do
    log="$(ls -t "$logs"/ServerLog_demo_*.txt 2>/dev/null | head -n 1 || true)"
    if [ -n "$log" ] && { [ "$log" != "$before" ] || [ -z "$before" ]; } && grep -q "Server is listenning" "$log"; then break; fi
    kill -0 $server 2>/dev/null || { echo "The server did not start; see $logs" >&2; exit 1; }
    sleep 0.1
done
echo "Office client of the demo plant (user office); the server stops when it closes."
"$root/build/bin/KR_Client" -i demo -u office
