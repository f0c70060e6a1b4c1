#!/usr/bin/env bash
# Resolves the test zone's 10,000 generated names (one address and its
# reverse name each) from standard input, with nimbrel-lookup --jobs 8 and
# with xargs -P 8 running getent hosts twice per name (the name, then the
# address), interleaved run by run, inside the test name server's namespace.
#   bench/run-cli-bench.sh [BUILD_DIR] [ROUNDS]   (default: build-bench, 5)
# Needs root: the name server runs in a network namespace of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build-bench}")
rounds=${2:-5}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target nimbrel-lookup cli_bench -j"$(nproc)"

names=$(mktemp)
trap 'rm -f "$names"' EXIT
seq 1 10000 | sed 's/.*/bulk&.nimbrel.test/' >"$names"

# shellcheck disable=SC2016 # expanded by the benchmark's shell, per name
getent_pair='xargs -P 8 -n 1 sh -c '\''set -- $(getent hosts "$1") && getent hosts "$1"'\'' sh'
# The fixture runs its command against an answering and a silent name
# server; only the answering one is measured.
bash tests/lookup/nameserver-fixture.sh sh -c '
    [ "$NIMBREL_NAMESERVER" = answering ] || exit 0
    exec "$0" "$1" "$2" "nimbrel-lookup=$3 --jobs 8 -" "getent-pair=$4"' \
    "$build/bench/cli_bench" "$names" "$rounds" "$build/nimbrel-lookup" "$getent_pair"
