#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Nimbrel as a native Wayland client.

Runs inside nameserver-fixture.sh (the lookup asks the fixture's name server)
and, in it, desktop-session.sh (the X server and the accessibility bus). A
weston of its own, with its own runtime folder, runs on that X server with
the pixman renderer, so that keys typed on the X server (xdotool) reach the
Wayland window. Nimbrel runs on Qt's wayland platform with WAYLAND_DEBUG=1;
its protocol lines show the window's title and app id and each popup. The
test presses Enter for a lookup of the query on the command line and reads
the record on the accessibility bus, opens the Tools popup (Space on the
query's Tools button) and the history (Alt+Down in the query box), each
closed again with Esc (which leaves the window and its query alone), and
ends the program with Esc.

usage: wayland_test.py NIMBREL
"""

import ctypes
import ctypes.util
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

from atspi_helpers import application, check, descendants, exit_status, failures, find, press, wait_until

QUERY = "dual.nimbrel.test"
ADDRESS = "192.0.2.40"
TITLE = "Nimbrel (64-bit)"
APP_ID = "nimbrel"
SOCKET = "nimbrel-wayland-test"


def read(path):
    with open(path, errors="replace") as log:
        return log.read()


def text_of(node):
    return node.queryText().getText(0, -1) if node is not None else None


class Protocol:
    """The client's side of the Wayland conversation, from WAYLAND_DEBUG."""

    def __init__(self, path):
        self.path = path

    def lines(self, pattern):
        return re.findall(pattern, read(self.path), re.MULTILINE)

    def wait_for(self, pattern, count=1, timeout=15.0):
        return wait_until(lambda: len(self.lines(pattern)) >= count, timeout)


POPUP = r"^.*-> xdg_surface@\d+\.get_popup\(.*$"
POPUP_GONE = r"^.*-> xdg_popup@\d+\.destroy\(\).*$"
POPUP_GRAB = r"^.*-> xdg_popup@\d+\.grab\(.*$"
ANCHOR = r"-> xdg_positioner@\d+\.set_anchor_rect\((-?\d+), (-?\d+), (\d+), (\d+)\)"


def check_popup_at(protocol, number, control, what):
    """The popup number (from 1) was made as a popup of the window, anchored
    within the control's width and at most a control's height below it; the
    latest popup made is the one checked, should the program have made it
    again."""
    if not check(protocol.wait_for(POPUP, number), f"{what}: no xdg_popup was made"):
        return
    print(f"{what}:", protocol.lines(POPUP)[-1].strip())
    anchors = protocol.lines(ANCHOR)
    if not check(len(anchors) >= number, f"{what}: the popup has no anchor"):
        return
    x, y, _, _ = (int(v) for v in anchors[-1])
    box = control.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    print(f"{what}: anchored at {x},{y}; the control is at {box.x},{box.y} {box.width}x{box.height}")
    check(box.x - 1 <= x <= box.x + box.width and box.y <= y <= box.y + 2 * box.height,
          f"{what}: anchored at {x},{y}, away from its control")


def wait_until_quiet(count, quiet=1.0, timeout=15.0):
    """Waits until count() has not changed for quiet seconds."""
    deadline = time.monotonic() + timeout
    last, since = count(), time.monotonic()
    while time.monotonic() < deadline and time.monotonic() - since < quiet:
        time.sleep(0.05)
        if count() != last:
            last, since = count(), time.monotonic()


def open_popup(protocol, number, control, what, keys):
    """Opens popup number (from 1) of the program's run with keys, checks it
    and closes it with Esc.

    A popup takes the pointer and keyboard from the compositor (xdg_popup's
    grab) with the serial of the key press that opened it; weston accepts
    only the serial of the last key event, so the key is held down until the
    popup has asked for its grab and no popup has been made for a second
    (neither the X server nor the compositor repeats a key here).
    A slow program (a sanitizer build on a busy machine) may lay the popup
    out again late, which Qt's Wayland plugin shows as a new popup asking
    for the same grab: with the key still down, that serial is still the
    last one, as it would be for a user who has not let go yet."""
    subprocess.run(["xdotool", "keydown", keys], check=True)
    check_popup_at(protocol, number, control, what)
    check(protocol.wait_for(POPUP_GRAB, number), f"{what}: the popup asked for no grab")
    wait_until_quiet(lambda: len(protocol.lines(POPUP)))
    subprocess.run(["xdotool", "keyup", keys], check=True)
    time.sleep(0.3)
    made = len(protocol.lines(POPUP))
    check(len(protocol.lines(POPUP_GONE)) == made - 1,
          f"{what}: the compositor dismissed the popup (its grab was refused)")
    press("Escape")
    check(protocol.wait_for(POPUP_GONE, made), f"{what}: Esc did not close it")


def focused(app):
    return next((n for n in descendants(app) if n.getState().contains(pyatspi.STATE_FOCUSED)),
                None)


def in_control(node, control):
    while node is not None:
        if node == control:
            return True
        node = node.parent
    return False


class Weston:
    """weston on the session's X server, with a runtime folder of its own."""

    def __init__(self, work):
        self.runtime = os.path.join(work, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.log = os.path.join(work, "weston.log")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        # No key repeats: a key held while a slow program makes its popup
        # must not come again (see open_popup).
        config = os.path.join(work, "weston.ini")
        with open(config, "w") as ini:
            ini.write("[keyboard]\nrepeat-rate=0\n")
        with open(self.log, "w") as log:
            self.process = subprocess.Popen(
                ["weston", "--backend=x11-backend.so", "--use-pixman", "--shell=kiosk-shell.so",
                 f"--config={config}", "--idle-time=0", f"--socket={SOCKET}", "--width=800",
                 "--height=600"], env=env, stdout=log, stderr=subprocess.STDOUT)
        # weston names its window before it makes its socket: both are waited for.
        socket_path = os.path.join(self.runtime, SOCKET)
        window = wait_until(lambda: os.path.exists(socket_path) and
                            re.search(r"x11 output .* window id (\d+)", read(self.log)))
        if window is None:
            self.close()
            raise RuntimeError("weston did not start:\n" + read(self.log))
        # Keys typed on the X server go to weston, which hands them to the
        # window it activates; the pointer waits in a corner, away from the
        # window and its tooltips.
        subprocess.run(["xdotool", "mousemove", "--window", window.group(1), "799", "599",
                        "windowfocus", "--sync", window.group(1)], check=True, timeout=10)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def turn_key_repeat_off():
    """Turns the session's X server's key repeat off (the server is the
    test's own): a key held while a slow program makes its popup must not
    come again, or it is no longer the last key event, whose serial the
    popup's grab carries."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XAutoRepeatOff.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if check(display, "cannot open the X display to turn key repeat off"):
        x11.XAutoRepeatOff(display)
        x11.XCloseDisplay(display)


def run(program, work):
    turn_key_repeat_off()
    home = os.path.join(work, "home")
    os.mkdir(home)
    weston = Weston(work)
    protocol = Protocol(os.path.join(work, "protocol.log"))
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config",
               XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache",
               XDG_RUNTIME_DIR=weston.runtime, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland",
               WAYLAND_DEBUG="1")
    env.pop("DISPLAY")
    # Under another file name, as a package or a user may install it: the app
    # id still ties the window to nimbrel.desktop. The lookup helper sits
    # beside the program.
    renamed = os.path.join(work, "nimbrel-renamed")
    shutil.copy(program, renamed)
    shutil.copy(os.path.join(os.path.dirname(program), "nimbrel-resolver"), work)
    with open(protocol.path, "w") as log:
        nimbrel = subprocess.Popen([renamed, QUERY], env=env, stderr=log)
    try:
        check(protocol.wait_for(rf'-> xdg_toplevel@\d+\.set_title\("{re.escape(TITLE)}"\)'),
              "the window's title never reached the compositor")
        check(protocol.wait_for(rf'-> xdg_toplevel@\d+\.set_app_id\("{APP_ID}"\)'),
              "the window's app id never reached the compositor")
        for line in protocol.lines(r"^.*-> xdg_toplevel@\d+\.set_(?:title|app_id)\(.*$"):
            print(line.strip())

        app = wait_until(lambda: application(nimbrel.pid))
        if not check(app is not None, "the window never appeared on the accessibility bus"):
            return
        frame = app.getChildAtIndex(0)
        if not check(wait_until(lambda: frame.getState().contains(pyatspi.STATE_ACTIVE)),
                     "the window never became active"):
            return

        # The focus starts in the IP Address box, where Enter presses Nimbrel.
        press("Return")
        address = find(app, "text", "IP Address:")
        host = find(app, "text", "Host:")
        check(wait_until(lambda: text_of(address) == ADDRESS),
              f"the lookup of {QUERY} never showed {ADDRESS}: {text_of(address)!r}")
        check(text_of(host) == QUERY, f"the host shown is {text_of(host)!r}")

        tools = find(app, "push button", "Tools for query")
        tools.queryComponent().grabFocus()
        check(wait_until(lambda: tools.getState().contains(pyatspi.STATE_FOCUSED), 5),
              "the query's Tools button does not take the focus")
        # Enter and Space on a focused button press it at once.
        open_popup(protocol, 1, tools, "Tools popup", "Return")
        open_popup(protocol, 2, tools, "Tools popup by Space", "space")

        # Named by its text once the history holds it; the window has one.
        query = next(n for n in descendants(app) if n.getRoleName() == "combo box")
        editable = next(n for n in descendants(query) if n.getRoleName() == "text")
        editable.queryComponent().grabFocus()
        check(wait_until(lambda: in_control(focused(app), query), 5),
              "the query box does not take the focus")
        open_popup(protocol, 3, query, "history drop-down", "alt+Down")
        # Esc closed the list only: the window and its query are still there.
        time.sleep(0.5)
        if not check(nimbrel.poll() is None, "Esc on the history drop-down closed the window"):
            return
        check(text_of(editable) == QUERY, f"the query after the drop-down: {text_of(editable)!r}")

        press("Escape")
        try:
            status = nimbrel.wait(timeout=10)
            check(status == 0, f"nimbrel ended with status {status}")
        except subprocess.TimeoutExpired:
            check(False, "Esc did not end the program")
        warnings = [line for line in read(protocol.path).splitlines()
                    if line.startswith("qt.") or "Could not" in line]
        check(not warnings, f"Qt warned: {warnings}")
    finally:
        if nimbrel.poll() is None:
            nimbrel.kill()
            nimbrel.wait()
        weston.close()


def main():
    # The fixture runs the test once per name-server variant; the window
    # wants the one that answers.
    if os.environ.get("NIMBREL_NAMESERVER") != "answering":
        return 0
    work = tempfile.mkdtemp()
    try:
        run(sys.argv[1], work)
    finally:
        if failures:
            for name in ("weston.log", "protocol.log"):
                path = os.path.join(work, name)
                if os.path.exists(path):
                    print(f"-- {name} (end):\n" + "\n".join(read(path).splitlines()[-40:]))
        shutil.rmtree(work)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
