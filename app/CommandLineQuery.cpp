// SPDX-License-Identifier: MIT
#include "app/CommandLineQuery.h"

#include <QStringList>

CommandLineQuery::CommandLineQuery(int argc, char** argv) : m_qtArgc(argc > 0 ? 1 : 0), m_argv(argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    m_query = words.join(QLatin1Char(' '));
}
