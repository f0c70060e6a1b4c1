#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""nimbrel-lookup's memory and time on large input, with lookups answered by
the scripted helper (no name server needed). Variants, interleaved run by run:

  held-1M-lines   1,000,000 names on standard input, the first lookup held:
                  peak memory once the command has read all it will, and how
                  far into the input it has read.
  line-10MB       one 10 MB line without a line end, then one name.
  line-100MB      one 100 MB line without a line end, then one name.

For each: median and p90 of wall time, CPU time (user + system of the
command and its helpers, from getrusage of the reaped children) and peak
resident memory (VmHWM of the command).

  bench/cli-input-bench.py ROUNDS LABEL=BUILD_DIR...

Several builds (e.g. before and after a change) are interleaved with the
variants, run by run.
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def cpu_of_children():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return -1


def stdin_position(pid):
    with open(f"/proc/{pid}/fdinfo/0") as info:
        return int(info.readline().split()[1])


def wait_for(path, timeout=30):
    end = time.monotonic() + timeout
    while not os.path.exists(path):
        if time.monotonic() > end:
            raise RuntimeError(f"{path} did not appear")
        time.sleep(0.01)


class Installed:
    """A copy of the command with the scripted helper beside it."""

    def __init__(self, build, root):
        self.root = root
        os.makedirs(f"{root}/bin")
        shutil.copy(f"{build}/nimbrel-lookup", f"{root}/bin/nimbrel-lookup")
        helper = f"{build}/tests/lookup/lookup_scripted_helper"
        self.script = f"{root}/script"
        with open(f"{root}/bin/nimbrel-resolver", "w") as wrapper:
            wrapper.write(f"#!/bin/sh\nexec '{helper}' '{self.script}'\n")
        os.chmod(f"{root}/bin/nimbrel-resolver", 0o755)
        self.command = f"{root}/bin/nimbrel-lookup"

    def write_script(self, text):
        with open(self.script + ".part", "w") as script:
            script.write(text)
        os.rename(self.script + ".part", self.script)


def held(installed, names):
    """Peak memory and input read while the first lookup is held."""
    go = f"{installed.root}/go"
    described = f"{installed.root}/described"
    for path in (go, described):
        if os.path.exists(path):
            os.remove(path)
    installed.write_script(f"describe {described}\nhold {go}\na4 192.0.2.1 one.nimbrel.test\n")
    cpu = cpu_of_children()
    start = time.monotonic()
    with open(names, "rb") as stdin:
        process = subprocess.Popen([installed.command, "--json", "-"], stdin=stdin,
                                   stdout=subprocess.DEVNULL)
    wait_for(described)
    time.sleep(1.0)  # whatever the command will read, it reads by then
    peak = peak_kib(process.pid)
    position = stdin_position(process.pid)
    process.kill()
    process.wait()
    return time.monotonic() - start, cpu_of_children() - cpu, peak, position


def long_line(installed, path):
    installed.write_script("a4 192.0.2.1 one.nimbrel.test\n")
    cpu = cpu_of_children()
    start = time.monotonic()
    with open(path, "rb") as stdin:
        process = subprocess.Popen([installed.command, "-"], stdin=stdin,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        peak = -1
        while process.poll() is None:
            try:
                peak = max(peak, peak_kib(process.pid))
            except (FileNotFoundError, ProcessLookupError):
                break
            time.sleep(0.005)
    process.wait()
    return time.monotonic() - start, cpu_of_children() - cpu, peak, None


def main():
    rounds = int(sys.argv[1])
    builds = dict(arg.split("=", 1) for arg in sys.argv[2:])
    with tempfile.TemporaryDirectory() as root:
        names = f"{root}/names"
        with open(names, "w") as out:
            out.writelines(f"name{i}.nimbrel.test\n" for i in range(1_000_000))
        names_size = os.path.getsize(names)
        lines = {}
        for megabytes in (10, 100):
            path = f"{root}/line{megabytes}"
            with open(path, "wb") as out:
                chunk = b"x" * (1 << 20)
                for _ in range(megabytes):
                    out.write(chunk)
                out.write(b"\none.nimbrel.test\n")
            lines[megabytes] = path
        variants = {}
        for build_label, build in builds.items():
            installed = Installed(os.path.abspath(build), f"{root}/install-{build_label}")
            variants[f"{build_label} held-1M-lines"] = (
                lambda installed=installed: held(installed, names))
            variants[f"{build_label} line-10MB"] = (
                lambda installed=installed: long_line(installed, lines[10]))
            variants[f"{build_label} line-100MB"] = (
                lambda installed=installed: long_line(installed, lines[100]))
        results = {label: [] for label in variants}
        for _ in range(rounds):
            for label, run in variants.items():
                results[label].append(run())

    def p90(values):
        ordered = sorted(values)
        return ordered[min(len(ordered) - 1, int(0.9 * len(ordered)))]

    print(f"{'variant':<26} {'wall s (med/p90)':>18} {'CPU s (med/p90)':>17} "
          f"{'peak MiB (med/p90)':>19} {'input read / size':>24}")
    for label, runs in results.items():
        wall = [r[0] for r in runs]
        cpu = [r[1] for r in runs]
        peak = [r[2] / 1024 for r in runs]
        read = f"{runs[-1][3]} / {names_size}" if label.endswith("held-1M-lines") else "-"
        print(f"{label:<26} {statistics.median(wall):8.2f} /{p90(wall):7.2f} "
              f"{statistics.median(cpu):8.2f} /{p90(cpu):6.2f} "
              f"{statistics.median(peak):9.1f} /{p90(peak):7.1f} "
              f"{read:>24}")


if __name__ == "__main__":
    main()
