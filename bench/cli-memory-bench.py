#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Peak memory of nimbrel-lookup and its helpers over many names.

    bench/cli-memory-bench.py NAMES-FILE ROUNDS LABEL=PROGRAM [LABEL=PROGRAM...]

Runs each PROGRAM as `PROGRAM --jobs 8 -` with NAMES-FILE on standard input,
interleaved run by run, and samples every 20 ms the peak resident set
(VmHWM) of the command's process and of each of its children (the helpers,
which live until the end). Prints, per label, the median and p90 of the sum
of those peaks and of the command's own peak. Run inside the name server's
namespace (tests/lookup/nameserver-fixture.sh), as for cli_bench.
"""

import os
import statistics
import subprocess
import sys
import time

from proc_stats import children, percentile, vm_hwm_kib


def run(program, names):
    peaks = {}
    with open(names, "rb") as stdin:
        process = subprocess.Popen([program, "--jobs", "8", "-"], stdin=stdin,
                                   stdout=subprocess.DEVNULL)
        while process.poll() is None:
            for pid in [process.pid] + children(process.pid):
                peaks[pid] = max(peaks.get(pid, 0), vm_hwm_kib(pid))
            time.sleep(0.02)
    return sum(peaks.values()), peaks.get(process.pid, 0)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    names, rounds = sys.argv[1], int(sys.argv[2])
    variants = [arg.split("=", 1) for arg in sys.argv[3:]]
    sums = {label: [] for label, _ in variants}
    own = {label: [] for label, _ in variants}
    for _ in range(rounds):
        for label, program in variants:
            total, command = run(program, names)
            sums[label].append(total)
            own[label].append(command)
    print(f"{rounds} rounds, --jobs 8, variants interleaved")
    print(f"{'variant':<12} {'sum of peaks MiB med':>21} {'p90':>7} {'command MiB med':>16}")
    for label, _ in variants:
        print(f"{label:<12} {statistics.median(sums[label]) / 1024:>21.1f} "
              f"{percentile(sums[label], 90) / 1024:>7.1f} "
              f"{statistics.median(own[label]) / 1024:>16.1f}")


if __name__ == "__main__":
    main()
