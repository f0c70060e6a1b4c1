#include "history/HistoryFile.h"

#include "ini/CIniFile.h"

#include <algorithm>

namespace {

const QString kMainSection = QStringLiteral("main");
const QString kCountKey = QStringLiteral("nrec");
const QString kHistorySection = QStringLiteral("History");

QString EntryKey(int index)
{
    return QStringLiteral("ind-%1").arg(index);
}

} // namespace

QStringList ReadHistoryFile(const CIniFile& ini)
{
    const uint32_t stored = ini.GetNumber(kMainSection, kCountKey);
    const int count = static_cast<int>(std::min<uint32_t>(stored, kMaxStoredQueries));
    QStringList history;
    for (int i = 0; i < count; ++i)
        history << ini.GetString(kHistorySection, EntryKey(i), QString());
    return history;
}

void PromoteQuery(QStringList& history, const QString& query)
{
    if (query.isEmpty())
        return;
    history.removeAll(query);
    history.prepend(query);
}

void WriteHistoryFile(CIniFile& ini, const QStringList& history)
{
    const int count = static_cast<int>(std::min<qsizetype>(history.size(), kMaxStoredQueries));
    ini.ClearSectionBuffer();
    for (int i = 0; i < count; ++i) {
        // The section buffer is NUL-separated; a NUL (only a damaged file can
        // bring one in) would end the value there anyway and must not split
        // the entry.
        const QString& query = history.at(i);
        ini.AddToSectionBuffer(EntryKey(i), query.left(query.indexOf(QChar(u'\0'))));
    }
    ini.WriteNumber(kMainSection, kCountKey, static_cast<uint32_t>(count));
    ini.WriteSection(kHistorySection);
}

void ClearHistoryFile(CIniFile& ini)
{
    ini.WriteInt(kMainSection, kCountKey, 0);
    for (int i = 0; i < kMaxStoredQueries; ++i)
        ini.DeleteKey(kHistorySection, EntryKey(i));
}

QStringList HistoryListItems(const CIniFile& ini)
{
    QStringList items = ReadHistoryFile(ini);
    if (items.isEmpty())
        items << QString();
    return items;
}
