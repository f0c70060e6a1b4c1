# SPDX-License-Identifier: MIT
# Sourced by the scripts that need an X server of their own (the desktop
# sessions, the Windows stage under Wine):
#   x_server_start [XVFB OPTIONS...]  starts Xvfb on a display no other user
#                                     of this file holds, waits until it
#                                     answers, and exports DISPLAY
#   x_server_stop                     ends it and waits until its socket and
#                                     lock file are gone
#
# Why the display is not left to Xvfb's -displayfd search: that search takes
# the first display whose abstract socket is free, and abstract sockets
# belong to a network namespace, so a server inside a test's namespace and
# one outside it both took :0, the second unlinking the first one's socket
# file. Here each display is taken under a lock file that every namespace
# sees, held until the caller exits.

x_server_pid=
x_server_display=

x_server_start() {
    local tool
    for tool in Xvfb xdpyinfo flock; do
        command -v "$tool" >/dev/null || { echo "x-server: $tool is missing (packages xvfb, x11-utils, util-linux)" >&2; return 1; }
    done
    # Well above the displays a desktop or a build machine's own servers use.
    local first=${NIMBREL_FIRST_DISPLAY:-120} count=64 lock_dir=/tmp/nimbrel-displays n lock
    mkdir -p "$lock_dir"
    chmod 1777 "$lock_dir" 2>/dev/null || true
    # A display is free when its lock is ours and no X server left a socket
    # or a lock file for it.
    for ((n = first; n < first + count; n++)); do
        lock="$lock_dir/$n.lock"
        [ -e "$lock" ] || : >>"$lock" 2>/dev/null || continue
        exec {x_server_lock_fd}<"$lock"
        if flock -n "$x_server_lock_fd" && [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            x_server_display=$n
            break
        fi
        exec {x_server_lock_fd}<&-
    done
    [ -n "$x_server_display" ] || { echo "x-server: no free display in :$first-:$((first + count - 1))" >&2; return 1; }

    # With the display named, -displayfd only reports when the server is
    # ready. -noreset: by default the server resets whenever its last client
    # leaves, and a client that connects during the reset is turned away
    # ("could not connect to display"); tests' windows and tools come and go
    # all the time.
    local ready
    ready=$(mktemp)
    Xvfb ":$x_server_display" -displayfd 3 -noreset -nolisten tcp "$@" 3>"$ready" >"$ready.log" 2>&1 &
    x_server_pid=$!
    for ((n = 0; n < 100; n++)); do
        [ -s "$ready" ] || ! kill -0 "$x_server_pid" 2>/dev/null && break
        sleep 0.1
    done
    export DISPLAY=":$x_server_display"
    if ! kill -0 "$x_server_pid" 2>/dev/null || ! xdpyinfo >/dev/null 2>&1; then
        echo "x-server: Xvfb on $DISPLAY does not answer" >&2
        cat "$ready.log" >&2
        rm -f "$ready" "$ready.log"
        return 1
    fi
    rm -f "$ready" "$ready.log"
}

x_server_stop() {
    [ -n "$x_server_pid" ] || return 0
    kill "$x_server_pid" 2>/dev/null || true
    wait "$x_server_pid" 2>/dev/null || true
    x_server_pid=
    # A server that was killed leaves its files; the next user of the
    # display must not find them.
    local n
    for ((n = 0; n < 20; n++)); do
        [ ! -e "/tmp/.X11-unix/X$x_server_display" ] && [ ! -e "/tmp/.X$x_server_display-lock" ] && return 0
        sleep 0.1
    done
    rm -f "/tmp/.X11-unix/X$x_server_display" "/tmp/.X$x_server_display-lock"
}
