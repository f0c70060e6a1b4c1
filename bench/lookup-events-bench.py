#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Accessibility events that one lookup sends a screen reader.

    tests/desktop/desktop-session.sh /usr/bin/python3 \\
        bench/lookup-events-bench.py ACCESSIBLE_WINDOW [LOOKUPS]   (default 10)

ACCESSIBLE_WINDOW is build/tests/desktop/accessible_window. Listens on the
accessibility bus as a screen reader does, starts the main window with its
lookups in the scripted helper (three records each, answered at once),
presses Enter in the query box LOOKUPS times, each once the last lookup's
events have died down, and counts the window's events from each Enter until
one second without an event. Prints the events per lookup (median and
range) and the median lookup's events by kind and object. A reader with more than
about 50 events queued drops those of objects without the focus.
"""

import collections
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "desktop"))
from atspi_helpers import application, descendants, find, press, wait_until  # noqa: E402

SCRIPT = ("a4 192.0.2.11 host1.nimbrel.test\n"
          "a4 192.0.2.12 host2.nimbrel.test\n"
          "a4 192.0.2.13 host3.nimbrel.test\n")
QUIET_SECONDS = 1.0


class Recorder:
    def __init__(self):
        self.lock = threading.Lock()
        self.pid = None
        self.events = []
        self.last = time.monotonic()

    def __call__(self, event):
        try:
            pid = event.host_application.get_process_id()
        except Exception:
            return
        if pid != self.pid:
            return
        try:
            source = f"{event.source.getRoleName()} {event.source.name!r}"
        except Exception:
            source = "gone"
        with self.lock:
            self.events.append(f"{event.type} [{source}]")
            self.last = time.monotonic()

    def take_after_quiet(self):
        wait_until(lambda: time.monotonic() - self.last > QUIET_SECONDS, 30, 0.1)
        with self.lock:
            taken, self.events = self.events, []
        return taken


def drive(recorder, program, lookups, folder, results):
    try:
        script = os.path.join(folder, "script")
        with open(script, "w") as out:
            out.write(SCRIPT)
        window = subprocess.Popen([program, "main", script])
        recorder.pid = window.pid
        app = wait_until(lambda: application(window.pid), 15)
        query = wait_until(
            lambda: find(app, "combo box", "IPv4 Addr., IPv6 Addr., Host or Comp. Name:"), 15)
        editable = next(n for n in [query, *descendants(query)]
                        if "EditableText" in pyatspi.utils.listInterfaces(n))
        editable.queryEditableText().setTextContents("three.nimbrel.test")
        editable.queryComponent().grabFocus()
        time.sleep(2)  # the helper starts after the first show
        recorder.take_after_quiet()
        for _ in range(lookups):
            press("Return")
            results.append(recorder.take_after_quiet())
        window.terminate()
        window.wait(10)
    finally:
        pyatspi.Registry.stop()


def main():
    program = sys.argv[1]
    lookups = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    recorder = Recorder()
    pyatspi.Registry.registerEventListener(recorder, "object", "window", "focus")
    results = []
    with tempfile.TemporaryDirectory() as folder:
        # The window's settings and history stay in the folder, never the
        # user's own; a first start shows the template's label.
        home = os.path.join(folder, "home")
        for name in ("config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(home, name), mode=0o700)
        os.environ.update(HOME=home, XDG_CONFIG_HOME=home + "/config",
                          XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache",
                          XDG_RUNTIME_DIR=home + "/runtime")
        thread = threading.Thread(target=drive,
                                  args=(recorder, program, lookups, folder, results))
        thread.start()
        pyatspi.Registry.start()
        thread.join()
    if not results:
        sys.exit("lookup-events-bench: no lookup ran")
    counts = [len(r) for r in results]
    print(f"events per lookup over {len(counts)} lookups: median {statistics.median(counts)}, "
          f"min {min(counts)}, max {max(counts)}")
    median = sorted(results, key=len)[len(results) // 2]
    for kind, n in collections.Counter(median).most_common():
        print(f"  {n:3}  {kind}")


if __name__ == "__main__":
    main()
