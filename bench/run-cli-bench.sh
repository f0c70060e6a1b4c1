#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Resolves the test zone's 10,000 generated names (one address and its
# reverse name each), forward and back, interleaved run by run inside the
# test name server's namespace, with:
#   dnsperf         the same A and PTR queries straight at the name server,
#                   100 in flight: the time the name server itself needs;
#   nimbrel-lookup  from standard input, --jobs 8, and a --jobs sweep;
#   adnshost        the names, then their addresses, each as one pipe, when
#                   installed;
#   getent-pair     xargs -P 8 running getent hosts twice per name (the
#                   name, then the address), with NIMBREL_BENCH_GETENT=1;
#   bare-calls      the helper's resolver calls one after another on one
#                   thread in one process (cli_bench --calls);
#   bare-8-threads  the same calls on 8 threads of one process, no pipes, no
#                   output until the end (cli_bench --calls 8).
#   bench/run-cli-bench.sh [BUILD_DIR] [ROUNDS] [JOBS...]
#                   (defaults: build-bench, 5, sweep 2 4 16)
# With NIMBREL_BASELINE_LOOKUP set to another build's nimbrel-lookup (its
# helper beside it), that one runs too, as "before", with --jobs 8.
# The name server runs in a network namespace of its own, which the fixture
# makes as root or, for any other user, in a user namespace.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build-bench}")
rounds=${2:-5}
shift $(($# < 2 ? $# : 2))
sweep=(2 4 16)
[ $# -eq 0 ] || sweep=("$@")
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target nimbrel-lookup nimbrel-resolver cli_bench -j"$(nproc)"

names=$(mktemp)
queries=$(mktemp)
trap 'rm -f "$names" "$queries"' EXIT
seq 1 10000 | sed 's/.*/bulk&.nimbrel.test/' >"$names"
# bulkN is 198.18.(N / 256).(N % 256).
awk 'BEGIN { for (i = 1; i <= 10000; i++)
                 printf "bulk%d.nimbrel.test A\n%d.%d.18.198.in-addr.arpa PTR\n",
                        i, i % 256, int(i / 256), i }' >"$queries"

variants=("dnsperf=dnsperf -s 127.0.0.1 -d $queries -n 1 -q 100 -t 5")
variants+=("nimbrel-lookup=$build/nimbrel-lookup --jobs 8 -")
[ -z "${NIMBREL_BASELINE_LOOKUP:-}" ] ||
    variants+=("before=$NIMBREL_BASELINE_LOOKUP --jobs 8 -")
for jobs in "${sweep[@]}"; do
    variants+=("jobs-$jobs=$build/nimbrel-lookup --jobs $jobs -")
done
# adnshost answers "OWNER A INET ADDRESS"; each address then goes back as a PTR
# query of the second pipe. Run when installed.
command -v adnshost >/dev/null &&
    variants+=("adnshost=adnshost -a -Fs -f | awk '\$2 == \"A\" { print \"-i\" \$4 }' | adnshost -a -Fs -f")
# Two processes per name take minutes a run: only with NIMBREL_BENCH_GETENT=1.
# shellcheck disable=SC2016 # expanded by the benchmark's shell, per name
[ "${NIMBREL_BENCH_GETENT:-}" != 1 ] ||
    variants+=('getent-pair=xargs -P 8 -n 1 sh -c '\''set -- $(getent hosts "$1") && getent hosts "$1"'\'' sh')
variants+=("bare-calls=$build/bench/cli_bench --calls")
variants+=("bare-8-threads=$build/bench/cli_bench --calls 8")

# The fixture runs its command against an answering and a silent name
# server; only the answering one is measured.
bash tests/lookup/nameserver-fixture.sh sh -c '
    [ "$NIMBREL_NAMESERVER" = answering ] || exit 0
    exec "$@"' sh "$build/bench/cli_bench" "$names" "$rounds" "${variants[@]}"
