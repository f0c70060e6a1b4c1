// SPDX-License-Identifier: MIT
#include "os/SystemMessage.h"

#include <windows.h>

QString systemMessage(std::uint32_t error)
{
    // Stays null when no message is found, which LocalFree accepts.
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast. Placeholders
    // such as %1 stay unexpanded, as no arguments are passed.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = length ? QString::fromWCharArray(text, length).trimmed()
                             : QStringLiteral("error %1").arg(error);
    ::LocalFree(text);
    return message;
}
