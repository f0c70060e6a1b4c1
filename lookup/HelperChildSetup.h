// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// Runs in the forked child just before the helper program is executed: the
// helper gets no descriptor but its pipes and standard error (every other
// one is closed at exec), can never gain privileges (Linux's no_new_privs),
// and dies with its launcher. launcher is the launching process's id, taken
// before the fork: a child whose parent is already another process (the
// launcher died before the child could ask to die with it) exits at once.
// Async-signal-safe.
//
// On Linux the death signal follows the thread that started the child, so
// helpers are to be started from a thread that lives as long as they are
// wanted (LookupClient's: the program's main thread).
void prepareHelperChild(qint64 launcher);
