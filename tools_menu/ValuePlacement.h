// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Where an entry's parameter line puts the value ("%val", "%urlval" or
// "%uncval"), judged before any value is known, so that Customize can warn
// when the entry is written. The value may come from a name server's answer
// or a pasted query, so two places are unsafe:
// - where a program reads options: a value such as "-oProxyCommand=..."
//   would be taken as one;
// - inside the script text of a shell or another interpreter (sh -c, bash -c,
//   python3 -c, perl -e, cmd /c, powershell -Command, ...): a value such as
//   "$(...)" would be run.
// The line is split as the launcher splits it (splitParameterLine).
struct ValuePlacement
{
    // A token makes up a whole argument, with no "--" argument before it and
    // not among the arguments an interpreter hands to its script ("$1").
    bool whereOptionsGo = false;
    // The interpreter whose script text holds a token, as written without
    // its folder ("sh", "bash"); empty when none does.
    QString scriptRunner;

    bool isSafe() const { return !whereOptionsGo && scriptRunner.isEmpty(); }
};

// The interpreter may be the application itself or any argument, so that a
// terminal's command ("-e sh -c '...'") or env's is judged too. A script
// given as a file ("sh script.sh %val") holds no token.
ValuePlacement valuePlacement(const QString& application, const QString& parameters);
