// SPDX-License-Identifier: MIT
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
// IniFile brings the file, the lock and the atomic replacement.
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
// found. Section and key names match without regard to letter case. Only the
// first section of a name counts: it is the one read and written, and later
// sections of the same name are kept as they stand but never read. Within a
// section the first entry of a key wins.
//
// Values, as the platform's profile functions read them. The value is the
// text after the "=", up to a NUL character if there is one, without leading
// and trailing blanks. A value of two or more characters that starts and
// ends with the same quote mark (" or ') reads without that pair of quotes.
// A value is stored plain ("key=text") when reading that line gives the text
// back exactly: it holds no CR or LF, has no leading or trailing blank, is
// not wrapped in a pair of like quotes and does not start with the two
// characters @". Every other value is stored in the escaped form
//     key=@"<text with \ as \\, CR as \r and LF as \n>"
// Reading takes a stored value that starts with @", ends with " and whose
// backslashes all start one of \\, \r or \n as escaped and decodes it;
// anything else, including a hand-written value like @"C:\Temp", is taken as
// it stands (less a pair of quotes). Since the writer never stores a plain
// value starting with @" or wrapped in quotes, every text up to its first NUL
// (of well-formed UTF-16) reads back exactly as written; a NUL and what
// follows it are not stored.
//
// Encoding, chosen so that a file the platform's profile functions read
// stays readable to them. Reading: a UTF-16 byte order mark selects UTF-16;
// a file whose first line is ASCII stored as two bytes a character, the
// second zero, is UTF-16LE without a mark (as those functions take it), and
// likewise with the first byte zero UTF-16BE; otherwise,
// after an optional UTF-8 byte order mark, bytes that are valid UTF-8
// throughout (plain ASCII among them) are UTF-8, and anything else is 8-bit
// text of code page 1252, so no byte sequence fails to load. Only the mark
// at the file's start counts as one: any further mark is text (U+FEFF).
// Writing: a file keeps its encoding and its byte order mark, or lack of
// one; a file read as 8-bit is written back 8-bit (code page 1252) while
// every character fits, otherwise as UTF-8; a new file is UTF-16LE with a
// byte order mark on Windows (what its profile functions read and write as
// Unicode), UTF-8 without one elsewhere. On Windows, too, a UTF-8 or 8-bit
// file whose text is no longer all ASCII is written as UTF-16LE with a mark,
// since those functions read any other non-ASCII text in the ANSI code
// page (see setUtf16ForNonAscii).
//
// Line ends. Every line keeps its own line end. Lines added by changes get
// the line end of the document's first line, and CR LF in a document that
// has none (a new file).
class IniDocument
{
public:
    // One entry for replaceSection: key and value.
    using Entry = std::pair<QString, QString>;

    // How the bytes were read, and so how they are written back.
    enum class Encoding { Utf8, EightBit, Utf16Le, Utf16Be };

    // An empty document (no lines); its output is empty.
    IniDocument() = default;

    // Decodes bytes as described above and parses them. Never fails: damaged
    // input (binary junk, NUL characters, huge lines) parses as far as the
    // line syntax allows.
    static IniDocument fromBytes(QByteArrayView bytes);
    // Parses text that is already decoded.
    static IniDocument fromText(QStringView text);

    // The document as bytes in the encoding it was read in (see Encoding
    // above).
    QByteArray toBytes() const;
    // Every line with its own line end (see Line ends above).
    QString toText() const;

    // Whether toBytes writes a UTF-8 or 8-bit document whose text is not all
    // ASCII as UTF-16LE with a mark: on by default on Windows, off elsewhere.
    void setUtf16ForNonAscii(bool on) { m_utf16ForNonAscii = on; }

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

    // The value as stored in an entry line, and back (see Values above);
    // decodeValue takes the stored text already cut at a NUL and trimmed.
    static QString encodeValue(QStringView value);
    static QString decodeValue(QStringView stored);
    // The part of value that a write stores: the text before its first NUL.
    static QStringView readableValue(QStringView value);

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
    QString m_newline = QStringLiteral("\r\n");
#ifdef Q_OS_WIN
    Encoding m_encoding = Encoding::Utf16Le;
    bool m_byteOrderMark = true;
    bool m_utf16ForNonAscii = true;
#else
    Encoding m_encoding = Encoding::Utf8;
    bool m_byteOrderMark = false;
    bool m_utf16ForNonAscii = false;
#endif
};
