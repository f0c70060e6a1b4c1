// SPDX-License-Identifier: MIT
#include "lookup/Idna.h"

#include <QString>

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

// Letters, digits, hyphens and dots: what a host name may hold. Checked here
// because Wine's IdnToAscii refuses every non-ASCII name under
// IDN_USE_STD3_ASCII_RULES, the flag that would check it.
bool isHostName(const std::string& ascii)
{
    return std::all_of(ascii.cbegin(), ascii.cend(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.';
    });
}

} // namespace

std::optional<std::string> asciiDomainName(const QByteArray& utf8)
{
    const QString name = QString::fromUtf8(utf8);
    const auto* in = reinterpret_cast<const wchar_t*>(name.utf16());
    const int inLength = static_cast<int>(name.size());
    const DWORD flags = 0;
    const int size = ::IdnToAscii(flags, in, inLength, nullptr, 0);
    if (size <= 0)
        return std::nullopt;
    std::vector<wchar_t> out(static_cast<std::size_t>(size));
    if (::IdnToAscii(flags, in, inLength, out.data(), size) != size)
        return std::nullopt;
    // The count includes no terminator: the input had none.
    std::string ascii = QString::fromWCharArray(out.data(), size).toStdString();
    // A name holding what no host name may (such as a blank) is refused, as
    // libidn2 refuses it elsewhere.
    if (!isHostName(ascii))
        return std::nullopt;
    return ascii;
}
