#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks what it holds:
# the program, its lookup helper, the command-line tool, the default Tools
# menu, the desktop entry, the icon and the metainfo at their places,
# dependencies computed from the binaries, the control fields, and the
# installed tree as AppStream validates it.
#   package-test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=$1
source=$2
fail() {
    echo "package-test: $*" >&2
    exit 1
}
for tool in cpack dpkg-deb dpkg-shlibdeps appstreamcli file; do
    command -v "$tool" >/dev/null || fail "'$tool' is missing (packages cmake, dpkg-dev, appstream, file)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/nimbrel-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/nimbrel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one nimbrel_*.deb, found: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = nimbrel ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = 1.8.0.0 ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = net ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Description | wc -l)" -gt 1 ] || fail "no long Description"
depends=$(field Depends)
for lib in libqt6widgets6 libqt6svg6 libidn2-0 libc6; do
    [[ "$depends" == *"$lib "* ]] || fail "Depends lacks $lib: $depends"
done

tree="$work/tree"
dpkg-deb -x "$deb" "$tree"
root="$tree/usr"
for program in bin/nimbrel libexec/nimbrel/nimbrel-resolver bin/nimbrel-lookup; do
    [ -x "$root/$program" ] || fail "no executable $program"
    file "$root/$program" | grep -q 'not stripped' && fail "$program is not stripped"
done
cmp -s "$root/share/nimbrel/Data/MenuConf.ini" "$source/resources/Data/MenuConf.ini" ||
    fail "share/nimbrel/Data/MenuConf.ini is not the default Tools menu"
cmp -s "$root/share/applications/nimbrel.desktop" "$source/dist/linux/nimbrel.desktop" ||
    fail "no desktop entry"
[ -s "$root/share/icons/hicolor/scalable/apps/nimbrel.svg" ] || fail "no hicolor icon"
cmp -s "$root/share/metainfo/example.caldrimo.nimbrel.metainfo.xml" \
    "$source/dist/linux/example.caldrimo.nimbrel.metainfo.xml" || fail "no metainfo"

# Checks the metainfo against the desktop entry it names, as installed.
appstreamcli validate-tree --no-net "$tree" >"$work/tree.log" 2>&1 ||
    fail "AppStream rejects the installed tree: $(cat "$work/tree.log")"
echo "package-test: $(basename "$deb") ok"
