#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

// The text of one INI file, parsed once and kept line by line so that it can
// be queried, changed and written back with every untouched line exactly as
// it was (comments, blank lines, junk, line ends). It works on text only;
// CIniFile brings the file, the lock and the atomic replacement.
//
// Line syntax. Lines end at CR LF, LF or a lone CR. Leading and trailing
// blanks (space, tab) of a line, a name or a value are not significant.
//  - empty or blank line: kept, means nothing;
//  - "[name]": opens section name (the text up to the first "]"; a missing
//    "]" takes the rest of the line, so a damaged header still opens its
//    section);
//  - a line starting with ";" or "#": a comment;
//  - "key=value": an entry of the section opened last; the key is the text
//    before the first "=", the value everything after it;
//  - anything else (no "="): ignored, kept as it is.
// Entries above the first section line belong to no section and are never
// found. Section and key names match without regard to letter case. A
// section whose name occurs more than once reads as one section holding the
// entries of all its occurrences in file order; the first matching entry
// wins.
//
// Values. A value is stored plain ("key=text") when reading that line gives
// the text back exactly: it holds no CR or LF, has no leading or trailing
// blank and does not start with the two characters @". Every other value is
// stored in the escaped form
//     key=@"<text with \ as \\, CR as \r and LF as \n>"
// Reading takes a stored value that starts with @", ends with " and whose
// backslashes all start one of \\, \r or \n as escaped and decodes it;
// anything else, including a hand-written value like @"C:\Temp", is taken as
// it stands. Since the writer never stores a plain value starting with @",
// the rule is unambiguous: every text (of well-formed UTF-16, as UTF-8 output
// requires) reads back exactly as written.
//
// Encoding. A UTF-16 byte order mark selects UTF-16. Otherwise, after an
// optional UTF-8 byte order mark, bytes that are valid UTF-8 throughout are
// UTF-8 and anything else is 8-bit text of code page 1252 (as the platform's
// profile functions write it), so no byte sequence fails to load. Output is
// always UTF-8, with a byte order mark only when the input had a UTF-8 one.
class IniDocument
{
public:
    // One entry for replaceSection: key and value.
    using Entry = std::pair<QString, QString>;

    // An empty document (no lines); its output is empty.
    IniDocument() = default;

    // Decodes bytes as described above and parses them. Never fails: damaged
    // input (binary junk, NUL characters, huge lines) parses as far as the
    // line syntax allows.
    static IniDocument fromBytes(QByteArrayView bytes);
    // Parses text that is already decoded.
    static IniDocument fromText(QStringView text);

    // The document as UTF-8 bytes (see toText).
    QByteArray toBytes() const;
    // Every line with its own line end; lines added by changes use the line
    // end of the document's first line (LF for a document without one).
    QString toText() const;

    // The decoded value of the first entry of key in section, uncut, or
    // nothing when there is no such section or entry.
    std::optional<QString> value(QStringView section, QStringView key) const;

    // The changes below return true when the document changed and false
    // when it already held the result or a name is not writable (see
    // isWritableSection, isWritableKey); false leaves the document as it was.

    // Replaces the value of the first entry of key in section in place, or
    // adds the entry after the last entry of the section's first occurrence,
    // or adds the section with the entry at the end of the document.
    bool setValue(QStringView section, QStringView key, QStringView value);
    // Removes every entry of key in section.
    bool removeKey(QStringView section, QStringView key);
    // Removes every entry of section and puts entries, in their order, where
    // the first removed entry stood (right after the header of the section's
    // first occurrence when it had none); adds a missing section. Other lines
    // of the section (comments, blanks) stay.
    bool replaceSection(QStringView section, const QList<Entry>& entries);

    // A section name can be written when it holds no "]", CR or LF and has no
    // leading or trailing blank.
    static bool isWritableSection(QStringView name);
    // A key can be written when it is not empty, holds no "=", CR or LF, has
    // no leading or trailing blank and does not start with "[", ";" or "#"
    // (it would read back as another kind of line).
    static bool isWritableKey(QStringView key);

    // The value as stored in an entry line, and back (see Values above).
    static QString encodeValue(QStringView value);
    static QString decodeValue(QStringView stored);

private:
    enum class LineKind { Other, Section, Entry };

    struct Line
    {
        QString text; // without its line end
        QString eol;  // "\r\n", "\n", "\r", or empty for a last line without one
        LineKind kind = LineKind::Other;
        QString name;              // section name or key, without blanks
        qsizetype valueOffset = 0; // entries: where the value starts in text

        bool operator==(const Line& other) const { return text == other.text && eol == other.eol; }
    };

    static Line parseLine(QString text, QString eol);
    Line makeLine(QString text) const;
    // Index of the line after which a new entry of the section opened by the
    // header at headerIndex goes.
    qsizetype appendPoint(qsizetype headerIndex) const;
    // Every index of an entry line of key in section (no key: of any key) in
    // file order; firstHeader, when given, gets the index of the section's
    // first header line, or keeps -1.
    QList<qsizetype> findEntries(QStringView section, std::optional<QStringView> key,
                                 qsizetype* firstHeader) const;
    void insertLines(qsizetype at, QList<Line> lines);

    QList<Line> m_lines;
    QString m_newline = QStringLiteral("\n");
    bool m_utf8Bom = false;
};
