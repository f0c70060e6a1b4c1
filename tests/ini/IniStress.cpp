#include "IniStress.h"

#include "ini/CIniFile.h"

#include <cstdio>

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

void runChurn(const QString& path)
{
    CIniFile ini;
    ini.SetFileName(path);
    uint32_t round = ini.GetNumber(QStringLiteral("Meta"), QStringLiteral("round"));
    for (bool first = true;; first = false) {
        ++round;
        ini.ClearSectionBuffer();
        for (int entry = 0; entry < kChurnEntries; ++entry)
            ini.AddToSectionBuffer(churnKey(entry), churnValue(round, entry));
        if (!ini.WriteSection(QStringLiteral("Data")) ||
            !ini.WriteNumber(QStringLiteral("Meta"), QStringLiteral("round"), round))
            return;
        if (first) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}

QString keySlotName(const QString& prefix, int slot)
{
    return QStringLiteral("%1-%2").arg(prefix).arg(slot);
}

QString keyValue(const QString& prefix, int round)
{
    return QStringLiteral("%1 wrote %2").arg(prefix).arg(round);
}

bool writeKeys(const QString& path, const QString& prefix, int rounds)
{
    CIniFile ini;
    ini.SetFileName(path);
    for (int round = 1; round <= rounds; ++round) {
        if (!ini.WriteString(QStringLiteral("Shared"), keySlotName(prefix, round % kKeySlots),
                             keyValue(prefix, round)))
            return false;
    }
    return true;
}
