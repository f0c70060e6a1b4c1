// SPDX-License-Identifier: MIT
#include "lookup/NarrowQuery.h"

#include "lookup/Idna.h"

#include <algorithm>
#include <optional>

namespace {

bool isAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Cuts at most max bytes without splitting a UTF-8 sequence: a cut that
// would land on a continuation byte moves back to the start of its character.
std::string cutAtCharacter(std::string bytes, std::size_t max)
{
    if (bytes.size() <= max)
        return bytes;
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
        --end;
    bytes.resize(end);
    return bytes;
}

} // namespace

std::string WholeNarrowQuery(const QString& query)
{
    const QByteArray utf8 = query.toUtf8();
    if (isAscii(utf8))
        return utf8.toStdString();
    if (auto ascii = AsciiDomainName(utf8))
        return std::move(*ascii);
    return utf8.toStdString();
}

std::string NarrowQuery(const QString& query)
{
    QString upToNul = query;
    if (const qsizetype nul = upToNul.indexOf(QChar(u'\0')); nul >= 0)
        upToNul.truncate(nul);
    return cutAtCharacter(WholeNarrowQuery(upToNul), kMaxNarrowQueryBytes);
}
