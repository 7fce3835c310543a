#!/usr/bin/env bash
# Takes the README's screenshots of the real windows and saves them in docs/:
# starts the demo plant with its own ports in a fresh data folder of its own
# (/tmp/korvane-demo, so that the paths the pictures show name no checkout
# and no user), a virtual screen, the office client (user office) and the
# line terminal of saw line 1 (user line1), and saves PNGs of the client's
# manifest, order, nesting and cutting pages and of the terminal. At the end
# it stops what it started and removes that folder; the checkout's own demo
# plant (.local) is left as it was.
#
#   scripts/screenshots.sh
#
# Ports (environment): KR_DB_PORT (default 3409) and KR_SERVER_PORT (default
# 5411), away from scripts/run.sh's demo. The tools only this script needs
# (xwd, xdotool, netpbm) are installed from Debian's packages when missing,
# which needs root.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=processes.sh
. "$root/scripts/processes.sh"

tools=(xvfb xauth x11-apps xdotool netpbm)
missing=()
for pkg in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "The screenshots need these packages: ${missing[*]}. Run as root to install them." >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# On a virtual screen of its own (the script runs itself again under it),
# built first, so that the waits below wait for the programs only.
width=1280
height=800
if [ -z "${KR_SCREENSHOTS_SCREEN:-}" ]; then
    "$root/scripts/install-deps.sh"
    "$root/scripts/build.sh" "$root/build"
    exec xvfb-run -a -s "-screen 0 ${width}x${height}x24 -nolisten tcp" \
        env KR_SCREENSHOTS_SCREEN=1 bash "${BASH_SOURCE[0]}" "$@"
fi

export KR_DB_PORT="${KR_DB_PORT:-3409}"
export KR_SERVER_PORT="${KR_SERVER_PORT:-5411}"
# A fresh demo plant each time, in a folder of its own whose name is the same
# on every machine: the same pictures from the same data, and the paths they
# show name nothing of the machine they were taken on. The checkout's .local
# is not touched.
data="/tmp/korvane-demo"
export KR_LOCAL_DIR="$data"
export KR_DB_DIR="$data/mariadb"
docs="$root/docs"
mkdir -p "$docs"

# A folder that is there already is another run's (or was left by one that
# was killed): it is left alone.
if ! mkdir -m 700 "$data" 2>/dev/null; then
    echo "The pictures are taken in a fresh demo plant in $data, which exists: another run uses it, or remove it first." >&2
    exit 1
fi

# The programs started are stopped by their marks (processes.sh): one that
# ended meanwhile may have left its pid to another program.
run_pid=""
run_mark=""
terminal_pid=""
terminal_mark=""
client_mark=""
finish() {
    local status=$?
    set +e
    if [ -n "$terminal_pid" ]; then process_signal TERM "$terminal_mark" 2>/dev/null; wait "$terminal_pid" 2>/dev/null; fi
    # Closing the client stops the demo server (scripts/run.sh); without a
    # client, scripts/run.sh's own programs (its server) are stopped.
    if [ -n "$client_mark" ]; then
        process_signal TERM "$client_mark" 2>/dev/null
    elif process_is "$run_mark"; then
        pkill -TERM -P "$run_pid" 2>/dev/null
    fi
    if [ -n "$run_pid" ]; then wait "$run_pid" 2>/dev/null; fi
    "$root/scripts/db.sh" stop >/dev/null 2>&1
    # The folder goes; what its programs said goes to the error output first
    # when the pictures could not be taken.
    if [ "$status" -ne 0 ]; then
        for log in "$data/run.log" "$data/terminal.log"; do
            [ -s "$log" ] && { echo "--- $log" >&2; tail -n 40 "$log" >&2; }
        done
    fi
    rm -rf "$data"
}
trap finish EXIT

# The first window of a program of ours that is shown, found by its title.
window_of() { # title pattern, time-out in seconds
    local id=""
    for _ in $(seq 1 $(($2 * 10))); do
        id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)"
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "No window \"$1\" came up." >&2
    return 1
}

# Waits until a line matching the pattern stands in the file.
wait_for_line() { # file pattern, time-out in seconds
    for _ in $(seq 1 $(($3 * 10))); do
        grep -q -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "\"$2\" did not come in $1" >&2
    return 1
}

# Saves one window as a PNG of at most 256 colours.
shot() { # window id, file name in docs/
    xwd -silent -id "$1" | xwdtopnm 2>/dev/null | pnmquant 256 2>/dev/null | pnmtopng -compression 9 > "$docs/$2"
    echo "docs/$2"
}

# Clicks at a point of the screen (the windows stand at its top left corner).
click() { xdotool mousemove "$1" "$2" click "${3:-1}"; sleep 1; }
double_click() { xdotool mousemove "$1" "$2" click --repeat 2 1; sleep 1; }
# The pointer waits in the screen's corner (the size grip), where no tooltip comes up.
rest_pointer() { xdotool mousemove $((width - 1)) $((height - 1)); sleep 1; }
# Fits a window to the screen and waits until the screen has settled.
fit() { xdotool windowsize "$1" "$width" "$height"; sleep 1.5; }

logs="$data/appdata/logs"
echo "Starting the demo plant in $data (database port $KR_DB_PORT, server port $KR_SERVER_PORT)"
bash "$root/scripts/run.sh" > "$data/run.log" 2>&1 &
run_pid=$!
run_mark="$(process_mark "$run_pid")" || run_mark=""
client="$(window_of 'demo \[--office--\]' 180)"
client_pid="$(xdotool getwindowpid "$client")"
client_mark="$(process_mark "$client_pid")" || client_mark=""
wait_for_line "$(ls "$logs"/KR_Client_demo/ClientLog_office_*.txt | head -n 1)" "has been loaded" 60
fit "$client"

# The manifest page: today's manifest opened with its finished orders, the slab stock beside it.
click 31 103
double_click 405 99
click 1120 783
rest_pointer
shot "$client" client-manifest.png

# The order page: order 100240 opened from the manifest page ("Edit" on its menu).
click 1120 783
fit "$client"
click 415 114 3
click 453 124
sleep 3
fit "$client"
# Without the Folders dock the parts and the drawing stand side by side.
click 1228 783
rest_pointer
shot "$client" client-order.png
click 1228 783

# The nesting page: today's order 100242 and tomorrow's orders reserved for
# nesting, analysed, exported and given their returned slabs (SLAB, ZPL).
click 60 783
click 31 344
click 342 144
double_click 420 174
click 322 114
click 137 376
sleep 3
click 630 400
xdotool key Escape
sleep 1
for action in 346 440 528 597 667; do # Analize, Create CSV, EST, SLAB, ZPL
    click "$action" 33
    sleep 3
done
# The list scrolled to its status column.
for _ in $(seq 1 15); do xdotool mousemove 612 728 click 1; done
fit "$client"
rest_pointer
shot "$client" client-nesting.png

# The cutting page: the feeder's heap and the saw lines.
click 357 783
fit "$client"
rest_pointer
shot "$client" client-cutting.png

# The line terminal of saw line 1, its first program chosen.
KORVANE_REGISTRY="$data/Korvane_Registry.ini" TMPDIR="$data/tmp" XDG_RUNTIME_DIR= \
    "$root/build/bin/KR_Terminal" -i demo -s LINE -u line1 > "$data/terminal.log" 2>&1 &
terminal_pid=$!
terminal_mark="$(process_mark "$terminal_pid")" || terminal_mark=""
terminal="$(window_of 'demo_LINE \[--line1--\]' 60)"
wait_for_line "$(ls "$logs"/KR_Terminal_demo/TerminalLog_LINE_line1_*.txt | head -n 1)" "has been loaded" 60
fit "$terminal"
click 60 129
rest_pointer
shot "$terminal" terminal-line.png
