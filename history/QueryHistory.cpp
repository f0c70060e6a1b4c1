// SPDX-License-Identifier: MIT
#include "history/QueryHistory.h"

#include "history/HistoryFile.h"

// Keeps no copy of the list: recording, clearing and listing each hand the same IniFile, bound
// here to its path, to HistoryFile.
QueryHistory::QueryHistory(const QString& historyPath)
{
    m_file.setFileName(historyPath);
}

void QueryHistory::record(const QString& query)
{
    recordQueryInHistoryFile(m_file, query);
}

void QueryHistory::clear()
{
    clearHistoryFile(m_file);
}

QStringList QueryHistory::listItems() const
{
    return historyListItems(m_file);
}
