// SPDX-License-Identifier: MIT
#include "help/HelpDocument.h"

#include <QFile>

QString helpDocumentText()
{
    QFile file(QStringLiteral(":/help/Help.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The document is ASCII by rule; Latin-1 turns any stray byte into one
    // character instead of dropping it.
    return QString::fromLatin1(file.readAll());
}
