// SPDX-License-Identifier: MIT
#pragma once

#include "ini/IniDocument.h"

#include <QString>

// Reading and replacing an INI file on disk; no lock (IniWriter takes it).

// A larger file is damaged: only its first lines, up to this size, are read.
inline constexpr qint64 kMaxIniFileBytes = 4 * 1024 * 1024;

// What reading an INI file found. Only a Missing or Whole file may be
// replaced: anything else would lose what was not read, or replace
// something that is not ours (a device, a pipe, a folder).
struct IniFileContent
{
    enum class State {
        Missing,    // no file: document is empty
        Whole,      // document holds the whole file
        TooLarge,   // over kMaxIniFileBytes: document holds its first lines
        Device,     // a device (a link to /dev/null, say): document is empty
        NotRegular, // a folder, pipe or socket: document is empty
        Unreadable, // it exists but cannot be read: document is empty
    };
    State state = State::Missing;
    IniDocument document;
    // Why the file cannot be replaced (TooLarge, NotRegular, Unreadable);
    // empty otherwise.
    QString reason;

    bool isReplaceable() const { return state == State::Missing || state == State::Whole; }
};

// Reads the file at path, links followed, without ever blocking (see
// openRegularFile). A file over kMaxIniFileBytes reads as its first
// kMaxIniFileBytes bytes cut after their last line end, so one parse stays
// small and quick whatever lies on disk.
IniFileContent readIniFile(const QString& path);

// Replaces the file at path with doc whole or not at all (replaceFile). A
// link is followed: its target is replaced in the target's own folder, and
// the link stays. A doc of more than kMaxIniFileBytes is not written, since
// it would read back as damaged. Returns the reason of a failure (path
// marked read-only, not a regular file, too large, folder missing, disk
// full, a failed sync...), or an empty string when path holds doc.
QString replaceIniFile(const QString& path, const IniDocument& doc);
