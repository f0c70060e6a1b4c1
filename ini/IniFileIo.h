// SPDX-License-Identifier: MIT
#pragma once

#include "ini/IniDocument.h"

#include <QString>

#include <optional>

// Reading and replacing an INI file on disk; no lock (IniWriter takes it).

// A larger file is damaged: only its first lines, up to this size, are read.
inline constexpr qint64 kMaxIniFileBytes = 4 * 1024 * 1024;

// The file's content: an empty document when there is no file, nothing when
// it exists but cannot be read. A file over kMaxIniFileBytes reads as its
// first kMaxIniFileBytes bytes cut after their last line end, so one parse
// stays small and quick whatever lies on disk.
std::optional<IniDocument> readIniFile(const QString& path);

// Writes doc to a new file beside path, syncs its data to disk and renames
// it over path, so after a crash or a power cut path holds the old content or
// the new, never a mix. The new file keeps the old one's permissions. False
// when path is marked read-only or any step fails; path is then unchanged.
bool replaceIniFile(const QString& path, const IniDocument& doc);
