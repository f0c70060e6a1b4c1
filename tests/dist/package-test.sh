#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package as the README says (the "deb" preset: flags from
# dpkg-buildflags, a tree of its own under BUILD_DIR/package-build, kept so
# that a rerun only rebuilds what changed) and checks what it holds: the
# program, its lookup helper, the command-line tool, the default Tools menu,
# the desktop entry, the icon and the metainfo at their places, the
# copyright file, changelog and man pages as Debian wants them, dependencies
# computed from the binaries, the control fields, the installed tree as
# AppStream validates it, lintian with nothing left to say, the hardening of
# the three binaries, and the same bytes from packaging twice.
#   package-test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=$1
source=$2
fail() {
    echo "package-test: $*" >&2
    exit 1
}
for tool in cmake cpack dpkg-deb dpkg-shlibdeps dpkg-buildflags dpkg-parsechangelog appstreamcli file \
    lintian hardening-check git; do
    command -v "$tool" >/dev/null ||
        fail "'$tool' is missing (packages cmake, dpkg-dev, appstream, file, lintian, devscripts, git)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/nimbrel-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

tree_dir="$build/package-build"
cmake --preset deb -S "$source" -B "$tree_dir" >"$work/configure.log" 2>&1 ||
    fail "configuring the package build failed: $(cat "$work/configure.log")"
cmake --build "$tree_dir" --parallel "$(nproc)" >"$work/build.log" 2>&1 ||
    fail "the package build failed: $(tail -50 "$work/build.log")"

# package OUT_DIR: one cpack run, with the time stamp the build chooses.
package() {
    env -u SOURCE_DATE_EPOCH cpack -G DEB --config "$tree_dir/CPackConfig.cmake" -B "$1" \
        >"$1.log" 2>&1 || fail "cpack failed: $(cat "$1.log")"
    local debs=("$1"/nimbrel_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one nimbrel_*.deb, found: ${debs[*]}"
}
package "$work/first"
package "$work/second"
deb=$(echo "$work"/first/nimbrel_*.deb)
again=$(echo "$work"/second/nimbrel_*.deb)
[ "$(sha256sum <"$deb")" = "$(sha256sum <"$again")" ] ||
    fail "packaging the same build twice gave different bytes: $(cmp "$deb" "$again" || true)"

field() { dpkg-deb -f "$deb" "$1"; }
version=$(dpkg-parsechangelog -l "$source/dist/debian/changelog" -S Version)
[ "$(field Package)" = nimbrel ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = 1.8.0.0-1 ] && [ "$version" = 1.8.0.0-1 ] ||
    fail "Version is '$(field Version)', the changelog's '$version'"
[ "$(field Section)" = net ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Description | wc -l)" -gt 1 ] || fail "no long Description"
for recommended in x-terminal-emulator qt6-wayland qt6-gtk-platformtheme; do
    [[ "$(field Recommends)" == *"$recommended"* ]] || fail "Recommends lacks $recommended"
done
depends=$(field Depends)
for lib in libqt6widgets6 libqt6svg6 libidn2-0 libc6; do
    [[ "$depends" == *"$lib "* ]] || fail "Depends lacks $lib: $depends"
done
ar t "$deb" | grep -qx 'data.tar.xz' || fail "the members are not xz: $(ar t "$deb" | tr '\n' ' ')"

# Every time stamp is the last commit's, which the build takes by itself.
epoch=$(git -C "$source" log -1 --format=%ct) || fail "git cannot read the last commit of $source"
stamp=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
others=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time --utc | grep -v " $stamp " || true)
[ -z "$others" ] || fail "entries not stamped $stamp (the last commit): $others"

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
cmp -s "$root/share/doc/nimbrel/copyright" "$source/dist/debian/copyright" || fail "no copyright file"

# gzip -9n: no name, no time (bytes 4-7 zero), maximum compression (XFL 2).
for page in share/man/man1/nimbrel.1.gz share/man/man1/nimbrel-lookup.1.gz \
    share/doc/nimbrel/changelog.Debian.gz; do
    [ -f "$root/$page" ] || fail "no $page"
    header=$(od -An -tx1 -N10 "$root/$page" | tr -d ' \n')
    [ "$header" = 1f8b0800000000000203 ] || fail "$page is not gzip -9n: header $header"
done
zcat "$root/share/doc/nimbrel/changelog.Debian.gz" | cmp -s - "$source/dist/debian/changelog" ||
    fail "changelog.Debian.gz is not dist/debian/changelog"
for page in nimbrel nimbrel-lookup; do
    th=$(zcat "$root/share/man/man1/$page.1.gz" | grep '^\.TH ')
    [[ "$th" =~ ^\.TH\ [A-Z-]+\ 1\ \"[0-9]{4}-[0-9]{2}-[0-9]{2}\"\ \"Nimbrel\ 1\.8\.0\.0\" ]] ||
        fail "$page.1 has no date or version: $th"
done

# Checks the metainfo against the desktop entry it names, as installed.
appstreamcli validate-tree --no-net "$tree" >"$work/tree.log" 2>&1 ||
    fail "AppStream rejects the installed tree: $(cat "$work/tree.log")"

# Nothing at any level, overrides aside (each has its reason in
# dist/debian/lintian-overrides).
lintian -i -I --pedantic --fail-on error,warning,info,pedantic "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.log")"

# Stack protector, RELRO, immediate binding and PIE. Control-flow protection
# is not among the flags Debian 12's dpkg-buildflags gives. Fortify: every
# compile defines _FORTIFY_SOURCE, but hardening-check fails a binary that
# links no checked variant (__read_chk and the like), and none is needed
# here: the only fortifiable calls, read() into fixed buffers with their own
# size, are proven safe at compile time.
for program in bin/nimbrel libexec/nimbrel/nimbrel-resolver bin/nimbrel-lookup; do
    hardening-check --nocfprotection --nofortify "$root/$program" >"$work/hardening.log" 2>&1 ||
        fail "hardening-check: $(cat "$work/hardening.log")"
done
compiles=$(grep -c '^  FLAGS = ' "$tree_dir/build.ninja")
fortified=$(grep -c '^  FLAGS = .* -D_FORTIFY_SOURCE=2 ' "$tree_dir/build.ninja")
[ "$compiles" -gt 0 ] && [ "$fortified" -eq "$compiles" ] ||
    fail "only $fortified of $compiles compile commands define _FORTIFY_SOURCE"
echo "package-test: $(basename "$deb") ok"
