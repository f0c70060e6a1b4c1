// SPDX-License-Identifier: MIT
#include "tools_menu/ParameterLine.h"

#include <algorithm>
#include <utility>

namespace {

bool isAsciiHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// Characters that a backslash escapes inside double quotes, as in a shell.
bool isDoubleQuoteEscapable(QChar c)
{
    return c == u'"' || c == u'\\' || c == u'$' || c == u'`';
}

// The index of the '"' that closes a double-quoted piece starting at from,
// skipping escaped quotes; -1 when the line ends first.
qsizetype closingDoubleQuote(const QString& line, qsizetype from)
{
    for (qsizetype i = from; i < line.size(); ++i) {
        if (line[i] == u'"')
            return i;
        if (line[i] == u'\\' && i + 1 < line.size() && isDoubleQuoteEscapable(line[i + 1]))
            ++i;
    }
    return -1;
}

// Whether value is written as an IPv6 address: a colon, and before any "%"
// zone nothing but hex digits, colons and dots. Names hold no colon.
bool isIpv6Literal(const QString& value)
{
    const QStringView address = QStringView(value).left(value.indexOf(u'%'));
    return address.contains(u':') && std::ranges::all_of(address, [](QChar c) {
               return isAsciiHexDigit(c) || c == u':' || c == u'.';
           });
}

} // namespace

QString substituteVal(const QString& text, const QString& value)
{
    const std::pair<QLatin1StringView, QString> tokens[] = {
        {QLatin1StringView("%val"), value},
        {QLatin1StringView("%urlval"), urlHostForm(value)},
        {QLatin1StringView("%uncval"), uncHostForm(value)}};
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(u'%'); at >= 0; at = text.indexOf(u'%', at)) {
        const auto token = std::ranges::find_if(tokens, [&](const auto& candidate) {
            return QStringView(text).sliced(at).startsWith(candidate.first);
        });
        if (token == std::end(tokens)) {
            ++at;
            continue;
        }
        result += QStringView(text).mid(from, at - from);
        result += token->second;
        at += token->first.size();
        from = at;
    }
    result += QStringView(text).mid(from);
    return result;
}

QString urlHostForm(const QString& value)
{
    if (!isIpv6Literal(value))
        return value;
    return u'[' + QString(value).replace(u'%', QStringLiteral("%25")) + u']';
}

QString uncHostForm(const QString& value)
{
    if (!isIpv6Literal(value))
        return value;
    return QString(value).replace(u':', u'-').replace(u'%', u's') +
           QStringLiteral(".ipv6-literal.net");
}

QStringList splitParameterLine(const QString& line, const QString& value)
{
#ifdef Q_OS_WIN
    return splitWindowsParameterLine(line, value);
#else
    return splitPosixParameterLine(line, value);
#endif
}

namespace {

// Collects the arguments of a line as its splitter finds their pieces, and
// replaces "%val" in each finished one.
class ArgumentCollector
{
public:
    explicit ArgumentCollector(const QString& value) : m_value(value) {}

    void addText(QStringView text)
    {
        m_inWord = true;
        m_word += text;
    }
    void addText(QChar c)
    {
        m_inWord = true;
        m_word += c;
    }
    // A quoted or escaped piece: the argument stays even when it ends up empty.
    void markQuoted()
    {
        m_inWord = true;
        m_quoted = true;
    }
    void finishWord()
    {
        if (m_inWord) {
            QString argument = substituteVal(m_word, m_value);
            if (m_quoted || !argument.isEmpty())
                m_arguments.append(std::move(argument));
        }
        m_word.clear();
        m_inWord = false;
        m_quoted = false;
    }
    QStringList take()
    {
        finishWord();
        return std::move(m_arguments);
    }

private:
    const QString& m_value;
    QStringList m_arguments;
    QString m_word;
    bool m_inWord = false;
    bool m_quoted = false;
};

} // namespace

QStringList splitPosixParameterLine(const QString& line, const QString& value)
{
    ArgumentCollector collector(value);
    const qsizetype length = line.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = line[i];
        if (isBlank(c)) {
            collector.finishWord();
        } else if (c == u'\'') {
            const qsizetype close = line.indexOf(u'\'', i + 1);
            if (close < 0) {
                collector.addText(c); // unmatched: an ordinary character
                continue;
            }
            collector.markQuoted();
            collector.addText(QStringView(line).mid(i + 1, close - i - 1));
            i = close;
        } else if (c == u'"') {
            const qsizetype close = closingDoubleQuote(line, i + 1);
            if (close < 0) {
                collector.addText(c);
                continue;
            }
            collector.markQuoted();
            for (++i; i < close; ++i) {
                if (line[i] == u'\\' && isDoubleQuoteEscapable(line[i + 1]))
                    ++i;
                collector.addText(line[i]);
            }
        } else if (c == u'\\') {
            collector.markQuoted();
            if (i + 1 < length)
                ++i;
            collector.addText(line[i]);
        } else {
            collector.addText(c);
        }
    }
    return collector.take();
}

QStringList splitWindowsParameterLine(const QString& line, const QString& value)
{
    ArgumentCollector collector(value);
    const qsizetype length = line.size();
    bool inQuotes = false;
    for (qsizetype i = 0; i < length;) {
        const QChar c = line[i];
        if ((c == u' ' || c == u'\t') && !inQuotes) {
            collector.finishWord();
            ++i;
        } else if (c == u'\\') {
            qsizetype end = i;
            while (end < length && line[end] == u'\\')
                ++end;
            const qsizetype count = end - i;
            if (end < length && line[end] == u'"') {
                collector.addText(QString(count / 2, u'\\'));
                if (count % 2 == 1) {
                    collector.addText(u'"');
                    ++end;
                }
            } else {
                collector.addText(QStringView(line).mid(i, count));
            }
            i = end;
        } else if (c == u'"') {
            collector.markQuoted();
            // A run of quotes: each one toggles the quoted state, except that
            // a quote met while closing (the second and third of a run seen
            // from inside) gives a literal one, as CommandLineToArgvW counts.
            int count = inQuotes ? 1 : 0;
            for (; i < length && line[i] == u'"'; ++i) {
                if (++count == 3) {
                    collector.addText(u'"');
                    count = 0;
                }
            }
            inQuotes = count == 1;
        } else {
            collector.addText(c);
            ++i;
        }
    }
    return collector.take();
}
