#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the lookup benchmark and runs it against the test name server.
#   bench/run-bench.sh [BUILD_DIR]     (default: build-bench, a release build)
# The name server runs in a network namespace of its own, which the fixture
# makes as root or, for any other user, in a user namespace.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target lookup_bench nimbrel-resolver -j"$(nproc)"
exec bash tests/lookup/nameserver-fixture.sh "$build/bench/lookup_bench"
