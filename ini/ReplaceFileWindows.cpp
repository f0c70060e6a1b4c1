// SPDX-License-Identifier: MIT
#include "ini/ReplaceFile.h"

#include <QDeadlineTimer>
#include <QDir>

#include <windows.h>

#include <algorithm>

namespace {

// Longer than a reader takes over a file of at most a few MiB, short enough
// that one that keeps it open costs one failed save, not a stuck queue.
constexpr int kHeldTargetWaitMs = 2000;

const wchar_t* wide(const QString& path)
{
    return reinterpret_cast<const wchar_t*>(path.utf16());
}

// Writes bytes to the new file temporary, up to its checked close; the
// error of the step that failed, or 0.
DWORD writeNewFile(const QString& temporary, const QByteArray& bytes)
{
    // Never through whatever a killed save left there: it goes first.
    if (!::DeleteFileW(wide(temporary)) && ::GetLastError() != ERROR_FILE_NOT_FOUND)
        return ::GetLastError();
    const HANDLE file = ::CreateFileW(wide(temporary), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    DWORD error = 0;
    for (qsizetype done = 0; error == 0 && done < bytes.size();) {
        const auto chunk = static_cast<DWORD>(std::min<qsizetype>(bytes.size() - done, 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.constData() + done, chunk, &written, nullptr))
            error = ::GetLastError();
        else if (written == 0)
            error = ERROR_DISK_FULL;
        done += written;
    }
    // The data must be on the disk before the rename makes it the file.
    if (error == 0 && !::FlushFileBuffers(file))
        error = ::GetLastError();
    if (!::CloseHandle(file) && error == 0)
        error = ::GetLastError();
    return error;
}

// A file that a reader holds open (this program's own read of it, another
// program's, a virus scanner's) cannot be renamed over until it is let go:
// that is waited out for a while.
DWORD moveIntoPlace(const QString& temporary, const QString& target)
{
    const QDeadlineTimer deadline(kHeldTargetWaitMs);
    for (;;) {
        if (::MoveFileExW(wide(temporary), wide(target), MOVEFILE_REPLACE_EXISTING))
            return 0;
        const DWORD error = ::GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) ||
            deadline.hasExpired())
            return error;
        ::Sleep(1);
    }
}

} // namespace

QString replaceFile(const QString& target, const QByteArray& bytes)
{
    const QString native = QDir::toNativeSeparators(target);
    // One fixed name per file, so that the next save (under the same lock)
    // removes what a killed save left behind.
    const QString temporary = native + QStringLiteral(".saving");
    DWORD error = writeNewFile(temporary, bytes);
    if (error == 0)
        error = moveIntoPlace(temporary, native);
    if (error == 0)
        return {};
    ::DeleteFileW(wide(temporary));
    return qt_error_string(static_cast<int>(error));
}
