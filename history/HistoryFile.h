// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class IniFile;

// History.ini, the queries of earlier lookups, most recent first:
//     [main]     nrec=<number of stored queries, 0 to 10>
//     [History]  ind-0=<most recent query>, ind-1=..., up to ind-<nrec-1>
// Keys of [History] from ind-<nrec> on are never read. Each change of the
// file is one IniFile batch, so nrec and the entries always change together
// (also across a crash), and two windows writing at once never leave a
// damaged file. Writes are queued: they return before the disk is touched,
// and reads in this process already see them.

inline constexpr int kMaxStoredQueries = 10;

// The stored queries, most recent first: nrec of them, at most ten. An nrec
// that is missing or not a number gives none; a key missing below nrec gives
// an empty entry. A missing or unreadable file gives an empty list.
QStringList readHistoryFile(const IniFile& ini);

// Puts query at the top of the queries stored in the file as it is when the
// write lands (another window may have changed it since this one read it),
// in one update: nrec and the whole [History] section, so no entry of an
// earlier, longer history is left behind, and the first ten entries only.
// Only entries present in the file are written back (an nrec larger than
// the entries there adds no blank ones). Every other entry with exactly the
// same text goes (case and blanks count). An empty query adds nothing. Values
// holding line breaks or quotes are stored escaped by IniFile and read back
// unchanged (up to a NUL, which only a damaged file can bring in). A failed
// write is told through IniSaveFailures.
void recordQueryInHistoryFile(IniFile& ini, const QString& query);

// Sets nrec to 0 and deletes ind-0 to ind-9, in one update. Later keys a
// user may have added stay in the file; they are never read. A failed write
// is told through IniSaveFailures.
void clearHistoryFile(IniFile& ini);

// The items of the query box's drop-down list: the stored queries, or one
// empty item, so that an empty history still shows a (blank) line.
QStringList historyListItems(const IniFile& ini);
