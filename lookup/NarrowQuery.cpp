// SPDX-License-Identifier: MIT
#include "lookup/NarrowQuery.h"

#include "lookup/Idna.h"
#include "resolve/Utf8.h"

#include <algorithm>
#include <optional>

namespace {

bool isAscii(const QByteArray& bytes)
{
    // Where char is signed, a byte such as 0xC3 is negative and would pass as below 0x80 without
    // the cast.
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::string wholeNarrowQuery(const QString& query)
{
    const QByteArray utf8 = query.toUtf8();
    if (isAscii(utf8))
        return utf8.toStdString();
    if (auto ascii = asciiDomainName(utf8))
        return std::move(*ascii);
    return utf8.toStdString();
}

std::string narrowQuery(const QString& query)
{
    // The NUL cut comes before the conversion, so nothing behind it can affect the result; the
    // length cut comes after, because it limits the converted bytes.
    QString upToNul = query;
    if (const qsizetype nul = upToNul.indexOf(QChar(u'\0')); nul >= 0)
        upToNul.truncate(nul);
    return std::string(cutAtCharacter(wholeNarrowQuery(upToNul), kMaxQueryBytes));
}
