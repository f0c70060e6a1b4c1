// SPDX-License-Identifier: MIT
#include "ini/IniDocument.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kLf = QStringLiteral("\n");
const QString kCr = QStringLiteral("\r");

constexpr QStringView kEscapeMarker = u"@\"";

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Only space and tab: other white space (form feed, NUL, Unicode blanks) is
// content, so that it survives a round trip.
QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

bool hasOuterBlank(QStringView text)
{
    return !text.isEmpty() && (isBlank(text.front()) || isBlank(text.back()));
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The bytes 0x80 to 0x9F of code page 1252; the rest of the page is Latin-1.
// The five unassigned bytes map to the C1 controls, as the platform does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromCp1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

// Every character as one byte of code page 1252, or nothing when one of them
// has no byte there.
std::optional<QByteArray> toCp1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *out++ = static_cast<char>(u);
            continue;
        }
        const auto* high = std::find(std::begin(kCp1252High), std::end(kCp1252High), u);
        if (high == std::end(kCp1252High))
            return std::nullopt;
        *out++ = static_cast<char>(0x80 + (high - std::begin(kCp1252High)));
    }
    return bytes;
}

// Whether bytes read as UTF-8 rather than as 8-bit text: valid UTF-8 with at
// least one byte above ASCII.
bool isUtf8(QByteArrayView bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return b >= 0; }))
        return false;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    return !utf8.hasError();
}

// Only the mark at the very start of the file tells its encoding; the
// decoders keep any later one as a character (U+FEFF), so that text written
// back reads back the same.
constexpr auto kKeepMarks =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

// UTF-16 without a byte order mark, as the platform's profile functions
// take UTF-16LE: text whose first line (its first 64 characters at most) is
// ASCII stored in two bytes each, the second zero (the first for
// UTF-16BE). An INI file starts with a section header, a comment or a key,
// never with NUL.
bool looksLikeUtf16(QByteArrayView bytes, QStringConverter::Encoding encoding)
{
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return false;
    const bool bigEndian = encoding == QStringConverter::Utf16BE;
    const qsizetype end = std::min<qsizetype>(bytes.size(), 128);
    for (qsizetype i = 0; i < end; i += 2) {
        const char low = bytes[bigEndian ? i + 1 : i];
        const char high = bytes[bigEndian ? i : i + 1];
        if (low == '\0' || high != '\0' || static_cast<unsigned char>(low) >= 0x80)
            return false;
        if (low == '\r' || low == '\n')
            return i > 0;
    }
    return true;
}

QString decode(QStringConverter::Encoding encoding, QByteArrayView bytes, bool* failed = nullptr)
{
    QStringDecoder decoder(encoding, kKeepMarks);
    QString text = decoder(bytes);
    if (failed)
        *failed = decoder.hasError();
    return text;
}

struct Decoded
{
    QString text;
    IniDocument::Encoding encoding;
    bool byteOrderMark;
};

Decoded decodeBytes(QByteArrayView bytes)
{
    using Encoding = IniDocument::Encoding;
    if (bytes.startsWith("\xFF\xFE"))
        return {decode(QStringConverter::Utf16LE, bytes.sliced(2)), Encoding::Utf16Le, true};
    if (bytes.startsWith("\xFE\xFF"))
        return {decode(QStringConverter::Utf16BE, bytes.sliced(2)), Encoding::Utf16Be, true};
    const bool mark = bytes.startsWith("\xEF\xBB\xBF");
    if (mark)
        bytes = bytes.sliced(3);
    else if (looksLikeUtf16(bytes, QStringConverter::Utf16LE))
        return {decode(QStringConverter::Utf16LE, bytes), Encoding::Utf16Le, false};
    else if (looksLikeUtf16(bytes, QStringConverter::Utf16BE))
        return {decode(QStringConverter::Utf16BE, bytes), Encoding::Utf16Be, false};
    bool failed = false;
    QString text = decode(QStringConverter::Utf8, bytes, &failed);
    if (!failed)
        return {std::move(text), Encoding::Utf8, mark};
    return {fromCp1252(bytes), Encoding::EightBit, mark};
}

// The stored text of an entry: after the "=", up to a NUL (the platform's
// strings end there), without outer blanks.
QStringView storedValue(QStringView afterEquals)
{
    const qsizetype nul = afterEquals.indexOf(QChar(u'\0'));
    return trimBlanks(nul < 0 ? afterEquals : afterEquals.first(nul));
}

// A text of at least two characters that starts and ends with the same quote
// mark reads without them.
bool isQuoted(QStringView text)
{
    return text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') &&
           text.back() == text.front();
}

} // namespace

IniDocument IniDocument::fromBytes(QByteArrayView bytes)
{
    const Decoded decoded = decodeBytes(bytes);
    IniDocument doc = fromText(decoded.text);
    doc.m_encoding = decoded.encoding;
    doc.m_byteOrderMark = decoded.byteOrderMark;
    return doc;
}

IniDocument IniDocument::fromText(QStringView text)
{
    IniDocument doc;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text[i]))
            continue;
        const bool crLf = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        const QString& eol = crLf ? kCrLf : (text[i] == u'\r' ? kCr : kLf);
        doc.m_lines.append(parseLine(text.sliced(start, i - start).toString(), eol));
        if (crLf)
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        doc.m_lines.append(parseLine(text.sliced(start).toString(), QString()));
    if (!doc.m_lines.isEmpty() && !doc.m_lines.front().eol.isEmpty())
        doc.m_newline = doc.m_lines.front().eol;
    return doc;
}

QByteArray IniDocument::toBytes() const
{
    const QString text = toText();
    const bool utf16 = m_encoding == Encoding::Utf16Le || m_encoding == Encoding::Utf16Be;
    const bool widened = !utf16 && m_utf16ForNonAscii &&
                         !std::ranges::all_of(text, [](QChar c) { return c.unicode() < 0x80; });
    if (utf16 || widened) {
        const auto encoding =
            m_encoding == Encoding::Utf16Be ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
        const QByteArray bytes = QStringEncoder(encoding)(text);
        // Without a mark the text must still read as what it is.
        const bool mark =
            m_byteOrderMark || widened || (!bytes.isEmpty() && !looksLikeUtf16(bytes, encoding));
        if (!mark)
            return bytes;
        return (encoding == QStringConverter::Utf16LE ? QByteArray("\xFF\xFE")
                                                      : QByteArray("\xFE\xFF")) +
               bytes;
    }
    QByteArray bytes;
    // 8-bit bytes that happen to form UTF-8 would read back as UTF-8.
    if (std::optional<QByteArray> eightBit =
            m_encoding == Encoding::EightBit ? toCp1252(text) : std::nullopt;
        eightBit && !isUtf8(*eightBit))
        bytes = *std::move(eightBit);
    else
        bytes = text.toUtf8();
    // Text with NULs could read back as UTF-16LE without a mark (only a
    // damaged file holds such text): a mark keeps it what it is.
    if (m_byteOrderMark || looksLikeUtf16(bytes, QStringConverter::Utf16LE) ||
        looksLikeUtf16(bytes, QStringConverter::Utf16BE))
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

QString IniDocument::toText() const
{
    qsizetype size = 0;
    for (const Line& line : m_lines)
        size += line.text.size() + line.eol.size();
    QString text;
    text.reserve(size);
    for (const Line& line : m_lines) {
        text += line.text;
        text += line.eol;
    }
    return text;
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    const QList<qsizetype> found = findEntries(section, key, nullptr);
    if (found.isEmpty())
        return std::nullopt;
    const Line& line = m_lines[found.front()];
    return decodeValue(storedValue(QStringView(line.text).sliced(line.valueOffset)));
}

bool IniDocument::setValue(QStringView section, QStringView key, QStringView value)
{
    if (!isWritableSection(section) || !isWritableKey(key))
        return false;
    qsizetype header = -1;
    const QList<qsizetype> found = findEntries(section, key, &header);
    if (!found.isEmpty()) {
        Line& line = m_lines[found.front()];
        const QStringView stored = storedValue(QStringView(line.text).sliced(line.valueOffset));
        if (decodeValue(stored) == readableValue(value))
            return false;
        // The key keeps its spelling and the spacing before the value; only
        // the value changes.
        const qsizetype valueStart = stored.data() - line.text.constData();
        line = parseLine(line.text.first(valueStart) + encodeValue(value), line.eol);
        return true;
    }
    Line entry = makeLine(key.toString() + u'=' + encodeValue(value));
    if (header >= 0)
        insertLines(appendPoint(header), {std::move(entry)});
    else
        insertLines(m_lines.size(), {makeLine(u'[' + section.toString() + u']'), std::move(entry)});
    return true;
}

bool IniDocument::removeKey(QStringView section, QStringView key)
{
    if (key.isEmpty())
        return false;
    const QList<qsizetype> found = findEntries(section, key, nullptr);
    for (auto it = found.crbegin(); it != found.crend(); ++it)
        m_lines.removeAt(*it);
    return !found.isEmpty();
}

bool IniDocument::replaceSection(QStringView section, const QList<Entry>& entries)
{
    if (!isWritableSection(section))
        return false;
    QList<Line> added;
    added.reserve(entries.size() + 1);
    for (const auto& [key, value] : entries) {
        if (!isWritableKey(key))
            return false;
        added.append(makeLine(key + u'=' + encodeValue(value)));
    }
    qsizetype header = -1;
    const QList<qsizetype> found = findEntries(section, {}, &header);
    if (header < 0) {
        added.prepend(makeLine(u'[' + section.toString() + u']'));
        insertLines(m_lines.size(), std::move(added));
        return true;
    }
    const QList<Line> before = m_lines;
    const qsizetype at = found.isEmpty() ? appendPoint(header) : found.front();
    for (auto it = found.crbegin(); it != found.crend(); ++it)
        m_lines.removeAt(*it);
    insertLines(at, std::move(added));
    return m_lines != before;
}

bool IniDocument::isWritableSection(QStringView name)
{
    for (const QChar c : name) {
        if (c == u']' || isLineBreak(c))
            return false;
    }
    return !hasOuterBlank(name);
}

bool IniDocument::isWritableKey(QStringView key)
{
    if (key.isEmpty() || hasOuterBlank(key))
        return false;
    const QChar first = key.front();
    if (first == u'[' || first == u';' || first == u'#')
        return false;
    for (const QChar c : key) {
        if (c == u'=' || isLineBreak(c))
            return false;
    }
    return true;
}

QStringView IniDocument::readableValue(QStringView value)
{
    const qsizetype nul = value.indexOf(QChar(u'\0'));
    return nul < 0 ? value : value.first(nul);
}

QString IniDocument::encodeValue(QStringView value)
{
    value = readableValue(value);
    bool plain = !hasOuterBlank(value) && !value.startsWith(kEscapeMarker) && !isQuoted(value);
    for (qsizetype i = 0; plain && i < value.size(); ++i)
        plain = !isLineBreak(value[i]);
    if (plain)
        return value.toString();

    QString stored;
    stored.reserve(value.size() + 8);
    stored += kEscapeMarker;
    for (const QChar c : value) {
        if (c == u'\\')
            stored += u"\\\\";
        else if (c == u'\r')
            stored += u"\\r";
        else if (c == u'\n')
            stored += u"\\n";
        else
            stored += c;
    }
    stored += u'"';
    return stored;
}

QString IniDocument::decodeValue(QStringView stored)
{
    if (stored.size() < 3 || !stored.startsWith(kEscapeMarker) || !stored.endsWith(u'"'))
        return (isQuoted(stored) ? stored.sliced(1, stored.size() - 2) : stored).toString();
    const QStringView body = stored.sliced(2, stored.size() - 3);
    QString value;
    value.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] != u'\\') {
            value += body[i];
            continue;
        }
        if (++i == body.size())
            return stored.toString();
        switch (body[i].unicode()) {
        case u'\\':
            value += u'\\';
            break;
        case u'r':
            value += u'\r';
            break;
        case u'n':
            value += u'\n';
            break;
        default:
            return stored.toString();
        }
    }
    return value;
}

IniDocument::Line IniDocument::parseLine(QString text, QString eol)
{
    Line line;
    line.text = std::move(text);
    line.eol = std::move(eol);
    const QStringView view(line.text);
    qsizetype begin = 0;
    while (begin < view.size() && isBlank(view[begin]))
        ++begin;
    if (begin == view.size())
        return line;
    const QChar first = view[begin];
    if (first == u'[') {
        qsizetype end = view.indexOf(u']', begin + 1);
        if (end < 0)
            end = view.size();
        line.kind = LineKind::Section;
        line.name = trimBlanks(view.sliced(begin + 1, end - begin - 1)).toString();
    } else if (first != u';' && first != u'#') {
        const qsizetype equals = view.indexOf(u'=', begin);
        if (equals >= 0) {
            line.kind = LineKind::Entry;
            line.name = trimBlanks(view.sliced(begin, equals - begin)).toString();
            line.valueOffset = equals + 1;
        }
    }
    return line;
}

IniDocument::Line IniDocument::makeLine(QString text) const
{
    return parseLine(std::move(text), m_newline);
}

qsizetype IniDocument::appendPoint(qsizetype headerIndex) const
{
    qsizetype last = headerIndex;
    for (qsizetype i = headerIndex + 1; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == LineKind::Section)
            break;
        if (m_lines[i].kind == LineKind::Entry)
            last = i;
    }
    return last + 1;
}

QList<qsizetype> IniDocument::findEntries(QStringView section, std::optional<QStringView> key,
                                          qsizetype* firstHeader) const
{
    QList<qsizetype> found;
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == LineKind::Section) {
            // Later occurrences of the section are never read or written.
            if (inSection)
                break;
            inSection = sameName(line.name, section);
            if (inSection && firstHeader)
                *firstHeader = i;
        } else if (inSection && line.kind == LineKind::Entry) {
            if (!key || sameName(line.name, *key))
                found.append(i);
        }
    }
    return found;
}

void IniDocument::insertLines(qsizetype at, QList<Line> lines)
{
    // Only the last line can lack a line end; it needs one once lines follow.
    if (at == m_lines.size() && !m_lines.isEmpty() && m_lines.back().eol.isEmpty())
        m_lines.back().eol = m_newline;
    for (Line& line : lines)
        m_lines.insert(at++, std::move(line));
}
