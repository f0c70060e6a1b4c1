#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds Nimbrel for Windows x64 into build-win/ with MinGW-w64 and the
# Windows Qt prefix, packs the zip, and runs the Windows tests under Wine on
# a private Xvfb display: the unit tests, the window test, and the unpacked
# zip's programs (nimbrel-lookup, and nimbrel.exe driven by keys).
#
# NIMBREL_WINQT_DIR: folder holding qt6.4.2-mingw64-posix.tar.xz
#   (default: ../shared/winqt beside the repository, else /work/shared/winqt)
# NIMBREL_QT_MINGW_PARENT: where the prefix is unpacked (default /opt; the
#   prefix was built for /opt/qt6-mingw)
set -euo pipefail
trap 'echo "error: windows-test.sh stopped at line $LINENO" >&2' ERR
cd "$(dirname "$0")/.."
root=$PWD
source scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

# The toolchain sits in the workspace's shared folder: beside the repository,
# or at the workspace's root for a clone made elsewhere.
winqt=${NIMBREL_WINQT_DIR:-$root/../shared/winqt}
[ -f "$winqt/qt6.4.2-mingw64-posix.tar.xz" ] || winqt=/work/shared/winqt
parent=${NIMBREL_QT_MINGW_PARENT:-/opt}
prefix=$parent/qt6-mingw
if [ ! -x "$prefix/bin/qt-cmake" ]; then
    tar -C "$parent" -xJf "$winqt/qt6.4.2-mingw64-posix.tar.xz"
fi

werror=OFF
[ "${CI:-}" = true ] && werror=ON
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
"$prefix/bin/qt-cmake" -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DNIMBREL_WERROR=$werror -DCMAKE_CROSSCOMPILING_EMULATOR=$wine >/dev/null
cmake --build build-win -j"$(nproc)"
cmake --build build-win --target windows_zip

export WINEPREFIX=$root/build-win/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
display=:$((60 + RANDOM % 200))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
scratch=$(mktemp -d)
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
export DISPLAY=$display
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    $wine wineboot --init >/dev/null 2>&1
    $wine winecfg -v win10 >/dev/null 2>&1
fi

status=0
ctest --test-dir build-win --output-on-failure --no-tests=error || status=1

# The zip as a user gets it: nothing but its own folder on the DLL path.
# (Wine's console writes line ends as CR LF.)
zip=$(ls build-win/nimbrel-*-win64.zip)
unzip -q "$zip" -d "$scratch"
app=$(ls -d "$scratch"/nimbrel-*-win64)
out=$($wine "$app/nimbrel-lookup.exe" localhost </dev/null | tr -d '\r') || true
if [ "$out" != $'127.0.0.1\tlocalhost' ]; then
    echo "error: the zip's nimbrel-lookup.exe printed: $out" >&2
    status=1
fi

# The zip's window: the command line's query, Enter looks it up (the query
# lands in History.ini), Esc ends the program.
appdata=$($wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
history=$($wine winepath -u "$appdata\\Caldrimo\\Nimbrel\\History.ini" 2>/dev/null)
rm -f "$history"
$wine "$app/nimbrel.exe" localhost &
window=$!
found=
for _ in $(seq 100); do
    found=$(xdotool search --name '^Nimbrel \(64-bit\)$' 2>/dev/null | head -n1) && [ -n "$found" ] && break
    sleep 0.2
done
if [ -z "$found" ]; then
    echo "error: nimbrel.exe showed no window" >&2
    status=1
    kill "$window" 2>/dev/null || true
else
    # Without a window manager activation may be refused, and focus too while
    # the window is still being mapped; the keys below go to the window itself.
    xdotool windowactivate --sync "$found" 2>/dev/null || xdotool windowfocus "$found" 2>/dev/null ||
        true
    xdotool key --window "$found" Return
    for _ in $(seq 50); do grep -q 'ind-0=localhost' "$history" 2>/dev/null && break; sleep 0.2; done
    grep -q 'ind-0=localhost' "$history" 2>/dev/null ||
        { echo "error: the window's lookup left no history" >&2; status=1; }
    xdotool key --window "$found" Escape
    for _ in $(seq 50); do kill -0 "$window" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$window" 2>/dev/null; then
        echo "error: Esc did not end nimbrel.exe" >&2
        status=1
        kill "$window" 2>/dev/null || true
    fi
fi
exit $status
