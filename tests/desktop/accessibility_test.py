#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The windows as a screen reader meets them on the accessibility bus.

Runs inside desktop-session.sh. For each window it starts accessible_window,
walks the accessible tree and checks a table of controls (role, name and the
label it is labelled by); in the main window it also toggles IPv6 through the
radio button's accessibility action and reads the stored mode, and runs
lookups in the scripted helper, waiting for the record to appear on the bus
as a notification (what a reader speaks wherever the focus is).

usage: accessibility_test.py ACCESSIBLE_WINDOW
"""

import configparser
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

from atspi_helpers import check, descendants, exit_status, failures, find, wait_until

TEMPLATE_LABEL = "IPv4 Addr., IPv6 Addr., Host or Comp. Name:"
IPV4_LABEL = "IPv4 Address, Host or Comp. Name:"
IPV6_LABEL = "IPv6 Address, Host or Comp. Name:"
THREE_ADDRESSES = ("a4 192.0.2.1 one.nimbrel.test\n"
                   "a4 192.0.2.2\n"
                   "a4 192.0.2.3 three.nimbrel.test\n")

# (role, name, labelled by): every control a user works with, as a reader
# names it. None: no label relation.
MAIN_CONTROLS = [
    ("combo box", TEMPLATE_LABEL, TEMPLATE_LABEL),
    ("text", "IP Address:", "IP Address:"),
    ("text", "Host:", "Host:"),
    ("spin button", "Record", None),
    ("progress bar", "Lookup progress", None),
    ("link", "caldrimo.example", None),
    ("link", "Help", None),
    ("panel", "IP version", None),
    ("radio button", "IPv4", None),
    ("radio button", "IPv6", None),
    ("push button", "Nimbrel", None),
    ("push button", "Stop", None),
    ("push button", "Paste", None),
    ("push button", "Clear", None),
    ("push button", "Copy IP to Clipboard", None),
    ("push button", "Copy Host to Clipboard", None),
    ("push button", "Clear History", None),
    ("push button", "Tools for IP address", None),
    ("push button", "Tools for host name", None),
    ("push button", "Tools for query", None),
]
ENTRY_CONTROLS = [
    ("text", "Caption:", "Caption:"),
    ("text", "Custom Application:", "Custom Application:"),
    ("text", "Parameters:", "Parameters:"),
    ("push button", "Browse", None),
    ("push button", "OK", None),
    ("push button", "Cancel", None),
]
CUSTOMIZE_CONTROLS = [
    ("tree", "Menu items", None),
    ("push button", "Add", None),
    ("push button", "Edit", None),
    ("push button", "Delete", None),
    ("push button", "Move Up", None),
    ("push button", "Move Down", None),
    ("push button", "OK", None),
    ("push button", "Cancel", None),
]


def labelled_by(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return relation.getTarget(0).name
    return None


def row(node):
    return (node.getRoleName(), node.name, labelled_by(node))


def action_index(node, wanted):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == wanted:
            return i
    return None


def do_action(node, wanted):
    index = action_index(node, wanted)
    check(index is not None, f"{node.name}: no {wanted} action")
    if index is not None:
        node.queryAction().doAction(index)


class Window:
    """accessible_window running with a home of its own."""

    def __init__(self, program, home, *args):
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config",
                   XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache")
        self.process = subprocess.Popen([program, *args], env=env)
        self.app = wait_until(self._find_app)
        if self.app is None:
            self.close()
            raise RuntimeError(f"{args[0]}: the window did not appear on the bus")

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.process.pid and app.childCount:
                    return app
            except Exception:
                pass
        return None

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def check_controls(window, expected, title):
    rows = [row(node) for node in descendants(window.app)]
    print(f"-- {title}: role | name | labelled by")
    for r in rows:
        if r[1] or r[2]:
            print("  ", " | ".join(str(x) for x in r))
    for wanted in expected:
        check(wanted in rows, f"{title}: no control {wanted}")


RETURN_KEYSYM = 0xff0d


def focused(app):
    return next((n for n in descendants(app) if n.getState().contains(pyatspi.STATE_FOCUSED)),
                None)


def in_query_box(node):
    while node is not None:
        if node.getRoleName() == "combo box":
            return True
        node = node.parent
    return False


def press_key(keysym):
    """A key pressed on the keyboard, as at-spi's registry makes it."""
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def wait_for_spoken(trigger, text, timeout=15.0):
    """Runs trigger, then waits for a notification with text to appear.
    Returns what a reader would speak."""
    spoken = []

    def on_event(event):
        try:
            source = event.source
            if (event.type == "object:state-changed:showing" and event.detail1
                    and source.getRoleName() == "notification" and source.name == text):
                spoken.append(f"{source.getRoleName()} {source.name}")
                pyatspi.Registry.stop()
        except Exception:
            pass

    def start():
        trigger()
        return False

    def give_up():
        pyatspi.Registry.stop()
        return False

    # Qt sends a showing change only to a listener of every state change;
    # the name change keeps the client's copy of the name current.
    events = ("object:state-changed", "object:property-change:accessible-name")
    pyatspi.Registry.registerEventListener(on_event, *events)
    GLib.idle_add(start)
    timer = GLib.timeout_add(int(timeout * 1000), give_up)
    pyatspi.Registry.start()
    if spoken:
        GLib.source_remove(timer)
    pyatspi.Registry.deregisterEventListener(on_event, *events)
    return spoken[0] if spoken else None


def stored_mode(home):
    parser = configparser.ConfigParser()
    parser.read(home + "/config/Caldrimo/Nimbrel.conf")
    for section in parser.sections():
        if parser.has_option(section, "IPv"):
            return parser.get(section, "IPv")
    return parser.defaults().get("ipv")


def test_main_window(program):
    with tempfile.TemporaryDirectory() as home:
        script = home + "/script"
        with open(script, "w") as out:
            out.write(THREE_ADDRESSES)
        window = Window(program, home, "main", script)
        try:
            check_controls(window, MAIN_CONTROLS, "main window")
            group = find(window.app, "panel", "IP version")
            if group is not None:
                names = sorted(group.getChildAtIndex(i).name for i in range(group.childCount))
                check(names == ["IPv4", "IPv6"], f"IP version group holds {names}")

            ipv6 = find(window.app, "radio button", "IPv6")
            do_action(ipv6, "toggle")
            check(wait_until(lambda: stored_mode(home) == "1"), "IPv6 toggled: IPv is not 1")
            check(wait_until(lambda: find(window.app, "combo box", IPV6_LABEL)),
                  "IPv6 toggled: the query box is not named by the IPv6 label")
            do_action(find(window.app, "radio button", "IPv4"), "toggle")
            check(wait_until(lambda: stored_mode(home) == "0"), "IPv4 toggled: IPv is not 0")

            query = find(window.app, "combo box", IPV4_LABEL)
            lookup = find(window.app, "push button", "Nimbrel")
            editable = next((n for n in [query, *descendants(query)]
                             if "EditableText" in pyatspi.utils.listInterfaces(n)), None)
            check(editable is not None, "the query box takes no text")
            editable.queryEditableText().setTextContents("three.nimbrel.test")

            # As a reader's user starts it: the focus in the query box and
            # Enter.
            editable.queryComponent().grabFocus()
            check(wait_until(lambda: in_query_box(focused(window.app))),
                  "the query box does not take the focus")
            spoken = wait_for_spoken(lambda: press_key(RETURN_KEYSYM),
                                     "Record 0 of 3: 192.0.2.1, one.nimbrel.test")
            print("after the lookup a reader says:", spoken)
            check(spoken, "the lookup's first record was never announced")

            spin = find(window.app, "spin button", "Record")
            spoken = wait_for_spoken(lambda: do_action(spin, "increase"),
                                     "Record 1 of 3: 192.0.2.2, ")
            print("after a step a reader says:", spoken)
            check(spoken, "the next record was never announced")

            with open(script, "w") as out:
                out.write("error TryAgain\n")
            editable.queryEditableText().setTextContents("slow.nimbrel.test")
            spoken = wait_for_spoken(lambda: do_action(lookup, "press"),
                                     "A temporary failure in name resolution occurred.")
            print("after a failed lookup a reader says:", spoken)
            check(spoken, "the failure text was never announced")
        finally:
            window.close()


def test_dialog(program, kind, expected, title):
    with tempfile.TemporaryDirectory() as home:
        window = Window(program, home, kind)
        try:
            check_controls(window, expected, title)
        finally:
            window.close()


def main():
    program = sys.argv[1]
    test_main_window(program)
    test_dialog(program, "entry", ENTRY_CONTROLS, "Add/Edit Menu Item")
    test_dialog(program, "customize", CUSTOMIZE_CONTROLS, "Customize Menu Items")
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
