// SPDX-License-Identifier: MIT
#pragma once

#include "tools_menu/ToolMenuEntry.h"

#include <QList>

#include <array>
#include <cstdint>

class IniFile;

// The three procedures that use MenuConf.ini. Layout of the file:
//   [Main]    nrows=<number of entries>
//   [Row <i>] Caption=, Application=, Parameters=   for i = 0 .. nrows-1
// Sections numbered nrows or higher may linger from a longer list; they are
// never read and never removed.

// Reads the entries for the Tools popup. "nrows" is taken as unsigned and
// clamped to 7, so a stored -1 gives 7. Fills entries[0 .. n-1] (an absent
// Caption reads as "Empty", absent Application and Parameters as empty text)
// and returns n (0 to 7); entries[n ..] are left as they were.
// Never fails: a missing file, section or key gives the defaults.
std::size_t readMenuConfForPopup(const IniFile& ini,
                                 std::array<ToolMenuEntry, kMaxToolMenuEntries>& entries);

// What the Customize dialog starts from: the stored count as a signed
// number (greater than 7 becomes 7; zero or negative stays as it is, since
// the dialog's first button states depend on it) and the rows, one per entry
// from 0 while below count, absent keys reading as empty text. A count of
// zero or less gives no rows.
struct MenuConfRows
{
    int32_t count = 0;
    QList<ToolMenuEntry> rows;
};

// Reads the rows for the Customize dialog. Never fails, as above.
MenuConfRows readMenuConfForCustomize(const IniFile& ini);

// Stores rows in the given order: first Main/nrows = rows.size() (as "%d"),
// then for each row i the keys Caption, Application and Parameters of
// section "Row <i>", in that order. Empty texts are written as empty values,
// never as deletions. Nothing else is written or removed, so sections of
// rows past the end keep their contents. All of it is one update of the
// file, made before the call returns (IniFile::commitNow): it lands whole or,
// when the write fails, not at all. The reason it failed, or an empty string.
QString writeMenuConf(IniFile& ini, const QList<ToolMenuEntry>& rows);
