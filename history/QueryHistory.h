// SPDX-License-Identifier: MIT
#pragma once

#include "ini/IniFile.h"

#include <QString>
#include <QStringList>

// The query box's history as one window keeps it: loaded from History.ini
// when made, put on top by every lookup started, offered by the drop-down
// list, emptied by Clear History. The file format lives in HistoryFile.
class QueryHistory
{
public:
    // Loads the queries stored in the file at historyPath.
    explicit QueryHistory(const QString& historyPath);

    // Puts query at the top of the queries this window knows and rewrites
    // the file from them (an empty query adds nothing, but still rewrites).
    void record(const QString& query);
    // Forgets every query and clears them in the file.
    void clear();
    // What the drop-down list shows: the file as it is at this moment
    // (another window may have written it), not this window's queries.
    QStringList listItems() const;

private:
    IniFile m_file;
    QStringList m_queries;
};
