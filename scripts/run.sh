#!/usr/bin/env bash
# Sets everything up and runs the main job: installs what is missing, builds,
# starts the project's own MariaDB (.local/mariadb) with the schema and the
# demo plant, and says where it is.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
"$root/scripts/db.sh" demo
"$root/scripts/db.sh" status
echo "Schema: ${KR_DB_NAME:-korvane}. Stop the database with: scripts/db.sh stop"
