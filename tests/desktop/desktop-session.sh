#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command in a desktop session of its own: an X server (Xvfb) on a
# display no other session uses (x-server.sh), a private D-Bus session bus,
# the accessibility bus that at-spi2-core starts on it when asked, and a
# runtime folder of its own. Everything the session started ends with the
# command, the X server last. For a user who is not root the session runs in
# a user and network namespace of its own (tests/support/private-namespace.sh),
# so what it starts reaches no network.
#   desktop-session.sh COMMAND [ARGUMENTS...]
set -euo pipefail

source "$(dirname "$0")/../support/private-namespace.sh"
enter_private_namespace "$0" "$@"

command -v dbus-run-session >/dev/null || { echo "desktop-session: dbus-run-session is missing" >&2; exit 1; }
source "$(dirname "$0")/x-server.sh"

workdir=$(mktemp -d)
marker="nimbrel-desktop-$$-$RANDOM"

# The pids of the processes that carry this session's marker in their
# environment: everything started under dbus-run-session, including what the
# buses activated, however far it wandered from this script's process tree.
session_pids() {
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [ "$pid" = "$$" ] && continue
        if grep -qzx "NIMBREL_DESKTOP_SESSION=$marker" "$environ" 2>/dev/null; then
            echo "$pid"
        fi
    done
}

# Waits up to $1 tenths of a second until no process of the session is left.
session_ended() {
    local i
    for ((i = 0; i < $1; i++)); do
        [ -z "$(session_pids)" ] && return 0
        sleep 0.1
    done
    [ -z "$(session_pids)" ]
}

cleanup() {
    local pids
    pids=$(session_pids)
    if [ -n "$pids" ]; then
        kill $pids 2>/dev/null || true
        session_ended 50 || kill -9 $(session_pids) 2>/dev/null || true
        session_ended 20 || echo "desktop-session: processes outlived the session: $(session_pids)" >&2
    fi
    x_server_stop
    rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

x_server_start -screen 0 1024x768x24
# The X server carries no session marker; a test that throttles the desktop
# finds it here.
export NIMBREL_X_SERVER_PID=$x_server_pid

# Qt's widgets publish their tree on the accessibility bus without waiting
# for a screen reader to switch it on.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# The accessibility bus puts its socket in the runtime folder under the
# display's name.
mkdir -m 700 "$workdir/runtime"
export XDG_RUNTIME_DIR="$workdir/runtime"
status=0
NIMBREL_DESKTOP_SESSION=$marker dbus-run-session -- "$@" || status=$?
exit "$status"
