// SPDX-License-Identifier: MIT
#include "tools_menu/ParameterLine.h"

namespace {

const QString kValToken = QStringLiteral("%val");

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// Characters that a backslash escapes inside double quotes, as in a shell.
bool IsDoubleQuoteEscapable(QChar c)
{
    return c == u'"' || c == u'\\' || c == u'$' || c == u'`';
}

// The index of the '"' that closes a double-quoted piece starting at from,
// skipping escaped quotes; -1 when the line ends first.
qsizetype ClosingDoubleQuote(const QString& line, qsizetype from)
{
    for (qsizetype i = from; i < line.size(); ++i) {
        if (line[i] == u'"')
            return i;
        if (line[i] == u'\\' && i + 1 < line.size() && IsDoubleQuoteEscapable(line[i + 1]))
            ++i;
    }
    return -1;
}

} // namespace

QString SubstituteVal(const QString& text, const QString& value)
{
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(kValToken, from, Qt::CaseSensitive); at >= 0;
         at = text.indexOf(kValToken, from, Qt::CaseSensitive)) {
        result += QStringView(text).mid(from, at - from);
        result += value;
        from = at + kValToken.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

QStringList SplitParameterLine(const QString& line, const QString& value)
{
    QStringList arguments;
    QString word;
    bool inWord = false;
    bool quoted = false; // any part of the word quoted or escaped

    auto finishWord = [&] {
        if (inWord) {
            QString argument = SubstituteVal(word, value);
            if (quoted || !argument.isEmpty())
                arguments.append(std::move(argument));
        }
        word.clear();
        inWord = false;
        quoted = false;
    };

    const qsizetype length = line.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = line[i];
        if (IsBlank(c)) {
            finishWord();
            continue;
        }
        inWord = true;
        if (c == u'\'') {
            const qsizetype close = line.indexOf(u'\'', i + 1);
            if (close < 0) {
                word += c; // unmatched: an ordinary character
                continue;
            }
            quoted = true;
            word += QStringView(line).mid(i + 1, close - i - 1);
            i = close;
        } else if (c == u'"') {
            const qsizetype close = ClosingDoubleQuote(line, i + 1);
            if (close < 0) {
                word += c;
                continue;
            }
            quoted = true;
            for (++i; i < close; ++i) {
                if (line[i] == u'\\' && IsDoubleQuoteEscapable(line[i + 1]))
                    ++i;
                word += line[i];
            }
        } else if (c == u'\\') {
            quoted = true;
            if (i + 1 < length)
                ++i;
            word += line[i];
        } else {
            word += c;
        }
    }
    finishWord();
    return arguments;
}
