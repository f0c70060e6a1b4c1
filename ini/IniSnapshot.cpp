// SPDX-License-Identifier: MIT
#include "ini/IniSnapshot.h"

#include <algorithm>
#include <limits>

namespace {

// The platform's read buffer holds 255 characters and a terminator.
constexpr qsizetype kMaxValueLength = 255;

// Cutting before a split surrogate pair leaves 254 characters instead of 255.
QString cutValue(QStringView text)
{
    if (text.size() > kMaxValueLength) {
        text.truncate(kMaxValueLength);
        // Half a surrogate pair would not survive being written back.
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text.toString();
}

// Applied to defaults only: a stored value keeps blanks that its quotes protected.
QStringView withoutTrailingBlanks(QStringView text)
{
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

bool isCSpace(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// A character that is no digit gives a value above any base, so parseNumber's one comparison with
// base also ends the number there.
int digitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'z')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c.unicode() - u'A' + 10;
    return std::numeric_limits<int>::max();
}

// The conversion of the C library's strtoul for a 32-bit unsigned long.
uint32_t parseNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    uint64_t base = 10;
    if (i < text.size() && text[i] == u'0') {
        // The 0 is not skipped here, so it counts as a digit: "010" gives 8, and "08" stops at the
        // 8 and gives 0.
        base = 8;
        // "0x" without a hexadecimal digit after it is the number 0.
        if (i + 2 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
            digitValue(text[i + 2]) < 16) {
            base = 16;
            i += 2;
        }
    }
    constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
    uint64_t value = 0;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const auto digit = static_cast<uint64_t>(digitValue(text[i]));
        if (digit >= base)
            break;
        anyDigit = true;
        // Holding the value at kMax + 1 remembers an overflow through any number of further
        // digits, while the product stays far within 64 bits.
        value = std::min(value * base + digit, kMax + 1);
    }
    if (!anyDigit)
        return 0;
    // Tested before the sign is applied, so "-4294967296" gives 4294967295, as "4294967296" does.
    if (value > kMax)
        return static_cast<uint32_t>(kMax);
    const auto result = static_cast<uint32_t>(value);
    // Negation wraps modulo 2^32: "-1" gives 4294967295.
    return negative ? 0u - result : result;
}

} // namespace

IniSnapshot::IniSnapshot(IniDocument doc) : m_doc(std::move(doc))
{}

QString IniSnapshot::value(QStringView section, QStringView key, QStringView defaultValue) const
{
    // The default stands in only for a missing entry; one stored as "key=" gives an empty string.
    const std::optional<QString> stored = m_doc.value(section, key);
    return cutValue(stored ? QStringView(*stored) : withoutTrailingBlanks(defaultValue));
}

// An empty value or one without leading digits gives 0, just as a missing entry does.
uint32_t IniSnapshot::number(QStringView section, QStringView key) const
{
    return parseNumber(value(section, key, u"0"));
}
