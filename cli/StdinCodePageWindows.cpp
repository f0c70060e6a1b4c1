// SPDX-License-Identifier: MIT
#include "cli/StdinText.h"

#include <windows.h>

// What a console's programs write into a pipe (cmd's echo, for one) is in
// the console's code page; a file made without a console, in the ANSI one.
QString decodeCodePageLine(QByteArrayView line)
{
    if (line.isEmpty())
        return {};
    const UINT consolePage = ::GetConsoleCP();
    const UINT codePage = consolePage != 0 ? consolePage : ::GetACP();
    const int size = ::MultiByteToWideChar(codePage, 0, line.data(), int(line.size()), nullptr, 0);
    QString text(size, Qt::Uninitialized);
    ::MultiByteToWideChar(codePage, 0, line.data(), int(line.size()),
                          reinterpret_cast<wchar_t*>(text.data()), size);
    return text;
}
