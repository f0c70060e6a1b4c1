// SPDX-License-Identifier: MIT
#pragma once

#include "ini/IniDocument.h"

#include <QString>

#include <cstdint>

// What one INI file holds at one moment, parsed once, for a run of reads
// (IniFile::read). Reads never fail: a missing section or key gives the
// default.
class IniSnapshot
{
public:
    explicit IniSnapshot(IniDocument doc);

    // The stored value, or defaultValue less its trailing blanks, cut to 255
    // characters (never in the middle of a surrogate pair).
    QString value(QStringView section, QStringView key, QStringView defaultValue) const;
    // The value read as an unsigned 32-bit number: leading white space and
    // an optional sign skipped, base chosen by prefix (0x or 0X hexadecimal,
    // 0 octal, else decimal), digits read up to the first non-digit. More
    // than 4294967295 gives 4294967295 whatever the sign; otherwise a minus
    // sign negates modulo 2^32 (-1 gives 4294967295). No digits or no key
    // gives 0.
    uint32_t number(QStringView section, QStringView key) const;

private:
    IniDocument m_doc;
};
