// SPDX-License-Identifier: MIT
#include "history/HistoryFile.h"

#include "ini/IniFile.h"

#include <algorithm>

namespace {

// Keeps a capped list of queries in an INI file as a count and numbered keys. Reading works on one
// snapshot, while recording and clearing each gather their changes in a batch and hand it over
// with a single commit. Recording builds its list inside the edit, from the document passed to it.
const QString kMainSection = QStringLiteral("main");
const QString kCountKey = QStringLiteral("nrec");
const QString kHistorySection = QStringLiteral("History");

QString entryKey(int index)
{
    return QStringLiteral("ind-%1").arg(index);
}

// Puts query at the top of history and removes every other entry with the
// same text; an empty query leaves history as it is.
void promoteQuery(QStringList& history, const QString& query)
{
    if (query.isEmpty())
        return;
    // Removing comes first: after the prepend it would take out the new entry too.
    history.removeAll(query);
    history.prepend(query);
}

} // namespace

QStringList readHistoryFile(const IniFile& ini)
{
    const IniSnapshot file = ini.read();
    const uint32_t stored = file.number(kMainSection, kCountKey);
    // The cap is applied while the number is unsigned: 4294967295 gives 10, where casting first
    // would give a negative count.
    const int count = static_cast<int>(std::min<uint32_t>(stored, kMaxStoredQueries));
    QStringList history;
    for (int i = 0; i < count; ++i)
        history << file.value(kHistorySection, entryKey(i), QString());
    return history;
}

void recordQueryInHistoryFile(IniFile& ini, const QString& query)
{
    IniBatch batch;
    // query is captured by value because a queued edit can outlive the caller's reference.
    batch.edit([query](IniDocument& doc) {
        const uint32_t stored = IniSnapshot(doc).number(kMainSection, kCountKey);
        const int count = static_cast<int>(std::min<uint32_t>(stored, kMaxStoredQueries));
        QStringList history;
        for (int i = 0; i < count; ++i) {
            if (std::optional<QString> entry = doc.value(kHistorySection, entryKey(i)))
                history << *std::move(entry);
        }
        promoteQuery(history, query);
        // Ten stored queries and a new one make eleven, so the oldest drops; repeating a stored
        // one leaves ten.
        const int kept = static_cast<int>(std::min<qsizetype>(history.size(), kMaxStoredQueries));
        QList<IniDocument::Entry> entries;
        for (int i = 0; i < kept; ++i)
            entries.append({entryKey(i), history.at(i)});
        // Both always run: each may change the file on its own.
        const bool countChanged = doc.setValue(kMainSection, kCountKey, QString::number(kept));
        const bool entriesChanged = doc.replaceSection(kHistorySection, entries);
        return countChanged || entriesChanged;
    });
    ini.commit(std::move(batch));
}

void clearHistoryFile(IniFile& ini)
{
    IniBatch batch;
    batch.setValue(kMainSection, kCountKey, QStringLiteral("0"));
    // Runs to the cap, not to nrec, so entries beyond a smaller count go too.
    for (int i = 0; i < kMaxStoredQueries; ++i)
        batch.removeKey(kHistorySection, entryKey(i));
    ini.commit(std::move(batch));
}

QStringList historyListItems(const IniFile& ini)
{
    QStringList items = readHistoryFile(ini);
    if (items.isEmpty())
        items << QString();
    return items;
}
