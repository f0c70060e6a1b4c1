# SPDX-License-Identifier: MIT
# Sourced by the test fixtures that need namespaces of their own (the
# name-server fixture, the desktop session):
#   enter_private_namespace SCRIPT [ARGS...]
# For a user who is not root, runs SCRIPT again with ARGS in an unprivileged
# user namespace (where the user is mapped to root) with network and mount
# namespaces of its own, and exits with its status; its loopback is up and
# nothing else reaches it. For root, or when already inside, returns at once:
# root makes its own named namespaces.
#   in_private_namespace: whether this process runs inside such a namespace.

in_private_namespace() {
    [ "${NIMBREL_PRIVATE_NAMESPACE:-}" = 1 ]
}

enter_private_namespace() {
    if in_private_namespace; then
        ip link set lo up
        return 0
    fi
    [ "$(id -u)" -ne 0 ] || return 0
    command -v unshare >/dev/null || {
        echo "private-namespace: unshare is missing (package util-linux)" >&2
        exit 1
    }
    if ! unshare --user --map-root-user --net --mount true 2>/dev/null; then
        echo "private-namespace: this system does not let a user make a user namespace" \
             "(kernel.unprivileged_userns_clone=0?); run the tests as root instead" >&2
        exit 1
    fi
    NIMBREL_PRIVATE_NAMESPACE=1 exec unshare --user --map-root-user --net --mount -- bash "$@"
}
