#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Start-up of the window against a bare dialog with the same controls.

    bench/startup-bench.py [--instructions] BUILD_DIR [ROUNDS [BASELINE_BUILD_DIR]]
                                                  (default ROUNDS: 12)

Starts an Xvfb display of its own with openbox, then, interleaved run by run,
starts the program `nimbrel` and `bench/bare_dialog` (the same controls from
the same template, nothing else), waits until the window is mapped, waits a
little more, presses Esc and reaps the process. The window starts no lookup
helper until a query begins, so its helper takes part only when it was given
a query. Per run:

  CPU       user + system of the process and of every child it reaped (the
            window's helper), from wait4;
  peak      the largest resident set of the process and its children
            (wait4's ru_maxrss), and the sum of the peaks (VmHWM) of the
            process and its children just before Esc; also the sum of their
            proportional set sizes (Pss: pages shared between the window and
            its helper, QtCore's, counted once) at that moment;
  mapped    wall time from the start to the window mapped.

It also starts the helper alone, takes its peak memory once it waits for its
first query, then closes its input: its CPU and peak memory.

With BASELINE_BUILD_DIR, that build's window and helper run too, in turn
with the others, as "before".

With --instructions, each run is made under callgrind instead (valgrind
--trace-children=yes), closed by Esc as above, and the instructions the
process and its children ran are counted: the machine's load does not move
them, so they settle what CPU times on a busy machine cannot (they leave
out the kernel's work, such as mapping libraries).

Prints median and p90 of each and the ratios of the medians. Needs Xvfb,
openbox and xdotool.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from proc_stats import children, percentile, vm_hwm_kib

SETTLE_S = 0.3


def start_display():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
        pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            sys.exit("startup-bench: Xvfb did not start")
        number += chunk
    os.close(read_end)
    display = ":" + number.decode().strip()
    wm = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=display),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    return display, [wm, xvfb]


def run_window(argv, env):
    """One run: start, mapped, Esc, reaped. Returns (mapped ms, CPU ms,
    maxrss KiB, summed VmHWM KiB, summed Pss KiB)."""
    start = time.monotonic()
    pid = os.posix_spawn(argv[0], argv, env)
    window = subprocess.run(
        ["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
        env=env, capture_output=True, text=True, check=True).stdout.split()[0]
    mapped = (time.monotonic() - start) * 1000
    time.sleep(SETTLE_S)
    family = [pid] + children(pid)
    peak = sum(vm_hwm_kib(p) for p in family)
    pss = sum(pss_kib(p) for p in family)
    subprocess.run(["xdotool", "windowactivate", "--sync", window, "key", "Escape"], env=env,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"startup-bench: {argv[0]} ended with status {status}")
    cpu = (usage.ru_utime + usage.ru_stime) * 1000
    return mapped, cpu, usage.ru_maxrss, peak, pss


def instructions(argv, env, out_dir, label):
    """One run under callgrind: the instructions of the process and of its
    children, closed by Esc as run_window does."""
    prefix = os.path.join(out_dir, label.replace(" ", "_") + ".")
    for old in os.listdir(out_dir):
        os.remove(os.path.join(out_dir, old))
    run_window(["/usr/bin/valgrind", "--tool=callgrind", "--trace-children=yes",
                "--callgrind-out-file=" + prefix + "%p"] + argv, env)
    total = 0
    for name in os.listdir(out_dir):
        with open(os.path.join(out_dir, name)) as profile:
            for line in profile:
                if line.startswith(("summary:", "totals:")):
                    total += int(line.split()[1])
                    break
    return total


def pss_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as rollup:
            for line in rollup:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def waiting_in_read(pid):
    try:
        with open(f"/proc/{pid}/syscall") as f:
            return f.read().split()[0] == "0"
    except (OSError, IndexError):
        return False


def run_helper(path, env):
    """The helper alone until it waits for its first query: CPU, VmHWM."""
    read_end, write_end = os.pipe()
    pid = os.posix_spawn(path, [path], env, file_actions=[
        (os.POSIX_SPAWN_DUP2, read_end, 0), (os.POSIX_SPAWN_CLOSE, write_end)])
    os.close(read_end)
    while not waiting_in_read(pid):
        time.sleep(0.005)
    peak = vm_hwm_kib(pid)
    os.close(write_end)
    _, _, usage = os.wait4(pid, 0)
    return (usage.ru_utime + usage.ru_stime) * 1000, peak


def main():
    args = sys.argv[1:]
    counting = bool(args) and args[0] == "--instructions"
    if counting:
        args = args[1:]
    if not args:
        sys.exit(__doc__)
    build = os.path.abspath(args[0])
    rounds = int(args[1]) if len(args) > 1 else 12
    baseline = os.path.abspath(args[2]) if len(args) > 2 else None
    for tool in ("Xvfb", "openbox", "xdotool") + (("valgrind",) if counting else ()):
        if not shutil.which(tool):
            sys.exit(f"startup-bench: {tool} is missing")

    display, servers = start_display()
    home = tempfile.mkdtemp(prefix="nimbrel-startup.")
    env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=home + "/config",
               XDG_DATA_HOME=home + "/data", XDG_RUNTIME_DIR=home, QT_QPA_PLATFORM="xcb")
    variants = {
        "window": [os.path.join(build, "nimbrel")],
        "bare dialog": [os.path.join(build, "bench", "bare_dialog")],
    }
    helpers = {"window": os.path.join(build, "nimbrel-resolver")}
    if baseline:
        variants["before"] = [os.path.join(baseline, "nimbrel")]
        helpers["before"] = os.path.join(baseline, "nimbrel-resolver")
    results = {name: {"mapped": [], "cpu": [], "maxrss": [], "peak": [], "pss": []}
               for name in variants}
    counts = {name: [] for name in variants}
    helper_cpu = {name: [] for name in helpers}
    helper_rss = {name: [] for name in helpers}
    try:
        # One unmeasured run each, so the window's data folder exists and the
        # files every run reads are in the page cache.
        os.mkdir(home + "/callgrind")
        for argv in variants.values():
            run_window(argv, env)
        for round_ in range(rounds):
            # Alternating which goes first, so neither always follows the other.
            order = list(variants.items())
            if round_ % 2:
                order.reverse()
            for name, argv in order:
                if counting:
                    counts[name].append(instructions(argv, env, home + "/callgrind", name))
                    continue
                for key, value in zip(("mapped", "cpu", "maxrss", "peak", "pss"),
                                      run_window(argv, env)):
                    results[name][key].append(value)
            if counting:
                continue
            for name, path in helpers.items():
                cpu, rss = run_helper(path, env)
                helper_cpu[name].append(cpu)
                helper_rss[name].append(rss)
    finally:
        for server in servers:
            server.terminate()
            server.wait()
        shutil.rmtree(home, ignore_errors=True)

    if counting:
        report_instructions(counts)
        return
    report(results, rounds, helpers, helper_cpu, helper_rss)


def report_instructions(counts):
    print(f"{'variant':<14} {'instructions (median of runs)':>30}")
    for name, runs in counts.items():
        print(f"{name:<14} {statistics.median(runs):>30,.0f}")
    bare = statistics.median(counts["bare dialog"])
    for name in ("window", "before"):
        if name in counts:
            print("%s / bare dialog: instructions %.3fx (CPU target <= 1.1)"
                  % (name, statistics.median(counts[name]) / bare))


def report(results, rounds, helpers, helper_cpu, helper_rss):
    with open("/proc/loadavg") as f:
        load = f.read().split()[0]
    print(f"{rounds} rounds, variants interleaved, load average {load} on {os.cpu_count()} cores")
    print(f"{'variant':<14} {'CPU med ms':>11} {'CPU p90':>9} {'maxrss KiB':>11} "
          f"{'peak sum KiB':>13} {'Pss sum KiB':>12} {'mapped med ms':>14} {'mapped p90':>11}")
    for name, r in results.items():
        print(f"{name:<14} {statistics.median(r['cpu']):>11.1f} {percentile(r['cpu'], 90):>9.1f} "
              f"{statistics.median(r['maxrss']):>11.0f} {statistics.median(r['peak']):>13.0f} "
              f"{statistics.median(r['pss']):>12.0f} "
              f"{statistics.median(r['mapped']):>14.1f} {percentile(r['mapped'], 90):>11.1f}")
    bare = results["bare dialog"]
    for name in ("window", "before"):
        if name not in results:
            continue
        window = results[name]
        print("%s / bare dialog (medians): CPU %.3fx (target <= 1.1), maxrss %.3fx "
              "(target <= 1.05), peak sum %.3fx, Pss sum %.3fx, mapped %.2fx"
              % (name, statistics.median(window["cpu"]) / statistics.median(bare["cpu"]),
                 statistics.median(window["maxrss"]) / statistics.median(bare["maxrss"]),
                 statistics.median(window["peak"]) / statistics.median(bare["peak"]),
                 statistics.median(window["pss"]) / statistics.median(bare["pss"]),
                 statistics.median(window["mapped"]) / statistics.median(bare["mapped"])))
    for name in helpers:
        print("helper of %s alone, start to waiting for its first query and out: "
              "CPU median %.2f ms (p90 %.2f), peak %d KiB"
              % (name, statistics.median(helper_cpu[name]), percentile(helper_cpu[name], 90),
                 statistics.median(helper_rss[name])))


if __name__ == "__main__":
    main()
