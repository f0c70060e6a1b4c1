// SPDX-License-Identifier: MIT
#pragma once

#include "tools_menu/ToolStart.h"

#include <QString>
#include <QStringList>

// The Windows side of startToolProcess, for its tests.

// A program and its arguments.
struct ToolCommand
{
    QString program;
    QStringList arguments;

    friend bool operator==(const ToolCommand&, const ToolCommand&) = default;
};

// Whether program is a console program, whose window closes as it ends.
bool isConsoleProgram(const QString& program);

// What startToolProcess starts for program: a console program under
// nimbrel-console.exe beside this program (holder), which keeps its window
// open until the user closes it; any other program as it is.
ToolCommand toolCommand(const QString& program, const QStringList& arguments,
                        const QString& holder);

// Starts program detached with exactly these arguments, in a console of its
// own, with no handle of this program inherited.
ToolStartResult startDetachedProcess(const QString& program, const QStringList& arguments);
