# SPDX-License-Identifier: MIT
# Sourced by ./run and ./test: finds the Debian packages that are missing,
# names them with the command that installs them, and installs them only
# when CI=true or the user agrees at the prompt.
# usage: ensure_packages pkg...

ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "They install with: ${sudo[*]}${sudo:+ }apt-get install --no-install-recommends ${missing[*]}" >&2
    if [ "${CI:-}" != true ]; then
        local answer=n
        [ -t 0 ] && read -r -p "Install them now? [y/N] " answer
        case $answer in
        [yY]*) ;;
        *) return 1 ;;
        esac
    fi
    if [ ${#sudo[@]} -gt 0 ] && ! command -v sudo >/dev/null; then
        echo "Need root or sudo to install them" >&2
        return 1
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The runtime package of the clang that is installed (libclang-rt-N-dev for
# clang N), or of Debian's default clang when none is.
clang_runtime_package() {
    local version
    version=$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9]\+\).*/\1/p' | head -n 1)
    if [ -z "$version" ]; then
        version=$(apt-cache depends clang 2>/dev/null | sed -n 's/.*Depends: clang-\([0-9]\+\)$/\1/p' | head -n 1)
    fi
    echo "libclang-rt-${version:-14}-dev"
}

# What building the program needs.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libqt6svg6 libgl-dev
                libidn2-dev fonts-dejavu-core)

# What building and running the tests needs besides: the name-server fixture
# (python3 for its answer-delaying proxy; unshare from util-linux for a user
# who is not root), the desktop-entry and AppStream
# validators, and what the Debian package build and its checks use
# (dpkg-shlibdeps, file, lintian, hardening-check from devscripts, and git
# for the package's time stamp).
TEST_PACKAGES=(libgtest-dev libgmock-dev dnsmasq-base iproute2 util-linux python3 desktop-file-utils
               appstream dpkg-dev file lintian devscripts git)
# The failed-save tests: strace injects a failing sync and a kill at the
# rename into a save.
TEST_PACKAGES+=(strace)
# The fuzz target: clang and its libFuzzer runtime.
TEST_PACKAGES+=(clang "$(clang_runtime_package)")
# The format check of the C++ sources.
TEST_PACKAGES+=(clang-format)
# The desktop-session tests: an X server, a private D-Bus session with the
# accessibility bus, and the pyatspi client that walks the windows.
TEST_PACKAGES+=(xvfb x11-utils dbus-daemon at-spi2-core python3-pyatspi python3-gi)
# The screen-reader test: Orca, and speech-dispatcher whose generic module
# writes what Orca says to a file; the Wayland test: weston on that X server
# and Qt's wayland platform plugin; xdotool types both tests' keys.
TEST_PACKAGES+=(orca speech-dispatcher weston qt6-wayland xdotool)
# The start-up bench (bench/startup-bench.py) maps its windows under openbox.
TEST_PACKAGES+=(openbox)

# What the Windows cross-build and its tests under Wine need besides the
# build packages (scripts/windows-test.sh); GoogleTest is built from source,
# the installer by NSIS's makensis; osslsigncode signs (and openssl makes the
# test's throwaway certificate).
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine64 xvfb xdotool xz-utils unzip libgtest-dev
                  libgmock-dev nsis osslsigncode openssl)
