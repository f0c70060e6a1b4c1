// SPDX-License-Identifier: MIT
#pragma once

#include "tools_menu/ToolMenuEntry.h"

#include <QList>
#include <QString>

#include <array>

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

// Reads the rows for the Customize dialog: the same entries as the popup
// reads ("nrows" unsigned, clamped to 7), so the dialog lists every entry the
// popup shows and OK never writes away one it did not show; absent keys read
// as empty text. Never fails, as above.
QList<ToolMenuEntry> readMenuConfForCustomize(const IniFile& ini);

// Stores the rows of the Customize dialog, which opened with the rows shown:
// first Main/nrows = the number of rows (as "%d"), then for each row i the
// keys Caption, Application and Parameters of section "Row <i>", in that
// order. Empty texts are written as empty values, never as deletions.
// Nothing else is written or removed, so sections of rows past the end keep
// their contents. All of it is one locked read-modify-write of the file,
// made before the call returns (IniFile::commitNow): it lands whole or, when
// the write fails, not at all.
//
// When another window saved the list after this dialog read it, that save is
// kept and this dialog's changes are made on top of it: the rows it deleted
// or replaced go, the rows it added or edited are put after the others (its
// own reordering is then not kept); a dialog that changed nothing leaves
// that save as it is. Should the two give more than seven rows, nothing is
// written. The reason it failed, or an empty string.
QString writeMenuConf(IniFile& ini, const QList<ToolMenuEntry>& shown,
                      const QList<ToolMenuEntry>& rows);
