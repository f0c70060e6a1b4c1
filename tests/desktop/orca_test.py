#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What a blind user hears: the main window driven by keys under Orca.

Runs inside desktop-session.sh. Starts speech-dispatcher with its generic
output module writing each spoken string to a file instead of a sound
device, and one Orca session on the accessibility bus, then the main window
with its lookups in the scripted helper. Each row of the table presses keys
and waits (bounded) for Orca to say a text that contains what the row
expects, and for some rows checks that it said no misleading text beside
it; the spoken text of every row is printed. Some rows run with the desktop
(X server, buses, Orca, the window) held to a fifth of one core, where
Orca's queue floods and it drops events (the test must run as root for
the cgroup).

usage: orca_test.py ACCESSIBLE_WINDOW
"""

import contextlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

from atspi_helpers import application, check, descendants, exit_status, failures, find, press, wait_until
from cpu_throttle import CpuThrottle

THREE_ADDRESSES = ("a4 192.0.2.11 host1.nimbrel.test\n"
                   "a4 192.0.2.12 host2.nimbrel.test\n"
                   "a4 192.0.2.13 host3.nimbrel.test\n")
FAILURE = "error TryAgain\n"
# More addresses than the 15 a lookup keeps (IPv6: the rows that use them
# come after the switch to IPv6).
TWENTY_ADDRESSES = "".join(f"a6 2001:db8::{n} host{n}.nimbrel.test\n" for n in range(1, 21))
# One Tools entry: the popup holds it, a separator and "Customize".
MENU_CONF = """\
[Main]
nrows=1

[Row 0]
Caption=Ping the host
Application=/bin/true
Parameters=%val
"""

# The generic module wants an audio method it can name, though it never
# plays anything here.
SPEECHD_CONF = """\
AddModule "generic" "sd_generic" "generic.conf"
DefaultModule generic
LanguageDefaultModule "en" "generic"
DefaultLanguage "en"
AudioOutputMethod "libao"
"""
# The module fills in $DATA, quoted for the shell; SPOKEN_FILE comes from
# the environment.
GENERIC_CONF = """\
GenericExecuteSynth "printf '%s\\\\n' \\'$DATA\\' >> \\"$SPOKEN_FILE\\""
AddVoice "en" "MALE1" "default"
GenericLanguage "en" "en" "utf-8"
"""
# Keys are not echoed, so what is heard is what the window says.
ORCA_PREFS = {
    "general": {"firstStart": False},
    "profiles": {"default": {"profile": ["Default", "default"], "enableKeyEcho": False,
                             "enableBraille": False, "enableSound": False}},
    "pronunciations": {},
    "keybindings": {},
}


def stop(process):
    """Asks process to end; kills it when it has not ended in 10 s (Orca
    sometimes stays in its own shutdown)."""
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Speech:
    """speech-dispatcher writing what it is asked to say to a file."""

    def __init__(self, folder):
        conf = os.path.join(folder, "speechd")
        os.makedirs(os.path.join(conf, "modules"))
        with open(os.path.join(conf, "speechd.conf"), "w") as out:
            out.write(SPEECHD_CONF)
        with open(os.path.join(conf, "modules", "generic.conf"), "w") as out:
            out.write(GENERIC_CONF)
        self.file = os.path.join(folder, "spoken.txt")
        open(self.file, "w").close()
        socket = os.path.join(folder, "speechd.sock")
        os.environ["SPOKEN_FILE"] = self.file
        os.environ["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        self.process = subprocess.Popen(
            ["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", conf,
             "--communication-method", "unix_socket", "--socket-path", socket,
             "--log-dir", folder], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_until(lambda: os.path.exists(socket), 10):
            raise RuntimeError("speech-dispatcher did not start")
        self.offset = 0

    def said_since_mark(self):
        with open(self.file, encoding="utf-8", errors="replace") as spoken:
            spoken.seek(self.offset)
            return spoken.read()

    def mark(self):
        self.offset = os.path.getsize(self.file)

    # Orca on a loaded machine speaks seconds late; a row that is heard waits
    # no longer than it takes.
    def settle(self, quiet=1.0, timeout=15.0):
        """Waits until Orca has said nothing new for quiet seconds (at most
        timeout s): keys pressed while it still works through the last row's
        events can push it into its flood mode, where it drops the events a
        row waits to hear."""
        deadline = time.monotonic() + timeout
        size = os.path.getsize(self.file)
        since = time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = os.path.getsize(self.file)
            if now != size:
                size, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return

    def wait_for(self, text, timeout=30.0):
        return wait_until(lambda: text in self.said_since_mark(), timeout)


def start_orca(folder, speech):
    """An Orca of the test's own, under a process name no other Orca looks
    for (private_orca.py)."""
    prefs = os.path.join(folder, "orca")
    os.makedirs(prefs)
    with open(os.path.join(prefs, "user-settings.conf"), "w") as out:
        json.dump(ORCA_PREFS, out)
    launcher = os.path.join(os.path.dirname(os.path.abspath(__file__)), "private_orca.py")
    process = subprocess.Popen(["/usr/bin/python3", launcher, "--user-prefs", prefs,
                                "--debug-file", os.path.join(folder, "orca-debug.out")],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not speech.wait_for("Screen reader on", 30):
        stop(process)
        raise RuntimeError("Orca did not start speaking")
    return process


def start_users_orca(folder):
    """A process named orca, as the user's own screen reader is named: what
    Orca's launcher ends with --replace and refuses to start beside. The test
    leaves it running."""
    os.makedirs(os.path.join(folder, "user"))
    program = os.path.join(folder, "user", "orca")
    os.symlink(shutil.which("sleep"), program)
    return subprocess.Popen([program, "infinity"])


def keys(*names):
    return lambda folder, app: press(*names, delay=150)


def release_lookup(folder, app):
    open(os.path.join(folder, "go"), "w").close()


def answer_next_lookup(script, *names):
    """Keys that start a lookup, answered by script ({folder} stands for the
    test's folder)."""
    def act(folder, app):
        with open(os.path.join(folder, "script"), "w") as out:
            out.write(script.format(folder=folder))
        press(*names, delay=150)
    return act


def lookup_shown(count, script, *names):
    """Keys that start a lookup answered by script, then a bounded wait on the
    accessibility bus until the record count reads count, which tells a
    lookup that never ended from an announcement that was not heard."""
    start = answer_next_lookup(script, *names)

    def act(folder, app):
        start(folder, app)
        label = f"Nu. of Records: {count}"
        check(wait_until(lambda: find(app, "label", label), 30), f"the count never read {label!r}")
    return act


def type_text(text, *names, delay=150):
    """text typed where the focus is, then the keys names, delay ms apart."""
    def act(folder, app):
        subprocess.run(["xdotool", "type", "--delay", "50", text], check=True)
        press(*names, delay=delay)
    return act


# What the held desktop runs besides the window: the test itself and the
# speech it listens to are spared, or the throttle would measure the test.
SPARED_PROCESSES = {"speech-dispatch", "sd_generic"}
HELD = contextlib.ExitStack()
HOLDS = []  # the throttle of the hold in force
HELD_LOOKUPS = 5


def desktop_processes():
    """The test desktop: its X server and everything started in its session
    (the buses, Orca, the window and its helper), less SPARED_PROCESSES and
    this test."""
    marker = f"NIMBREL_DESKTOP_SESSION={os.environ['NIMBREL_DESKTOP_SESSION']}".encode()
    pids = [int(os.environ["NIMBREL_X_SERVER_PID"])]
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                variables = environ.read().split(b"\0")
            with open(f"/proc/{entry}/comm") as comm:
                name = comm.read().strip()
        except OSError:
            continue
        if marker in variables and name not in SPARED_PROCESSES:
            pids.append(int(entry))
    return pids


def hold_desktop(percent):
    def act(folder, app):
        if os.environ.get("NIMBREL_PRIVATE_NAMESPACE") == "1":
            # A user who is not root makes no CPU cgroup: the rows still run,
            # on a desktop at full speed (CI runs as root and holds it).
            HOLDS.append(None)
            print("-- not held: holding the desktop needs root", flush=True)
            return
        pids = desktop_processes()
        HOLDS.append(HELD.enter_context(CpuThrottle(percent)))
        HOLDS[-1].add(pids)
        print(f"-- held: {len(pids)} processes", flush=True)
    return act


def release_desktop(folder, app):
    """Ends the hold, which must have held the desktop back, or the rows
    under it proved nothing."""
    hold = HOLDS.pop()
    if hold is None:
        return
    held_back_us = hold.throttled_us()
    HELD.close()
    print(f"-- held back for {held_back_us / 1e6:.1f} s", flush=True)
    check(held_back_us > 0, "the held desktop was never held back")


def held_lookup(n):
    """A row: a lookup of three addresses of its own, heard whole."""
    script = "".join(f"a6 2001:db8:{n}::{i} held{n}-{i}.nimbrel.test\n" for i in (1, 2, 3))
    return (f"a lookup on the held desktop ({n} of {HELD_LOOKUPS})",
            answer_next_lookup(script, "Return"),
            f"Record 0 of 3: 2001:db8:{n}::1, held{n}-1.nimbrel.test")


def less_last_character(text):
    """A pattern of text said without its last character."""
    return re.escape(text[:-1]) + "(?!" + re.escape(text[-1]) + ")"


# What the user chooses in the file dialog of Add/Edit Menu Item, the keys
# typed at once after it, and what the field then holds.
CHOSEN_FILE = "/bin/true"
FILE_CHOSEN_KEYS = ("Return", "End", "space", "x")
FILE_CHOSEN_FIELD = CHOSEN_FILE + " x"

# (what the user does, a text Orca must say, or None where the action checks
# its own outcome on the bus[, a pattern of what Orca must not say]). Each
# row starts where the row
# before it left the focus; the first starts in the query box, and its lookup
# waits until the second row lets it go.
ROWS = [
    ("a lookup started with Enter", keys("Return"), "Please Wait"),
    ("...its first record", release_lookup, "Record 0 of 3: 192.0.2.11, host1.nimbrel.test"),
    ("the query's Tools button", keys(*["Tab"] * 4), "Tools for query push button"),
    ("the Tools menu opened with Space", keys("space"), "Ping the host"),
    # A key pressed before a dialog has come up goes elsewhere: each row that
    # opens one waits for it before the next keys.
    ("Customize chosen", keys("Up", "Return"), "Menu items tree"),
    ("Add reached by Tab", keys("Tab"), "Add push button"),
    ("Edit and Delete follow", keys("Tab", "Tab"), "Delete push button"),
    ("OK follows (Move Up and Move Down are off)", keys("Tab"), "OK push button"),
    ("Customize closed, the address field", keys("Escape", "Tab", "Tab"), "IP Address"),
    # The address is read whole as the focus comes to its box, never less its
    # last character.
    ("back to the address field by Shift+Tab", keys("Tab", "shift+Tab"), "192.0.2.11",
     less_last_character("192.0.2.11")),
    # A step is said once, whole: never first the field's new text less its
    # last character, which is an address of the set too.
    ("the next record", keys("Down"), "Record 1 of 3: 192.0.2.12, host2.nimbrel.test",
     r"192\.0\.2\.1(?!\d)"),
    ("the radio button switched to IPv6", keys(*["Tab"] * 3, "Right"), "IPv6"),
    ("a failed lookup from the query box", answer_next_lookup(FAILURE, *["Tab"] * 6, "Return"),
     "A temporary failure in name resolution occurred."),
    ("a lookup that waits: the focus waits on Stop",
     answer_next_lookup("hold {folder}/go-stop\n" + THREE_ADDRESSES, "Return"), "Stop push button"),
    ("...stopped by its key", keys("alt+s"), "Lookup stopped"),
    ("the desktop held to a fifth of one core", hold_desktop(20), None),
    *[held_lookup(n) for n in range(1, HELD_LOOKUPS + 1)],
    ("a lookup that finds more than it keeps", lookup_shown(15, TWENTY_ADDRESSES, "Return"),
     "Record 0 of 15 (20 found): 2001:db8::1, host1.nimbrel.test"),
    ("Up on the first record", keys(*["Tab"] * 6, "Up"), "First record"),
    ("where-am-I tells the addresses left out", keys("KP_Enter"), "15 of 20 addresses shown"),
    ("the next record, held", keys("Down"), "Record 1 of 15 (20 found): 2001:db8::2, host2",
     r"2001:db8::(?![0-9a-f])"),
    ("the desktop's own speed again", release_desktop, None),
    ("Copy All Records", keys("ctrl+shift+c"), "Copied 15 records"),
    ("the Tools menu again", keys("shift+Tab", "shift+Tab", "space"), "Ping the host"),
    ("Customize again", keys("Up", "Return"), "Menu items tree"),
    ("Add in Customize", keys("Tab", "Return"), "Add Menu Item dialog"),
    # The dialog is told by its title; on a slow desktop Orca may leave out
    # its first field, which the next row's typing reaches all the same.
    ("Alt+B: the file dialog", keys("alt+b"), "Open dialog"),
    # The focus is back in the field, and what is typed at once lands there
    # (checked on the bus after the table). On the held desktop the keys
    # after Enter come before the window has caught up.
    ("the desktop held for the file dialog", hold_desktop(20), None),
    ("a file chosen, and typed on", type_text(CHOSEN_FILE, *FILE_CHOSEN_KEYS, delay=12),
     "Custom Application: text"),
    ("the file dialog's desktop released", release_desktop, None),
]


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        home = os.path.join(folder, "home")
        os.makedirs(home)
        for name in ("config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(home, name), mode=0o700)
        os.environ.update(HOME=home, XDG_CONFIG_HOME=home + "/config",
                          XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache",
                          XDG_RUNTIME_DIR=home + "/runtime")
        menu_folder = os.path.join(home, "data", "Caldrimo", "Nimbrel")
        os.makedirs(menu_folder)
        with open(os.path.join(menu_folder, "MenuConf.ini"), "w") as out:
            out.write(MENU_CONF)
        speech = Speech(folder)
        users_orca = start_users_orca(folder)
        orca = None
        window = None
        try:
            orca = start_orca(folder, speech)
            script = os.path.join(folder, "script")
            with open(script, "w") as out:
                out.write(f"hold {folder}/go\n" + THREE_ADDRESSES)
            window = subprocess.Popen([program, "main", script])
            app = wait_until(lambda: application(window.pid), 15)
            check(app is not None, "the window did not appear on the bus")
            if app is None:
                return 1
            query = find(app, "combo box", "IPv4 Addr., IPv6 Addr., Host or Comp. Name:")
            editable = next(n for n in [query, *descendants(query)]
                            if "EditableText" in pyatspi.utils.listInterfaces(n))
            editable.queryEditableText().setTextContents("three.nimbrel.test")
            editable.queryComponent().grabFocus()
            check(speech.wait_for("three.nimbrel.test"), "Orca did not read the query box")
            for title, action, expected, *unwanted in ROWS:
                speech.settle()
                speech.mark()
                action(folder, app)
                if expected is None:
                    print(f"-- {title}: Orca said: {speech.said_since_mark()!r}", flush=True)
                    continue
                heard = speech.wait_for(expected)
                if unwanted:
                    speech.settle()  # a misleading text may come after
                said = speech.said_since_mark()
                print(f"-- {title}: Orca said: {said!r}", flush=True)
                check(heard, f"{title}: Orca did not say {expected!r}")
                for pattern in unwanted:
                    check(not re.search(pattern, said), f"{title}: Orca said {pattern!r}")
            def chosen_file():
                field = find(app, "text", "Custom Application:")
                text = field.queryText() if field else None
                return text.getText(0, text.characterCount) if text else None
            check(wait_until(lambda: chosen_file() == FILE_CHOSEN_FIELD, 30),
                  f"the Custom Application field does not read {FILE_CHOSEN_FIELD!r}: "
                  f"it reads {chosen_file()!r}")
        finally:
            HELD.close()
            if window is not None:
                stop(window)
            if orca is not None:
                stop(orca)
            check(users_orca.poll() is None, "the user's own Orca was ended")
            stop(users_orca)
            stop(speech.process)
            if failures and os.environ.get("ORCA_TEST_KEEP_DEBUG"):
                subprocess.run(["cp", os.path.join(folder, "orca-debug.out"),
                                os.environ["ORCA_TEST_KEEP_DEBUG"]])
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
