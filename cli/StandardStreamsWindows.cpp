// SPDX-License-Identifier: MIT
#include "cli/StandardStreams.h"
#include "os/WriteAll.h"

#include <QString>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

// A program started without a console, or with a standard handle closed,
// has runtime descriptors 0-2 without a handle behind them.
bool openClosedStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::_get_osfhandle(fd) >= 0)
            continue;
        const int opened = ::_open("NUL", _O_RDWR | _O_BINARY);
        if (opened < 0)
            return false;
        const bool placed = opened == fd || ::_dup2(opened, fd) == 0;
        if (opened != fd)
            ::_close(opened);
        if (!placed)
            return false;
    }
    return true;
}

int writeText(int fd, QByteArrayView utf8)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode))
        return writeAll(fd, std::string_view(utf8.data(), static_cast<std::size_t>(utf8.size())));
    const QString text = QString::fromUtf8(utf8);
    const auto* data = reinterpret_cast<const wchar_t*>(text.utf16());
    qsizetype left = text.size();
    while (left > 0) {
        // Consoles take a limited amount per call.
        const auto chunk = static_cast<DWORD>(std::min<qsizetype>(left, 8192));
        DWORD written = 0;
        if (!::WriteConsoleW(handle, data, chunk, &written, nullptr) || written == 0)
            return EIO;
        data += written;
        left -= written;
    }
    return 0;
}
