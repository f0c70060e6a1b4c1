// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

// The arguments after the program's name, as the user wrote them. On
// Windows they come from the process's UTF-16 command line, split as
// CommandLineToArgvW splits it, since main's argv holds them in the ANSI code
// page, which alters letters outside it; elsewhere argv (argc entries)
// decoded from the locale's encoding.
QStringList programArguments(int argc, char** argv);
