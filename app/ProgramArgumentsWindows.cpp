// SPDX-License-Identifier: MIT
#include "app/ProgramArguments.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

// Splits the process's own command line afresh, ignoring main's arguments.
QStringList programArguments(int, char**)
{
    int count = 0;
    LPWSTR* split = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    QStringList arguments;
    // A failed split is null and leaves the list empty; index 0 is the program's name.
    for (int i = 1; split && i < count; ++i)
        arguments << QString::fromWCharArray(split[i]);
    ::LocalFree(split);
    return arguments;
}
