// SPDX-License-Identifier: MIT
#include "tools_menu/WindowsCommandLine.h"

#include <QDir>

namespace {

// Joins a program path and its arguments into one Windows command line. Arguments that needsQuotes
// passes as plain go in unchanged; quoteWindowsArgument rewrites the others.
bool needsQuotes(const QString& argument)
{
    // Unquoted, an empty argument would leave only a blank in the line and be lost.
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'"')
            return true;
    }
    return false;
}

} // namespace

QString quoteWindowsArgument(const QString& argument)
{
    if (!needsQuotes(argument))
        return argument;
    QString quoted = QStringLiteral("\"");
    // The length of the backslash run not yet written, held back because the next character
    // decides how many to write: one before a quote becomes three, one before the closing quote
    // two, one before a letter stays one.
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them.
        if (c == u'"')
            quoted += QString(backslashes * 2 + 1, u'\\');
        else
            quoted += QString(backslashes, u'\\');
        backslashes = 0;
        quoted += c;
    }
    // Those before the closing quote would escape it.
    quoted += QString(backslashes * 2, u'\\');
    quoted += u'"';
    return quoted;
}

QString windowsCommandLine(const QString& program, const QStringList& arguments)
{
    QString line = u'"' + QDir::toNativeSeparators(program) + u'"';
    for (const QString& argument : arguments)
        line += u' ' + quoteWindowsArgument(argument);
    return line;
}
