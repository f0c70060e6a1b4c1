#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Retakes the README's screenshot: Nimbrel after a finished lookup of a name
# with 20 addresses (15 records), drawn under Xvfb. The lookup runs against
# the tests' own name server (tests/lookup/nameserver-fixture.sh, a network
# namespace of its own), never the machine's resolver, and with a fresh
# temporary HOME, so no real settings or history show. Runs as root or as
# any user, as the fixture does; installs what it misses (when agreed) and
# builds build/nimbrel first.
#   scripts/take-screenshot.sh [OUTPUT.png]     (default docs/screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != --inside-fixture ]; then
    source scripts/ensure-packages.sh
    ensure_packages "${BUILD_PACKAGES[@]}" dnsmasq-base iproute2 xvfb xdotool imagemagick
    [ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build --target nimbrel
    output=$(realpath -m "${1:-docs/screenshot.png}")
    exec tests/lookup/nameserver-fixture.sh "$PWD/scripts/take-screenshot.sh" --inside-fixture "$output"
fi

# The fixture runs this twice; the picture wants the answering name server.
[ "${NIMBREL_NAMESERVER:-}" = answering ] || exit 0
output=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/nimbrel-shot.XXXXXX")
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do # the program before its X server
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -m 700 "$work/home" "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/runtime"
unset APPDATA

# Xvfb picks a free display itself and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

build/nimbrel many.nimbrel.test &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nimbrel \(64-bit\)$' | head -n1)
[ -n "$window" ] || { echo "take-screenshot: the window did not appear" >&2; exit 1; }
xdotool mousemove 799 599 # keep the pointer off the buttons
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key Return
# The fixture's server answers in a few milliseconds; give the 15 reverse
# lookups and the repaint ample time.
sleep 3
import -window "$window" "$output"
echo "take-screenshot: wrote $output"
