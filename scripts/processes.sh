# Sourced by the scripts and tests that stop a process they started. A pid
# alone may by then name another program: a process that ended gives its pid
# back (bash reaps its background children at once, even unwaited), and pids
# come round. A process is therefore marked when it is started, by its pid
# and its start time ("<pid>:<start time>"), and signalled only while that
# pid still has that start time.

# process_stat <pid>: "<state> <start time>" of a process (the 3rd and 22nd
# fields of its stat, read after its name, which may hold spaces and
# brackets); fails when no process has that pid.
process_stat() {
    local line
    local -a fields
    [[ "$1" =~ ^[0-9]+$ ]] || return 1
    { read -r line < "/proc/$1/stat"; } 2>/dev/null || return 1
    read -r -a fields <<< "${line##*) }"
    [ "${#fields[@]}" -ge 20 ] || return 1
    echo "${fields[0]} ${fields[19]}"
}

# process_mark <pid>: prints the mark of the process of that pid; fails
# when there is none.
process_mark() {
    local stat
    stat="$(process_stat "$1")" || return 1
    echo "$1:${stat#* }"
}

# process_is <mark>: whether the marked process still has its pid, running
# or ended but not yet reaped.
process_is() {
    local stat
    [[ "$1" =~ ^[0-9]+:[0-9]+$ ]] || return 1
    stat="$(process_stat "${1%%:*}")" && [ "${stat#* }" = "${1#*:}" ]
}

# process_runs <mark>: whether the marked process still runs (an ended one
# that is not yet reaped no longer does).
process_runs() {
    local stat
    [[ "$1" =~ ^[0-9]+:[0-9]+$ ]] || return 1
    stat="$(process_stat "${1%%:*}")" && [ "${stat#* }" = "${1#*:}" ] && [ "${stat%% *}" != Z ]
}

# process_signal <signal> <mark>: sends the signal (a name: INT, TERM) to the
# marked process while it still has its pid; fails when it has not.
process_signal() {
    process_is "$2" && kill -s "$1" "${2%%:*}"
}

# process_group_signal <signal> <mark>: sends the signal to the process group
# the marked process leads (one started as a job of its own), while it still
# has its pid; fails when it has not.
process_group_signal() {
    process_is "$2" && kill -s "$1" -- "-${2%%:*}"
}
