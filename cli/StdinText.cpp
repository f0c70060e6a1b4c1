// SPDX-License-Identifier: MIT
#include "cli/StdinText.h"

#include <utility>

namespace {

struct Mark
{
    QByteArrayView bytes;
    std::optional<QStringConverter::Encoding> utf16;
};

const Mark kMarks[] = {{"\xEF\xBB\xBF", std::nullopt},
                       {"\xFF\xFE", QStringConverter::Utf16LE},
                       {"\xFE\xFF", QStringConverter::Utf16BE}};

} // namespace

QByteArray StdinTranscoder::take(QByteArrayView bytes)
{
    if (m_known)
        return m_utf16 ? fromUtf16(bytes) : bytes.toByteArray();
    m_start += bytes;
    for (const Mark& mark : kMarks) {
        // Too few bytes yet to tell this mark from its start.
        if (m_start.size() < mark.bytes.size() && mark.bytes.startsWith(m_start))
            return {};
    }
    return finish();
}

QByteArray StdinTranscoder::finish()
{
    if (m_known)
        return m_utf16 ? std::exchange(m_highSurrogate, {}).toUtf8() : QByteArray();
    m_known = true;
    QByteArray start = std::exchange(m_start, {});
    for (const Mark& mark : kMarks) {
        if (!start.startsWith(mark.bytes))
            continue;
        start.remove(0, mark.bytes.size());
        if (mark.utf16)
            m_utf16.emplace(*mark.utf16);
        break;
    }
    return take(start);
}

// A piece may end between the two halves of a surrogate pair: the first
// waits for the second, as UTF-8 has one sequence for the pair.
QByteArray StdinTranscoder::fromUtf16(QByteArrayView bytes)
{
    QString text = std::exchange(m_highSurrogate, {}) + QString((*m_utf16)(bytes));
    if (!text.isEmpty() && text.back().isHighSurrogate()) {
        m_highSurrogate = text.back();
        text.chop(1);
    }
    return text.toUtf8();
}

QString decodeStdinLine(QByteArrayView line)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(line);
    return utf8.hasError() ? decodeCodePageLine(line) : text;
}
