#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Orca's own launcher under a process name of its own, for the tests.

The launcher names its process "orca" and, with --replace, kills every
process of that name of the user on the machine, and without it refuses to
start beside one. Run as this copy, an Orca under test neither sees nor ends
a user's own screen reader (or another test's), and theirs never sees it:
the launcher finds no other Orca, so even --replace has none to end.

usage: private_orca.py [ORCA OPTIONS...]
"""

import importlib.machinery
import importlib.util
import shutil
import sys

# At most 15 characters: the kernel keeps no more of a process name.
PROCESS_NAME = "nimbrel-orca"


def main():
    loader = importlib.machinery.SourceFileLoader("orca_launcher", shutil.which("orca"))
    launcher = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(launcher)
    rename = launcher.setProcessName
    launcher.setProcessName = lambda name: rename(PROCESS_NAME)
    launcher.otherOrcas = lambda: []
    return launcher.main()


if __name__ == "__main__":
    sys.exit(main())
