// SPDX-License-Identifier: MIT
#pragma once

#include "ini/IniFile.h"

#include <QString>
#include <QStringList>

// The query box's history: History.ini is the one list that every window
// shares. A lookup started puts its query on top of the list the file holds
// then, Clear History empties it, and the drop-down list shows it, so two
// windows never undo each other's changes. The file format lives in
// HistoryFile.
class QueryHistory
{
public:
    explicit QueryHistory(const QString& historyPath);

    // Puts query at the top of the stored queries (an empty one adds
    // nothing).
    void record(const QString& query);
    // Clears the stored queries.
    void clear();
    // What the drop-down list shows: the file as it is at this moment.
    QStringList listItems() const;

private:
    IniFile m_file;
};
