// SPDX-License-Identifier: MIT
#include "history/QueryHistory.h"

#include "history/HistoryFile.h"

QueryHistory::QueryHistory(const QString& historyPath)
{
    m_file.SetFileName(historyPath);
    m_queries = ReadHistoryFile(m_file);
}

void QueryHistory::record(const QString& query)
{
    PromoteQuery(m_queries, query);
    WriteHistoryFile(m_file, m_queries);
}

void QueryHistory::clear()
{
    m_queries.clear();
    ClearHistoryFile(m_file);
}

QStringList QueryHistory::listItems() const
{
    return HistoryListItems(m_file);
}
