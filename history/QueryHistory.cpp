// SPDX-License-Identifier: MIT
#include "history/QueryHistory.h"

#include "history/HistoryFile.h"

QueryHistory::QueryHistory(const QString& historyPath)
{
    m_file.SetFileName(historyPath);
}

void QueryHistory::record(const QString& query)
{
    RecordQueryInHistoryFile(m_file, query);
}

void QueryHistory::clear()
{
    ClearHistoryFile(m_file);
}

QStringList QueryHistory::listItems() const
{
    return HistoryListItems(m_file);
}
