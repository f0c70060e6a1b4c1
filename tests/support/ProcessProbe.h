// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include <sys/types.h>

#include <set>

// What the name-server tests and the lookup benchmark look at from outside
// the program: the system's own answer (getent) and the helper processes.

struct GetentOutput
{
    int exitCode = -1; // -1 when getent did not exit normally
    QStringList lines; // non-empty lines of its standard output
};

// Runs getent with args (waiting at most 30 s).
GetentOutput runGetent(const QStringList& args);

struct LookupHelpers
{
    // Started by this process and not reaped yet (zombies included).
    std::set<pid_t> unreaped;
    // Of those, the ones not yet dead.
    int alive = 0;
};

// The lookup helper processes (nimbrel-resolver) this process has started.
LookupHelpers findLookupHelpers();
