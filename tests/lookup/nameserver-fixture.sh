#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command against a real name server that only it can reach.
#
#   nameserver-fixture.sh COMMAND [ARGS...]
#
# Makes a network namespace of its own (a unique name per run), gives it a
# veth pair with an IPv4 and an IPv6 address (without a non-loopback address
# glibc's address-configuration filtering can hide answers), its own hosts
# file, nsswitch.conf and resolv.conf through /etc/netns/NAME/, and runs
# dnsmasq inside it on loopback, serving the zone nimbrel.test and its
# reverse zones and nothing else: it has no upstream, so no query ever leaves
# the namespace. Then it runs COMMAND inside the namespace three times:
#
#   NIMBREL_NAMESERVER=answering  resolv.conf points at dnsmasq;
#   NIMBREL_NAMESERVER=silent     resolv.conf points at an address on the
#                                 namespace's link whose packets vanish, so
#                                 every query hangs until glibc gives up;
#   NIMBREL_NAMESERVER=delayed    resolv.conf points at delaying-proxy.py in
#                                 front of dnsmasq, which holds every PTR
#                                 answer back NIMBREL_PTR_DELAY_MS ms (200
#                                 unless set when the fixture is run) and keeps in NIMBREL_PROXY_STATS how many
#                                 it held at once;
#   NIMBREL_NAMESERVER=failing    resolv.conf points at failing-server.py
#                                 (timeout 1 s, one attempt, no search
#                                 list), which answers servfail.* with
#                                 SERVFAIL, refused.* with REFUSED and
#                                 nothing else at all.
# NIMBREL_NAMESERVER_PID is dnsmasq's pid, for benches that count its CPU.
#
# The zone (what the tests compare against getent):
#   many.nimbrel.test    20 IPv4 addresses 192.0.2.10-29, each reversing to
#                        hostNN.nimbrel.test
#   many6.nimbrel.test   17 IPv6 addresses 2001:db8::100:1-17, each
#                        reversing to host6-NN.nimbrel.test
#   v6only.nimbrel.test  IPv6 only: 2001:db8::6:1 and 2001:db8::6:2
#   dual.nimbrel.test    192.0.2.40 and 2001:db8::40
#   norev.nimbrel.test   192.0.2.200 and 2001:db8::c8, which have no reverse
#                        name
#   missing.nimbrel.test does not exist
#   xn--bcher-kva.nimbrel.test  (the ASCII form of bücher.nimbrel.test)
#                        192.0.2.50, reversing to that name
#   sorted.nimbrel.test  20 IPv4 addresses: 198.51.100.1-18 first, then
#                        192.0.2.77 (on the namespace's link) and
#                        127.0.0.5 (loopback), which the system's address
#                        sorting puts first
#   alias0.nimbrel.test  CNAME alias1, CNAME textonly.nimbrel.test, which
#                        has a TXT record and no address
#   long6.nimbrel.test   2001:db8::ce, reversing to a 206-byte name
#   bulkN.nimbrel.test   N = 1..10000: one address each, 198.18.0.1 onwards
#                        in order, each reversing to its name (for tests and
#                        benchmarks of many queries)
#
# Everything made is removed on exit, whatever the command's outcome. Run by
# root it makes a named network namespace (ip netns); run by anyone else it
# runs itself again in an unprivileged user, network and mount namespace
# (tests/support/private-namespace.sh), where the hosts file, nsswitch.conf
# and resolv.conf are bind-mounted over /etc's for that namespace only.
# Exits with the first failing run's status, else 0.
set -euo pipefail

fail() {
    echo "nameserver-fixture: $*" >&2
    exit 1
}

[ $# -ge 1 ] || fail "usage: $0 COMMAND [ARGS...]"
source "$(dirname "$0")/../support/private-namespace.sh"
enter_private_namespace "$0" "$@"
# A user's PATH on Debian leaves out the system folders, where dnsmasq is.
PATH="$PATH:/usr/sbin:/sbin"
for tool in ip dnsmasq getent timeout python3; do
    command -v "$tool" >/dev/null || fail "'$tool' is missing (packages iproute2, dnsmasq-base, python3)"
done

WORK="$(mktemp -d "${TMPDIR:-/tmp}/nimbrel-ns.XXXXXX")"
# IN_NS runs a command in the namespace; NS_IP, ip on its links.
if in_private_namespace; then
    NS=""
    ETC="$WORK/etc"
    IN_NS=(env)
    NS_IP=(ip)
else
    NS="nimbrel-$$-$RANDOM"
    ETC="/etc/netns/$NS"
    IN_NS=(ip netns exec "$NS")
    NS_IP=(ip -n "$NS")
fi
DNSMASQ_PID=""
PROXY_PID=""
PTR_DELAY_MS=${NIMBREL_PTR_DELAY_MS:-200}
PROXY_ADDRESS=127.0.0.2
FAILING_PID=""
FAILING_ADDRESS=127.0.0.3

# The address the silent variant asks: on the namespace's link, with a fixed
# neighbour entry for a hardware address nobody has, so queries are sent and
# silently dropped by the peer (an unreachable or blackhole route would fail
# at once instead of hanging).
SILENT_SERVER=192.0.2.53

cleanup() {
    local status=$?
    trap - EXIT INT TERM
    for pid in $FAILING_PID $PROXY_PID $DNSMASQ_PID; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    # Whatever else still runs inside this run's own namespace was started
    # by this run (a test program interrupted mid-way, say). A private
    # namespace ends with this script's process.
    if [ -n "$NS" ]; then
        if ip netns pids "$NS" >/dev/null 2>&1; then
            ip netns pids "$NS" | xargs -r kill -9 2>/dev/null || true
        fi
        ip netns del "$NS" 2>/dev/null || true
        rm -rf "$ETC"
        rmdir /etc/netns 2>/dev/null || true
    fi
    rm -rf "$WORK"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

in_ns() {
    "${IN_NS[@]}" "$@"
}

mkdir -p "$ETC"
[ -z "$NS" ] || ip netns add "$NS"
"${NS_IP[@]}" link set lo up
"${NS_IP[@]}" link add veth0 type veth peer name veth1
"${NS_IP[@]}" addr add 192.0.2.1/24 dev veth0
"${NS_IP[@]}" addr add 2001:db8::1/64 dev veth0 nodad
"${NS_IP[@]}" link set veth0 up
"${NS_IP[@]}" link set veth1 up
"${NS_IP[@]}" neigh add "$SILENT_SERVER" lladdr 02:00:00:00:00:53 dev veth0 nud permanent

printf '127.0.0.1 localhost\n::1 localhost\n' >"$ETC/hosts"
printf 'hosts: files dns\n' >"$ETC/nsswitch.conf"
: >"$ETC/resolv.conf"
# What ip netns exec does for a named namespace: the namespace's own files
# over /etc's, seen only inside (this script's mount namespace).
if [ -z "$NS" ]; then
    for file in hosts nsswitch.conf resolv.conf; do
        mount --bind "$ETC/$file" "/etc/$file"
    done
fi

zone="$WORK/zone.hosts"
: >"$zone"
for i in $(seq 10 29); do
    echo "192.0.2.$i host$i.nimbrel.test many.nimbrel.test" >>"$zone"
done
for i in $(seq 1 17); do
    printf '2001:db8::100:%x host6-%d.nimbrel.test many6.nimbrel.test\n' "$i" "$i" >>"$zone"
done
echo "192.0.2.50 xn--bcher-kva.nimbrel.test" >>"$zone"
for i in $(seq 1 18); do
    echo "198.51.100.$i sorted.nimbrel.test" >>"$zone"
done
printf '192.0.2.77 sorted.nimbrel.test\n127.0.0.5 sorted.nimbrel.test\n' >>"$zone"
awk 'BEGIN { for (i = 1; i <= 10000; i++)
                 printf "198.18.%d.%d bulk%d.nimbrel.test\n", int(i / 256), i % 256, i }' >>"$zone"

# A valid name of 206 bytes (four labels and the zone) for long6's address.
LONG_NAME="$(printf 'a%.0s' $(seq 63)).$(printf 'b%.0s' $(seq 63)).$(printf 'c%.0s' $(seq 63)).d.nimbrel.test"
LONG6_PTR="$(python3 -c 'import ipaddress; print(ipaddress.ip_address("2001:db8::ce").reverse_pointer)')"

# Started by ip (or env) itself, which becomes dnsmasq, so that $! is
# dnsmasq's pid. It keeps its user and group: a user namespace's root may not
# drop its supplementary groups.
"${IN_NS[@]}" dnsmasq --keep-in-foreground --conf-file=/dev/null --user=root --group= --pid-file= \
    --listen-address=127.0.0.1 --bind-interfaces --port=53 \
    --no-resolv --no-hosts --addn-hosts="$zone" \
    --local=/nimbrel.test/ --local=/2.0.192.in-addr.arpa/ --local=/18.198.in-addr.arpa/ \
    --local=/8.b.d.0.1.0.0.2.ip6.arpa/ \
    --host-record=v6only.nimbrel.test,2001:db8::6:1 \
    --host-record=v6only.nimbrel.test,2001:db8::6:2 \
    --host-record=dual.nimbrel.test,192.0.2.40,2001:db8::40 \
    --address=/norev.nimbrel.test/192.0.2.200 \
    --address=/norev.nimbrel.test/2001:db8::c8 \
    --address=/long6.nimbrel.test/2001:db8::ce --ptr-record="$LONG6_PTR,$LONG_NAME" \
    --cname=alias0.nimbrel.test,alias1.nimbrel.test \
    --cname=alias1.nimbrel.test,textonly.nimbrel.test \
    --txt-record=textonly.nimbrel.test,"no address here" \
    --log-facility="$WORK/dnsmasq.log" &
DNSMASQ_PID=$!

answering() {
    printf 'nameserver 127.0.0.1\nsearch nimbrel.test\n' >"$ETC/resolv.conf"
}
silent() {
    printf 'nameserver %s\nsearch nimbrel.test\n' "$SILENT_SERVER" >"$ETC/resolv.conf"
}
delayed() {
    printf 'nameserver %s\nsearch nimbrel.test\n' "$PROXY_ADDRESS" >"$ETC/resolv.conf"
}
failing() {
    printf 'nameserver %s\noptions timeout:1 attempts:1\n' "$FAILING_ADDRESS" >"$ETC/resolv.conf"
}

PROXY_STATS="$WORK/proxy.stats"
"${IN_NS[@]}" python3 "$(dirname "$0")/delaying-proxy.py" "$PROXY_ADDRESS" 127.0.0.1 \
    "$(awk "BEGIN { print $PTR_DELAY_MS / 1000 }")" "$PROXY_STATS" &
PROXY_PID=$!
"${IN_NS[@]}" python3 "$(dirname "$0")/failing-server.py" "$FAILING_ADDRESS" &
FAILING_PID=$!

# The fixture checks its own promises before any test relies on them.
answering
for _ in $(seq 50); do
    in_ns getent hosts dual.nimbrel.test >/dev/null 2>&1 && break
    sleep 0.1
done
count=$(in_ns getent ahostsv4 many.nimbrel.test | awk '{print $1}' | sort -u | wc -l)
[ "$count" -eq 20 ] || fail "dnsmasq serves $count addresses for many.nimbrel.test, not 20 ($(cat "$WORK/dnsmasq.log"))"
[ "$(in_ns getent hosts 198.18.39.16 | awk '{print $2}')" = bulk10000.nimbrel.test ] ||
    fail "dnsmasq does not serve the generated names ($(cat "$WORK/dnsmasq.log"))"
silent
if in_ns timeout 2 getent hosts dual.nimbrel.test >/dev/null 2>&1; [ $? -ne 124 ]; then
    fail "the silent name server does not hang"
fi

delayed
for _ in $(seq 50); do
    in_ns getent hosts dual.nimbrel.test >/dev/null 2>&1 && break
    sleep 0.1
done
in_ns getent hosts 192.0.2.40 >/dev/null || fail "the delaying proxy does not answer"

for _ in $(seq 50); do
    [ -n "$(in_ns ss -Hlun "src $FAILING_ADDRESS:53")" ] && break
    sleep 0.1
done
[ -n "$(in_ns ss -Hlun "src $FAILING_ADDRESS:53")" ] || fail "the failing name server does not listen"

status=0
for variant in answering silent delayed failing; do
    "$variant"
    in_ns env NIMBREL_NAMESERVER="$variant" NIMBREL_NAMESERVER_NETNS="$NS" \
        NIMBREL_NAMESERVER_PID="$DNSMASQ_PID" NIMBREL_PTR_DELAY_MS="$PTR_DELAY_MS" NIMBREL_PROXY_STATS="$PROXY_STATS" "$@" ||
        { [ $status -ne 0 ] || status=$?; }
done
exit $status
