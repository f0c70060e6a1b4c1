// SPDX-License-Identifier: MIT
#include "app/CommandLineQuery.h"

// Caps Qt's count at one: argc 3 gives 1, 0 stays 0.
CommandLineQuery::CommandLineQuery(int argc, char** argv, const QStringList& arguments)
    : m_query(arguments.join(QLatin1Char(' '))), m_qtArgc(argc > 0 ? 1 : 0), m_argv(argv)
{}
