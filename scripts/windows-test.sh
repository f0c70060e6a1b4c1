#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds Nimbrel for Windows x64 into build-win/ with MinGW-w64 and the
# Windows Qt prefix, packs the zip, and runs the Windows tests under Wine on
# a private Xvfb display: the unit tests, the window test, the unpacked
# zip's programs (nimbrel-lookup, and nimbrel.exe driven by keys), and the
# installer (installed, run and uninstalled silently).
#
# NIMBREL_WINQT_DIR: folder holding qt6.4.2-mingw64-posix.tar.xz
#   (default: shared/winqt beside the repository's folder, or beside the
#   local repository it was cloned from)
# NIMBREL_QT_MINGW_PARENT: where the prefix is unpacked (default /opt; the
#   prefix was built for /opt/qt6-mingw)
set -euo pipefail
trap 'echo "error: windows-test.sh stopped at line $LINENO" >&2' ERR
cd "$(dirname "$0")/.."
root=$PWD
source scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

# The toolchain sits in the workspace's shared folder, beside the
# repository. A clone made elsewhere finds it beside the local repository it
# was cloned from, or is told through NIMBREL_WINQT_DIR.
winqt=${NIMBREL_WINQT_DIR:-$root/../shared/winqt}
if [ -z "${NIMBREL_WINQT_DIR:-}" ] && [ ! -f "$winqt/qt6.4.2-mingw64-posix.tar.xz" ]; then
    origin=$(git config --get remote.origin.url || true)
    [ -d "$origin" ] && winqt=$(cd "$origin" && pwd)/../shared/winqt
fi
parent=${NIMBREL_QT_MINGW_PARENT:-/opt}
prefix=$parent/qt6-mingw
if [ ! -x "$prefix/bin/qt-cmake" ]; then
    if [ ! -f "$winqt/qt6.4.2-mingw64-posix.tar.xz" ]; then
        echo "error: no qt6.4.2-mingw64-posix.tar.xz in $winqt;" \
            "set NIMBREL_WINQT_DIR to the folder that holds it" >&2
        exit 1
    fi
    tar -C "$parent" -xJf "$winqt/qt6.4.2-mingw64-posix.tar.xz"
fi

werror=OFF
[ "${CI:-}" = true ] && werror=ON
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
"$prefix/bin/qt-cmake" -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DNIMBREL_WERROR=$werror -DCMAKE_CROSSCOMPILING_EMULATOR=$wine >/dev/null
cmake --build build-win -j"$(nproc)"
cmake --build build-win --target windows_zip windows_installer

export WINEPREFIX=$root/build-win/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
source tests/desktop/x-server.sh
scratch=$(mktemp -d)
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    x_server_stop
    rm -rf "$scratch"
}
trap cleanup EXIT
x_server_start -screen 0 1280x800x24
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    $wine wineboot --init >/dev/null 2>&1
    $wine winecfg -v win10 >/dev/null 2>&1
fi

# Whether $1 is records of localhost only, at least one: a hosts file that
# names localhost for ::1 too gives Wine's IPv4 lookup 127.0.0.1 twice.
localhost_records() {
    [ -n "$1" ] && ! grep -qv $'^127\.0\.0\.1\tlocalhost$' <<<"$1"
}

status=0
ctest --test-dir build-win --output-on-failure --no-tests=error || status=1

# The zip as a user gets it: nothing but its own folder on the DLL path.
# (Wine's console writes line ends as CR LF.)
zip=$(ls build-win/nimbrel-*-win64.zip)
unzip -q "$zip" -d "$scratch"
app=$(ls -d "$scratch"/nimbrel-*-win64)
out=$($wine "$app/nimbrel-lookup.exe" localhost </dev/null | tr -d '\r') || true
if ! localhost_records "$out"; then
    echo "error: the zip's nimbrel-lookup.exe printed: $out" >&2
    status=1
fi

# Every licence THIRD-PARTY.txt names is there, and every text a user opens
# has CR LF line ends only.
licences=$(grep -oE '[A-Za-z0-9-]+\.txt' "$app/licenses/THIRD-PARTY.txt" | sort -u)
for file in LICENSE.txt licenses/LGPL-3.txt licenses/GPL-3.txt licenses/THIRD-PARTY.txt \
            $(sed 's|^|licenses/|' <<<"$licences" | grep -v 'licenses/LICENSE.txt'); do
    [ -f "$app/$file" ] || { echo "error: the zip has no $file" >&2; status=1; }
done
for file in "$app"/*.txt "$app"/licenses/*.txt "$app"/Data/*.ini; do
    [ "$(grep -c $'\r$' "$file")" = "$(wc -l <"$file")" ] ||
        { echo "error: $file has a line without CR LF" >&2; status=1; }
done

# Queries from standard input: a pipe, and no input at all (NUL), each
# answered or ended within a bounded wait.
# From standard input each query's records follow a line holding the query.
out=$(echo localhost | timeout 60 $wine "$app/nimbrel-lookup.exe" - | tr -d '\r') || true
if [ "$(head -n1 <<<"$out")" != localhost ] || ! localhost_records "$(tail -n +2 <<<"$out")"; then
    echo "error: the zip's nimbrel-lookup.exe - with localhost piped in printed: $out" >&2
    status=1
fi
code=0
out=$(timeout 60 $wine "$app/nimbrel-lookup.exe" </dev/null | tr -d '\r') || code=$?
if [ "$code" -ne 0 ] || [ -n "$out" ]; then
    echo "error: nimbrel-lookup.exe with empty input ended with $code and printed: $out" >&2
    status=1
fi

# Help for /? and -? as for --help, under the program's own name.
for switch in /? -? --help; do
    code=0
    out=$($wine "$app/nimbrel-lookup.exe" "$switch" </dev/null | tr -d '\r') || code=$?
    if [ "$code" -ne 0 ] || [ "$(head -n1 <<<"$out" | cut -d' ' -f1-2)" != "Usage: nimbrel-lookup" ]; then
        echo "error: nimbrel-lookup.exe $switch ended with $code and printed: $(head -n2 <<<"$out")" >&2
        status=1
    fi
done

# Standard input in the encodings Windows tools write. The query is refused
# for its length before any lookup, and its text comes back in the JSON.
long="b\xc3\xbcch$(printf 'a%.0s' $(seq 100)).test"
expected="\"query\":\"$(printf "$long")\""
for encoding in UTF-16LE-mark UTF-16BE-mark UTF-8-mark UTF-8 CP1252; do
    case $encoding in
    *-mark) printf "\xef\xbb\xbf$long\r\n" | iconv -f UTF-8 -t "${encoding%-mark}" >"$scratch/input" ;;
    *) printf "$long\r\n" | iconv -f UTF-8 -t "$encoding" >"$scratch/input" ;;
    esac
    out=$(timeout 60 $wine "$app/nimbrel-lookup.exe" --json - <"$scratch/input" | tr -d '\r') || true
    grep -qF "$expected" <<<"$out" ||
        { echo "error: nimbrel-lookup.exe read $encoding input as: $out" >&2; status=1; }
done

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
    # A history Nimbrel creates is UTF-16LE.
    for _ in $(seq 50); do
        iconv -f UTF-16LE -t UTF-8 "$history" 2>/dev/null | grep -q 'ind-0=localhost' && break
        sleep 0.2
    done
    iconv -f UTF-16LE -t UTF-8 "$history" 2>/dev/null | grep -q 'ind-0=localhost' ||
        { echo "error: the window's lookup left no history" >&2; status=1; }
    xdotool key --window "$found" Escape
    for _ in $(seq 50); do kill -0 "$window" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$window" 2>/dev/null; then
        echo "error: Esc did not end nimbrel.exe" >&2
        status=1
        kill "$window" 2>/dev/null || true
    fi
fi
[ ! -e "$history.lock" ] || { echo "error: History.ini.lock stayed after exit" >&2; status=1; }

# The installer as a user runs it, silently: the program, its Start-menu
# shortcut and its Apps & features entry; the installed nimbrel-lookup
# answers; uninstalling removes all of that and keeps the user's files.
setup=$(ls build-win/nimbrel-*-win64-setup.exe)
localappdata=$($wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
installed=$($wine winepath -u "$localappdata\\Programs\\Nimbrel" 2>/dev/null)
startmenu=$($wine cmd /c echo %APPDATA%\\Microsoft\\Windows\\Start Menu\\Programs 2>/dev/null | tr -d '\r')
shortcut=$($wine winepath -u "$startmenu\\Nimbrel.lnk" 2>/dev/null)
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Caldrimo Nimbrel'
timeout 120 $wine "$setup" /S || { echo "error: the installer failed" >&2; status=1; }
for file in nimbrel.exe nimbrel-lookup.exe nimbrel-resolver.exe Data/MenuConf.ini Help.txt \
            LICENSE.txt licenses/LGPL-3.txt uninstall.exe; do
    [ -f "$installed/$file" ] || { echo "error: the installer left out $file" >&2; status=1; }
done
[ -f "$shortcut" ] || { echo "error: the installer made no Start-menu shortcut" >&2; status=1; }
$wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 ||
    { echo "error: the installer made no Apps & features entry" >&2; status=1; }
out=$(timeout 60 $wine "$installed/nimbrel-lookup.exe" localhost </dev/null | tr -d '\r') || true
localhost_records "$out" ||
    { echo "error: the installed nimbrel-lookup.exe printed: $out" >&2; status=1; }
# While Nimbrel runs, neither the installer nor the uninstaller touches a
# file: silently they end with exit code 2. (_?= runs the uninstaller in
# place, so its own exit code is seen.)
$wine "$installed/nimbrel.exe" &
running=$!
for _ in $(seq 100); do
    xdotool search --name '^Nimbrel \(64-bit\)$' >/dev/null 2>&1 && break
    sleep 0.2
done
before=$(cd "$installed" && find . -type f | sort | xargs md5sum)
code=0
timeout 120 $wine "$setup" /S || code=$?
[ "$code" -eq 2 ] || { echo "error: the installer over a running Nimbrel ended with $code" >&2; status=1; }
code=0
timeout 120 $wine "$installed/uninstall.exe" /S "_?=$($wine winepath -w "$installed" 2>/dev/null)" ||
    code=$?
[ "$code" -eq 2 ] || { echo "error: the uninstaller beside a running Nimbrel ended with $code" >&2; status=1; }
[ "$(cd "$installed" && find . -type f | sort | xargs md5sum)" = "$before" ] ||
    { echo "error: a running Nimbrel's files were changed" >&2; status=1; }
[ -f "$shortcut" ] || { echo "error: the failed uninstall removed the shortcut" >&2; status=1; }
window=$(xdotool search --name '^Nimbrel \(64-bit\)$' 2>/dev/null | head -n1)
[ -n "$window" ] && xdotool key --window "$window" Escape
for _ in $(seq 50); do kill -0 "$running" 2>/dev/null || break; sleep 0.2; done
kill "$running" 2>/dev/null || true
wait "$running" 2>/dev/null || true

# The uninstaller copies itself away and returns at once: its work is waited for.
timeout 120 $wine "$installed/uninstall.exe" /S || { echo "error: the uninstaller failed" >&2; status=1; }
for _ in $(seq 150); do [ -e "$installed" ] || break; sleep 0.2; done
[ ! -e "$installed" ] || { echo "error: uninstalling left $(ls -R "$installed")" >&2; status=1; }
[ ! -e "$shortcut" ] || { echo "error: uninstalling left the shortcut" >&2; status=1; }
! $wine reg query "$uninstall_key" >/dev/null 2>&1 ||
    { echo "error: uninstalling left the Apps & features entry" >&2; status=1; }
grep -q 'ind-0=localhost' <(iconv -f UTF-16LE -t UTF-8 "$history" 2>/dev/null) ||
    { echo "error: uninstalling removed the user's history" >&2; status=1; }
# The signing step: without a certificate it says so and changes nothing;
# with one (a throwaway self-signed one here) the program carries its
# signature and still runs.
cp "$app/nimbrel-lookup.exe" "$app/signed-lookup.exe"
out=$(env -u NIMBREL_SIGN_PKCS12 bash scripts/sign-windows.sh "$app/signed-lookup.exe")
{ grep -q 'not signing' <<<"$out" && cmp -s "$app/nimbrel-lookup.exe" "$app/signed-lookup.exe"; } ||
    { echo "error: signing without a certificate printed: $out" >&2; status=1; }
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Nimbrel test signing" \
    -keyout "$scratch/key.pem" -out "$scratch/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$scratch/key.pem" -in "$scratch/cert.pem" -out "$scratch/test.pfx" \
    -passout pass:test-password
NIMBREL_SIGN_PKCS12=$scratch/test.pfx NIMBREL_SIGN_PASSWORD=test-password \
    bash scripts/sign-windows.sh "$app/signed-lookup.exe" >/dev/null
# (Verifying fails for a self-signed certificate; the signer is still named.)
verified=$(osslsigncode verify -in "$app/signed-lookup.exe" 2>&1) || true
grep -q 'Subject: /CN=Nimbrel test signing' <<<"$verified" ||
    { echo "error: the signed program carries no signature: $verified" >&2; status=1; }
out=$($wine "$app/signed-lookup.exe" --version </dev/null | tr -d '\r') || true
[ "$out" = "nimbrel-lookup 1.8.0.0" ] || { echo "error: the signed program printed: $out" >&2; status=1; }

echo "windows-test: installer $(stat -c %s "$setup") bytes"
exit $status
