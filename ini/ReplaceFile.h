// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// Puts bytes in place of the regular file at target, or creates it, so that
// after a crash, a power cut or a full disk target holds the old content or
// the new, never a mix and never less: the bytes go to a temporary file
// beside target, every write, the sync of its data and its close are
// checked, and only then is it renamed over target. The new file keeps the
// old one's permissions. The caller holds the file's lock, so no other save
// of target runs meanwhile. On failure the temporary file is removed and
// target is left as it was; a temporary left by a save that was killed
// before its rename is removed by the next save of target. On Windows, where
// a file held open by a reader cannot be renamed over, the rename waits up to
// about 2 s for the reader to let go. Returns the reason of a failure
// (folder missing or not writable, disk full, a failed sync, a reader that
// kept the file), or an empty string when target holds bytes.
QString replaceFile(const QString& target, const QByteArray& bytes);
