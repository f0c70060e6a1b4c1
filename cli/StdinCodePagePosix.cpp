// SPDX-License-Identifier: MIT
#include "cli/StdinText.h"

// Text on this system is UTF-8: there is no other 8-bit code page to try.
QString decodeCodePageLine(QByteArrayView line)
{
    return QString::fromUtf8(line);
}
