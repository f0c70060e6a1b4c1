// SPDX-License-Identifier: MIT
#include "ini/ReplaceFile.h"

#include <QSaveFile>

#include <io.h>
#include <windows.h>

QString replaceFile(const QString& target, const QByteArray& bytes)
{
    // Unbuffered, so that each write's own result is seen: a buffered write
    // to a full disk fails only when the buffer is flushed inside commit(),
    // which then renames the short file into place all the same.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return out.errorString();
    if (out.write(bytes) != bytes.size()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        return reason;
    }
    // commit() flushes the file to the disk but goes on to the rename when
    // that fails; a failed flush must keep the old file.
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(out.handle()));
    if (handle == INVALID_HANDLE_VALUE || !::FlushFileBuffers(handle)) {
        const QString reason = qt_error_string(static_cast<int>(::GetLastError()));
        out.cancelWriting();
        return reason;
    }
    if (!out.commit())
        return out.errorString();
    return {};
}
