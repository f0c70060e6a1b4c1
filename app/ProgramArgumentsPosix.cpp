// SPDX-License-Identifier: MIT
#include "app/ProgramArguments.h"

// Decodes argv from index 1, so an argc of 0 or 1 gives an empty list.
QStringList programArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}
