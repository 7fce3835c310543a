#!/usr/bin/env bash
# Sets everything up and runs the main job: installs what is missing, builds,
# starts the project's own MariaDB (.local/mariadb) with the schema and the
# demo plant, then runs the server instance "demo" in the foreground (Ctrl-C
# stops it in order; the database keeps running).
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
[ -f "$settings/demo/Module_Settings_TovikQuenlow.ini" ] || printf '[GENERAL]\n' > "$settings/demo/Module_Settings_TovikQuenlow.ini"
echo "Server instance demo on 127.0.0.1:5410; log in $local_dir/appdata/logs/KR_Client_demo. Ctrl-C stops it."
KORVANE_REGISTRY="$local_dir/Korvane_Registry.ini" "$root/build/bin/KR_Server_Cli" --instance demo
