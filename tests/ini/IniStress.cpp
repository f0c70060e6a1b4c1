// SPDX-License-Identifier: MIT
#include "IniStress.h"

QString churnKey(int entry)
{
    return QStringLiteral("e-%1").arg(entry);
}

QString churnValue(uint32_t round, int entry)
{
    // A line break makes every value take the escaped form; the padding
    // makes the file large enough to take several writes to the disk.
    return QStringLiteral("round %1 entry %2\nsecond line %3")
        .arg(round)
        .arg(entry)
        .arg(QString(100, QChar(u'a' + entry % 26)));
}

QString keySlotName(const QString& prefix, int slot)
{
    return QStringLiteral("%1-%2").arg(prefix).arg(slot);
}

QString keyValue(const QString& prefix, int round)
{
    return QStringLiteral("%1 wrote %2").arg(prefix).arg(round);
}
