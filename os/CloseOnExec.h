// SPDX-License-Identifier: MIT
#pragma once

// Marks every open descriptor from first up close-on-exec, so that a program
// started afterwards inherits only those below first (with 3: standard
// input, output and error), and nothing left inheritable by this program or
// whoever started it (a socket, a lock file, a pipe). Async-signal-safe: it
// also runs in a forked child just before the exec.
void markCloseOnExecFrom(int first);
