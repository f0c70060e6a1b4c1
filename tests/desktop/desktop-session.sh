#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command in a desktop session of its own: an X server (Xvfb) on a
# free display, a private D-Bus session bus, and the accessibility bus that
# at-spi2-core starts on it when asked. Everything ends with the command.
#   desktop-session.sh COMMAND [ARGUMENTS...]
set -euo pipefail

for tool in Xvfb dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "desktop-session: $tool is missing" >&2; exit 1; }
done

workdir=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$workdir"
}
trap cleanup EXIT

# Xvfb writes the display it chose to the descriptor given with -displayfd.
exec 3> "$workdir/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$workdir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$workdir/xvfb.log" >&2; exit 1; }
    sleep 0.05
done
[ -s "$workdir/display" ] || { echo "desktop-session: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$workdir/display")"

# Qt's widgets publish their tree on the accessibility bus without waiting
# for a screen reader to switch it on.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
dbus-run-session -- "$@"
