# SPDX-License-Identifier: MIT
"""What the desktop tests share: the failures they collect, bounded waits,
a program's accessibility tree and keys typed on the X server."""

import subprocess
import time

import pyatspi

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message, flush=True)
    return condition


def wait_until(predicate, timeout=15.0, interval=0.05):
    """predicate's first true value within timeout seconds, else None."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    return None


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(app, role, name):
    return next((n for n in descendants(app) if n.getRoleName() == role and n.name == name), None)


def application(pid):
    """The accessible application of process pid once it has a window."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid and app.childCount:
                return app
        except Exception:
            pass
    return None


def press(*keys, delay=50):
    """Keys pressed one after another on the X server, as a keyboard does."""
    subprocess.run(["xdotool", "key", "--delay", str(delay), *keys], check=True)


def exit_status():
    """The test's exit status, after a line that sums up its checks."""
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    print("all checks passed", flush=True)
    return 0
