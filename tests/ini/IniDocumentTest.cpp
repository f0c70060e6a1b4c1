// SPDX-License-Identifier: MIT
#include "ini/IniDocument.h"

#include "QtPrinters.h"

#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Returns the bytes of a test data file, or an empty array when it cannot be opened. The failure
// is not reported here: ReadsValue turns it into a test failure by asserting that the bytes are
// not empty.
QByteArray fixture(const QString& name)
{
    // The macro must expand to a string literal, since the compiler joins it with the "/" beside
    // it inside QStringLiteral; a plain identifier or an unquoted path would not compile.
    QFile file(QStringLiteral(NIMBREL_INI_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// ---- Reading ---------------------------------------------------------------

struct ReadCase
{
    // Becomes the last part of the test's name through the lambda at the end of the table.
    // GoogleTest accepts only letters, digits and underscores there and wants each name once per
    // table.
    const char* name;
    QString text;
    QString section;
    QString key;
    // nullopt means that no entry is found, which differs from an entry with an empty value: "k="
    // must give an empty string, while asking for j where only k exists must give nullopt.
    std::optional<QString> expected;
};

class IniDocumentRead : public testing::TestWithParam<ReadCase>
{
};

// Parses the row's text afresh and compares the whole optional, so a row fails both when a value
// is wrong and when an entry is found that should not be.
TEST_P(IniDocumentRead, FindsValue)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(IniDocument::fromText(c.text).value(c.section, c.key), c.expected);
}

// The rows also fix the order in which a value is taken apart. It is cut at the first NUL, then
// loses its outer blanks, then one pair of like quotes. So "a \0b" gives "a", and a quoted a whose
// closing quote stands behind a NUL keeps its opening quote, because no pair is left. Blanks
// inside the quotes stay. A value behind the @" marker is unescaped only if it is well formed to
// its end: with "\T" in it, or without a closing quote, the raw text comes back, marker included.
// The _s literals keep an embedded NUL, as they carry their length.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniDocumentRead,
    testing::Values(
        ReadCase{"plain", u"[main]\nnrec=2\n"_s, u"main"_s, u"nrec"_s, u"2"_s},
        ReadCase{"names_ignore_case", u"[MAIN]\nNRec=2\n"_s, u"main"_s, u"nrEC"_s, u"2"_s},
        ReadCase{"non_ascii_names_ignore_case", u"[ÜBER]\nKÉY=1\n"_s, u"über"_s, u"kéy"_s, u"1"_s},
        ReadCase{"first_entry_wins", u"[s]\nk=1\nK=2\n"_s, u"s"_s, u"k"_s, u"1"_s},
        ReadCase{"repeated_section_only_first_read", u"[s]\na=1\n[t]\nk=x\n[S]\nk=2\nk=3"_s, u"s"_s,
                 u"k"_s, std::nullopt},
        ReadCase{"first_occurrence_of_section_wins", u"[s]\nk=1\n[s]\nk=2\n"_s, u"s"_s, u"k"_s,
                 u"1"_s},
        ReadCase{"blanks_around_names_and_values", u"  [ s ]  \n \t k  =  v  w \t\n"_s, u"s"_s,
                 u"k"_s, u"v  w"_s},
        ReadCase{"empty_value", u"[s]\nk=\n"_s, u"s"_s, u"k"_s, u""_s},
        ReadCase{"value_keeps_later_equals", u"[s]\nk=a=b\n"_s, u"s"_s, u"k"_s, u"a=b"_s},
        ReadCase{"double_quotes_stripped", u"[s]\nk= \"C:\\Program Files\\x\" \n"_s, u"s"_s, u"k"_s,
                 u"C:\\Program Files\\x"_s},
        ReadCase{"single_quotes_stripped", u"[s]\nk='/opt/My Tool/run'\n"_s, u"s"_s, u"k"_s,
                 u"/opt/My Tool/run"_s},
        ReadCase{"only_one_pair_stripped", u"[s]\nk=\"\"x\"\"\n"_s, u"s"_s, u"k"_s, u"\"x\""_s},
        ReadCase{"quotes_inside_blanks_kept", u"[s]\nk=\" a \"\n"_s, u"s"_s, u"k"_s, u" a "_s},
        ReadCase{"empty_quotes", u"[s]\nk=''\n"_s, u"s"_s, u"k"_s, u""_s},
        ReadCase{"unlike_quotes_kept", u"[s]\nk=\"x'\n"_s, u"s"_s, u"k"_s, u"\"x'"_s},
        ReadCase{"lone_quote_kept", u"[s]\nk=\"\n"_s, u"s"_s, u"k"_s, u"\""_s},
        ReadCase{"quote_at_one_end_kept", u"[s]\nk=\"%val\n"_s, u"s"_s, u"k"_s, u"\"%val"_s},
        ReadCase{"missing_key", u"[s]\nk=1\n"_s, u"s"_s, u"j"_s, std::nullopt},
        ReadCase{"missing_section", u"[s]\nk=1\n"_s, u"t"_s, u"k"_s, std::nullopt},
        ReadCase{"key_of_other_section", u"[s]\n[t]\nk=1\n"_s, u"s"_s, u"k"_s, std::nullopt},
        ReadCase{"entry_above_first_section", u"k=1\n[s]\n"_s, u"s"_s, u"k"_s, std::nullopt},
        ReadCase{"comments_are_not_entries", u"[s]\n;k=1\n  #k=2\nk=3\n"_s, u"s"_s, u"k"_s, u"3"_s},
        ReadCase{"line_without_equals_ignored", u"[s]\nk\nk=4"_s, u"s"_s, u"k"_s, u"4"_s},
        ReadCase{"missing_bracket_opens_section", u"[s\nk=5\n"_s, u"s"_s, u"k"_s, u"5"_s},
        ReadCase{"text_after_bracket_ignored", u"[s] ; note\nk=6"_s, u"s"_s, u"k"_s, u"6"_s},
        ReadCase{"empty_section_name", u"[]\nk=7\n"_s, u""_s, u"k"_s, u"7"_s},
        ReadCase{"crlf_line_ends", u"[s]\r\nk=8\r\n"_s, u"s"_s, u"k"_s, u"8"_s},
        ReadCase{"lone_cr_line_ends", u"[s]\rk=9\r"_s, u"s"_s, u"k"_s, u"9"_s},
        ReadCase{"value_stops_at_nul", u"[s]\nk=a \0b\n"_s, u"s"_s, u"k"_s, u"a"_s},
        ReadCase{"quotes_cut_by_nul", u"[s]\nk=\"a\0\"\n"_s, u"s"_s, u"k"_s, u"\"a"_s},
        ReadCase{"escaped_value", u"[s]\nk=@\"a\\nb\\r\\\\c\"\n"_s, u"s"_s, u"k"_s, u"a\nb\r\\c"_s},
        ReadCase{"escaped_value_keeps_inner_quotes", u"[s]\nk=@\"say \"hi\"\"\n"_s, u"s"_s, u"k"_s,
                 u"say \"hi\""_s},
        ReadCase{"unknown_escape_taken_as_it_stands", u"[s]\nk=@\"C:\\Temp\"\n"_s, u"s"_s, u"k"_s,
                 u"@\"C:\\Temp\""_s},
        ReadCase{"trailing_backslash_taken_as_it_stands", u"[s]\nk=@\"a\\\"\n"_s, u"s"_s, u"k"_s,
                 u"@\"a\\\""_s},
        ReadCase{"unclosed_escape_taken_as_it_stands", u"[s]\nk=@\"a\\nb\n"_s, u"s"_s, u"k"_s,
                 u"@\"a\\nb"_s},
        ReadCase{"marker_alone_taken_as_it_stands", u"[s]\nk=@\"\n"_s, u"s"_s, u"k"_s, u"@\""_s}),
    [](const testing::TestParamInfo<ReadCase>& row) { return row.param.name; });

// ---- Changing ----------------------------------------------------------------

struct ChangeCase
{
    // Doubles as the test name, so the same rules hold as for the names of the reading table.
    const char* name;
    QString before;
    // Makes the change on the document it is given and returns what the changing method returned:
    // true when the text was changed, false when it was left alone.
    std::function<bool(IniDocument&)> change;
    QString after; // the same as before when nothing may change
};

class IniDocumentChange : public testing::TestWithParam<ChangeCase>
{
};

// A row does not state the expected return value; it follows from the two texts. A refused change,
// such as a key with "=", and a change to the value already there both leave the text as it was,
// so both must return false.
TEST_P(IniDocumentChange, GivesText)
{
    const ChangeCase& c = GetParam();
    IniDocument doc = IniDocument::fromText(c.before);
    // This call makes the change, so it has to come before the text is compared below.
    EXPECT_EQ(c.change(doc), c.after != c.before);
    EXPECT_EQ(doc.toText(), c.after);
}

// Section, key and value are all strings, so arguments in the wrong order still compile; keep them
// in the order in which they stand in a file.
bool setV(IniDocument& doc, const QString& section, const QString& key, const QString& value)
{
    return doc.setValue(section, key, value);
}

// An added key goes right after the last entry of its section, ahead of trailing comments and
// blank lines: with "x=1", "; tail" the new "k=v" lands between the two. Added lines take the line
// end the file uses, and CRLF when the document is empty. Replacing "  Key = old  " keeps the text
// up to the value and drops the blanks behind the old one, while setting an equal value leaves
// even those blanks. A value in quotes, such as 'x', is stored escaped because reading would
// otherwise strip the quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniDocumentChange,
    testing::Values(
        ChangeCase{"set_replaces_in_place", u"; top\n[a]\nx=1\n\n; c\nk=old\nz=2\n\n[b]\nk=b\n"_s,
                   [](IniDocument& d) { return setV(d, u"a"_s, u"k"_s, u"new"_s); },
                   u"; top\n[a]\nx=1\n\n; c\nk=new\nz=2\n\n[b]\nk=b\n"_s},
        ChangeCase{"set_keeps_key_spelling_and_spacing", u"[a]\n  Key = old  \r\n"_s,
                   [](IniDocument& d) { return setV(d, u"A"_s, u"key"_s, u"new"_s); },
                   u"[a]\n  Key = new\r\n"_s},
        ChangeCase{"set_same_value_changes_nothing", u"[a]\nk = v \n"_s,
                   [](IniDocument& d) { return setV(d, u"a"_s, u"K"_s, u"v"_s); },
                   u"[a]\nk = v \n"_s},
        ChangeCase{"set_replaces_first_of_duplicates", u"[a]\nk=1\nk=2\n"_s,
                   [](IniDocument& d) { return setV(d, u"a"_s, u"k"_s, u"3"_s); },
                   u"[a]\nk=3\nk=2\n"_s},
        ChangeCase{"set_adds_key_after_last_entry", u"[a]\nx=1\n; tail\n\n[b]\ny=2\n"_s,
                   [](IniDocument& d) { return setV(d, u"a"_s, u"k"_s, u"v"_s); },
                   u"[a]\nx=1\nk=v\n; tail\n\n[b]\ny=2\n"_s},
        ChangeCase{"set_adds_key_to_empty_section", u"[a]\n\n[b]\n"_s,
                   [](IniDocument& d) { return setV(d, u"a"_s, u"k"_s, u"v"_s); },
                   u"[a]\nk=v\n\n[b]\n"_s},
        ChangeCase{"set_adds_section_after_unended_last_line", u"[a]\nx=1"_s,
                   [](IniDocument& d) { return setV(d, u"new"_s, u"k"_s, u"v"_s); },
                   u"[a]\nx=1\n[new]\nk=v\n"_s},
        ChangeCase{"set_uses_line_end_of_file", u"[a]\r\nx=1\r\n"_s,
                   [](IniDocument& d) {
                       // The second call runs only if the first reported a change, so the row
                       // needs both to succeed. The first adds to a section that exists, the
                       // second creates one, and both must pick up the file's CRLF.
                       return setV(d, u"a"_s, u"y"_s, u"2"_s) && setV(d, u"b"_s, u"k"_s, u"v"_s);
                   },
                   u"[a]\r\nx=1\r\ny=2\r\n[b]\r\nk=v\r\n"_s},
        ChangeCase{"set_on_empty_document", u""_s,
                   [](IniDocument& d) { return setV(d, u"s"_s, u"k"_s, u"v"_s); },
                   u"[s]\r\nk=v\r\n"_s},
        ChangeCase{"set_writes_first_occurrence_of_section", u"[s]\na=1\n[t]\n[S]\nk=2\n"_s,
                   [](IniDocument& d) { return setV(d, u"s"_s, u"k"_s, u"3"_s); },
                   u"[s]\na=1\nk=3\n[t]\n[S]\nk=2\n"_s},
        ChangeCase{"set_escapes_quoted_value", u"[s]\nk=1\n"_s,
                   [](IniDocument& d) { return setV(d, u"s"_s, u"k"_s, u"'x'"_s); },
                   u"[s]\nk=@\"'x'\"\n"_s},
        ChangeCase{"set_value_cut_at_nul_changes_nothing", u"[s]\nk=a\n"_s,
                   [](IniDocument& d) { return setV(d, u"s"_s, u"k"_s, u"a\0b"_s); },
                   u"[s]\nk=a\n"_s},
        ChangeCase{"set_escapes_line_break", u"[s]\nk=1\nj=2\n"_s,
                   [](IniDocument& d) { return setV(d, u"s"_s, u"k"_s, u"a\r\nb\\"_s); },
                   u"[s]\nk=@\"a\\r\\nb\\\\\"\nj=2\n"_s},
        ChangeCase{"set_rejects_key_with_equals", u"[s]\n"_s,
                   [](IniDocument& d) { return setV(d, u"s"_s, u"a=b"_s, u"v"_s); }, u"[s]\n"_s},
        ChangeCase{"set_rejects_key_read_as_comment", u"[s]\n"_s,
                   [](IniDocument& d) { return setV(d, u"s"_s, u";k"_s, u"v"_s); }, u"[s]\n"_s},
        ChangeCase{"set_rejects_key_with_blank", u"[s]\n"_s,
                   [](IniDocument& d) { return setV(d, u"s"_s, u"k "_s, u"v"_s); }, u"[s]\n"_s},
        ChangeCase{"set_rejects_empty_key", u"[s]\n"_s,
                   [](IniDocument& d) { return setV(d, u"s"_s, u""_s, u"v"_s); }, u"[s]\n"_s},
        ChangeCase{"set_rejects_section_with_bracket", u"[s]\n"_s,
                   [](IniDocument& d) { return setV(d, u"s]"_s, u"k"_s, u"v"_s); }, u"[s]\n"_s},
        ChangeCase{"set_rejects_section_with_line_break", u"[s]\n"_s,
                   [](IniDocument& d) { return setV(d, u"s\nt"_s, u"k"_s, u"v"_s); }, u"[s]\n"_s},
        ChangeCase{"remove_takes_every_entry_of_key_in_first_section",
                   u"[a]\nk=1\nx=0\nk=4\n[A]\nK=2\n[b]\nk=3\n"_s,
                   [](IniDocument& d) { return d.removeKey(u"a", u"k"); },
                   u"[a]\nx=0\n[A]\nK=2\n[b]\nk=3\n"_s},
        ChangeCase{"remove_ignores_letter_case", u"[History]\nind-0=a\nind-1=b\n"_s,
                   [](IniDocument& d) { return d.removeKey(u"history", u"IND-0"); },
                   u"[History]\nind-1=b\n"_s},
        ChangeCase{"remove_missing_key_changes_nothing", u"[a]\nx=0\n[b]\nk=3\n"_s,
                   [](IniDocument& d) { return d.removeKey(u"a", u"k"); },
                   u"[a]\nx=0\n[b]\nk=3\n"_s},
        ChangeCase{"replace_section_keeps_comments",
                   u"[h]\nind-0=a\n; note\nind-1=b\n\n[m]\nn=2\n"_s,
                   [](IniDocument& d) {
                       // The new entries are written together where the first old entry stood. The
                       // note that was between ind-0 and ind-1 therefore ends up below both, and
                       // the blank line before [m] stays in place.
                       return d.replaceSection(u"h", {{u"ind-0"_s, u"x"_s}, {u"ind-1"_s, u"y"_s}});
                   },
                   u"[h]\nind-0=x\nind-1=y\n; note\n\n[m]\nn=2\n"_s},
        ChangeCase{
            "replace_section_ignores_letter_case_and_keeps_order",
            u"[main]\nnrec=3\n[History]\nind-0=c\nind-1=b\nind-2=a\n"_s,
            [](IniDocument& d) {
                // The list decides the order in the file: ind-1 comes first although the file had
                // ind-0 first. ind-2 is not in the list and so disappears, and the header keeps
                // its spelling "[History]" although the section was named in lower case.
                return d.replaceSection(u"history", {{u"ind-1"_s, u"x"_s}, {u"ind-0"_s, u"c"_s}});
            },
            u"[main]\nnrec=3\n[History]\nind-1=x\nind-0=c\n"_s},
        ChangeCase{"replace_section_with_nothing", u"[h]\nind-0=a\n; note\nind-1=b\n\n[m]\n"_s,
                   [](IniDocument& d) { return d.replaceSection(u"h", {}); },
                   u"[h]\n; note\n\n[m]\n"_s},
        ChangeCase{"replace_section_leaves_later_occurrences", u"[h]\na=1\n[m]\n[H]\nb=2\n"_s,
                   [](IniDocument& d) {
                       // [H] names the same section when letter case is ignored, but only the
                       // first occurrence is rewritten. This matches reading, which also looks at
                       // the first occurrence alone.
                       return d.replaceSection(u"h", {{u"c"_s, u"3"_s}});
                   },
                   u"[h]\nc=3\n[m]\n[H]\nb=2\n"_s},
        ChangeCase{"replace_section_fills_empty_section", u"[h]\n\n[m]\n"_s,
                   [](IniDocument& d) {
                       // With no old entry to mark the place, the new one goes directly under the
                       // header, before the blank line that separates the sections.
                       return d.replaceSection(u"h", {{u"a"_s, u"1"_s}});
                   },
                   u"[h]\na=1\n\n[m]\n"_s},
        ChangeCase{"replace_section_adds_missing_section", u"[m]\nn=0"_s,
                   [](IniDocument& d) { return d.replaceSection(u"h", {}); }, u"[m]\nn=0\n[h]\n"_s},
        ChangeCase{"replace_section_same_entries_changes_nothing", u"[h]\na=1\nb=2\n"_s,
                   [](IniDocument& d) {
                       // The same keys and values in the same order count as no change, so the
                       // call must return false.
                       return d.replaceSection(u"h", {{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}});
                   },
                   u"[h]\na=1\nb=2\n"_s},
        ChangeCase{"replace_section_rejects_bad_key", u"[h]\na=1\n"_s,
                   [](IniDocument& d) {
                       // The list is taken whole or not at all. "#c" would be read back as a
                       // comment, so it is refused, and the valid b=2 ahead of it must not be
                       // written either; a=1 survives.
                       return d.replaceSection(u"h", {{u"b"_s, u"2"_s}, {u"#c"_s, u"3"_s}});
                   },
                   u"[h]\na=1\n"_s}),
    [](const testing::TestParamInfo<ChangeCase>& row) { return row.param.name; });

// ---- Values that must survive a round trip ---------------------------------

struct ValueCase
{
    // Names the test, which keeps the values themselves, with their line breaks and quotes, out of
    // the test names.
    const char* name;
    QString value;
};

class IniDocumentValue : public testing::TestWithParam<ValueCase>
{
};

// Each value goes between two entries and through bytes; it must come back
// exactly, on one line, and leave its neighbours alone.
TEST_P(IniDocumentValue, ReadsBackUnchanged)
{
    const QString& value = GetParam().value;
    // The entry k does not exist yet, so setting it must report a change even for the empty value.
    // It is added behind "before", which leaves the header [t] and "after" below it to show any
    // damage that spills over.
    IniDocument doc = IniDocument::fromText(u"[s]\nbefore=1\n[t]\nafter=2\n");
    ASSERT_TRUE(doc.setValue(u"s", u"k", value));
    const QByteArray bytes = doc.toBytes();
    // Five lines are expected: [s], before, k, [t] and after. A value such as "SELECT 1\nFROM t"
    // written raw would make it six, and its second half would be a line of its own.
    EXPECT_EQ(bytes.count('\n'), 5);
    // The document uses plain LF, so a CR in the bytes could only come from a value whose CR was
    // not escaped, such as "a\r\nb".
    EXPECT_EQ(bytes.count('\r'), 0);

    // Reading again from bytes, not from text, brings the detection of the encoding into the round
    // trip as well, which matters for the non-ASCII value.
    const IniDocument reread = IniDocument::fromBytes(bytes);
    EXPECT_EQ(reread.value(u"s", u"k"), value);
    EXPECT_EQ(reread.value(u"s", u"before"), u"1"_s);
    EXPECT_EQ(reread.value(u"t", u"after"), u"2"_s);
    // Checks the two conversions without a document around them, so that a failure here points to
    // the escaping and not to the placing of lines or the encoding.
    EXPECT_EQ(IniDocument::decodeValue(IniDocument::encodeValue(value)), value);
}

// These are values that plain "key=value" text would alter: outer blanks would be trimmed, a pair
// of quotes stripped and line breaks would split the line. "looks_escaped" is the other direction:
// it holds the marker, a backslash and the letter n as ordinary characters, and must not come back
// with a real line break. "escape_text" and "backslash_at_end" hold backslashes that must come
// back neither doubled nor dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniDocumentValue,
    testing::Values(ValueCase{"empty", u""_s}, ValueCase{"plain", u"host.example"_s},
                    ValueCase{"lf", u"SELECT 1\nFROM t"_s}, ValueCase{"crlf", u"a\r\nb"_s},
                    ValueCase{"cr_only", u"\r"_s}, ValueCase{"line_breaks_only", u"\n\n"_s},
                    ValueCase{"leading_blank", u" lead"_s}, ValueCase{"trailing_tab", u"tab\t"_s},
                    ValueCase{"blanks_only", u"   "_s}, ValueCase{"looks_escaped", u"@\"a\\nb\""_s},
                    ValueCase{"marker_alone", u"@\""_s}, ValueCase{"escape_text", u"\\r\\n"_s},
                    ValueCase{"backslash_at_end", u"C:\\Temp\\"_s},
                    ValueCase{"quoted", u"\"%val\""_s},
                    ValueCase{"single_quoted", u"'/opt/My Tool/run'"_s},
                    ValueCase{"quoted_twice", u"\"\"x\"\""_s},
                    ValueCase{"quoted_with_blanks", u"' x '"_s},
                    ValueCase{"quote_at_one_end", u"\"x"_s}, ValueCase{"equals", u"=a=b="_s},
                    ValueCase{"section_like", u"[s]"_s}, ValueCase{"comment_like", u";x"_s},
                    ValueCase{"non_ascii", u"Über € 😀"_s}, ValueCase{"form_feed_edges", u"\fx\f"_s},
                    ValueCase{"long", QString(10000, u'x') + u"\n"_s}),
    [](const testing::TestParamInfo<ValueCase>& row) { return row.param.name; });

// ---- Encodings and damaged files -------------------------------------------

struct FileCase
{
    // The file name within the test data directory; it also serves as the test name once its dots
    // are replaced.
    const char* file;
    QString section;
    QString key;
    // Compared with an optional, so an entry that is not found fails the row even if this string
    // were empty.
    QString expected;
    QString newline; // the line end that lines added to the file get
};

class IniDocumentFile : public testing::TestWithParam<FileCase>
{
};

// Reads one known entry out of each data file, which shows that the encoding was recognised and
// that damage elsewhere in the file does not hide the entry.
TEST_P(IniDocumentFile, ReadsValue)
{
    const FileCase& c = GetParam();
    const QByteArray bytes = fixture(QString::fromLatin1(c.file));
    // Stops here if the file could not be read; the comparison below would otherwise fail with a
    // puzzling "no value" from an empty document.
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(IniDocument::fromBytes(bytes).value(c.section, c.key), c.expected);
}

// A write decodes the whole file and encodes it again: every line it did not
// change must read as before, only the added lines are new.
TEST_P(IniDocumentFile, WriteChangesOnlyItsOwnLines)
{
    const FileCase& c = GetParam();
    const QByteArray bytes = fixture(QString::fromLatin1(c.file));
    IniDocument doc = IniDocument::fromBytes(bytes);
    // The decoded text is the baseline. It is taken before the change because setValue alters this
    // same document.
    const QString before = doc.toText();
    // The data files must not have a section named "Added": the expected text below relies on a
    // new section at the very end.
    ASSERT_TRUE(doc.setValue(u"Added", u"k", u"v"));
    const QByteArray written = doc.toBytes();

    QString expected = before;
    // A last line without a line end must be closed before the new header, or the header would be
    // glued to it. With text ending in "x=1" and CRLF, the result goes on
    // "\r\n[Added]\r\nk=v\r\n". A lone CR also counts as a line end, as in the row for
    // binary_junk.ini.
    if (!expected.isEmpty() && !expected.endsWith(u'\n') && !expected.endsWith(u'\r'))
        expected += c.newline;
    expected += u"[Added]"_s + c.newline + u"k=v"_s + c.newline;
    // Compares decoded text and not bytes, so the test allows the write to change the file's
    // encoding as long as no character is lost or altered. EncodingCase below pins down the bytes.
    EXPECT_EQ(IniDocument::fromBytes(written).toText(), expected);
    EXPECT_EQ(IniDocument::fromBytes(written).value(c.section, c.key), c.expected);
}

// The last column has to agree with the line end detected in the file itself, as the expected text
// is built from it. A data file whose line ends are converted, for example by a version control
// setting, makes its row fail.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, IniDocumentFile,
    testing::Values(FileCase{"crlf_latin1.ini", u"Row 0"_s, u"Caption"_s, u"Café € 5"_s, u"\r\n"_s},
                    FileCase{"bom.ini", u"History"_s, u"ind-0"_s, u"höst-€"_s, u"\n"_s},
                    FileCase{"utf16le_bom.ini", u"History"_s, u"ind-0"_s, u"über"_s, u"\r\n"_s},
                    FileCase{"missing_bracket.ini", u"History"_s, u"ind-1"_s, u"b"_s, u"\n"_s},
                    FileCase{"nul_bytes.ini", u"History"_s, u"ind-0"_s, u"a"_s, u"\n"_s},
                    FileCase{"binary_junk.ini", u"main"_s, u"nrec"_s, u"4"_s, u"\r"_s}),
    [](const testing::TestParamInfo<FileCase>& row) {
        // GoogleTest does not allow dots in test names, so "bom.ini" becomes "bom_ini".
        return QString::fromLatin1(row.param.file).replace(u'.', u'_').toStdString();
    });

struct EncodingCase
{
    // Becomes the test name. The type serves two tables, and names need to be unique only within
    // each.
    const char* name;
    QByteArray before; // the file as it stands (empty: a new file)
    QString value;     // written as k in section s
    // The exact bytes expected. A QByteArray made from a string literal ends at the first NUL, so
    // UTF-16 content has to come from an encoder. In the literals, a hex escape swallows any hex
    // digits that follow it, so take care with the character after one.
    QByteArray after;
};

class IniDocumentEncoding : public testing::TestWithParam<EncodingCase>
{
};

// Writes one value and compares the whole file byte for byte, so the encoding, the byte order mark
// and the line ends are checked together.
TEST_P(IniDocumentEncoding, WriteKeepsWhatTheFileCanHold)
{
    const EncodingCase& c = GetParam();
    IniDocument doc = IniDocument::fromBytes(c.before);
    // Set explicitly, so the expected bytes do not depend on the default. With the option off,
    // non-ASCII text in a file that is not UTF-16 is stored in 8-bit or UTF-8 form.
    doc.setUtf16ForNonAscii(false);
    ASSERT_TRUE(doc.setValue(u"s", u"k", c.value));
    EXPECT_EQ(doc.toBytes(), c.after);
    // Correct-looking bytes are not enough: the next read has to detect the same encoding from
    // them alone, or the value would come back garbled.
    EXPECT_EQ(IniDocument::fromBytes(doc.toBytes()).value(u"s", u"k"), c.value);
}

// Encodes text with a byte order mark in front: "[" becomes FF FE 5B 00 in little endian and FE FF
// 00 5B in big endian. The rows for files without a mark call QStringEncoder without the flag
// instead.
QByteArray utf16(QStringConverter::Encoding encoding, const QString& text)
{
    return QStringEncoder(encoding, QStringConverter::Flag::WriteBom)(text);
}

// The 8-bit rows use Windows-1252, where € is 80, Ž is 8E and ü is FC. A file with the byte E9
// stays that way while the new text fits in that set. Ω does not, so the whole file moves to
// UTF-8: the old E9 is rewritten as C3 A9 and Ω becomes CE A9. Converting just the new line would
// leave two encodings in one file. A UTF-16 file keeps its byte order, and gets a mark only if it
// had one.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniDocumentEncoding,
    testing::Values(
        EncodingCase{"new_file_utf8_crlf", "", u"Café"_s, "[s]\r\nk=Caf\xC3\xA9\r\n"},
        EncodingCase{"ascii_lf_stays", "[s]\nj=1\n", u"2"_s, "[s]\nj=1\nk=2\n"},
        EncodingCase{"ascii_takes_utf8", "[s]\r\nj=1\r\n", u"€"_s,
                     "[s]\r\nj=1\r\nk=\xE2\x82\xAC\r\n"},
        EncodingCase{"eight_bit_stays_eight_bit", "[s]\r\nj=Caf\xE9\r\n", u"€ Ž ü"_s,
                     "[s]\r\nj=Caf\xE9\r\nk=\x80 \x8E \xFC\r\n"},
        EncodingCase{"eight_bit_becomes_utf8_for_outside_character", "[s]\r\nj=Caf\xE9\r\n", u"Ω"_s,
                     "[s]\r\nj=Caf\xC3\xA9\r\nk=\xCE\xA9\r\n"},
        // Without the one byte that was not UTF-8, the 8-bit bytes would read
        // as UTF-8 ("Ã©" as "é").
        EncodingCase{"eight_bit_that_would_read_as_utf8_becomes_utf8",
                     "[s]\r\nk=\xFF\r\nj=\xC3\xA9\r\n", u"x"_s,
                     "[s]\r\nk=x\r\nj=\xC3\x83\xC2\xA9\r\n"},
        EncodingCase{"eight_bit_lf_stays_lf", "[s]\nj=\xE9\n", u"x"_s, "[s]\nj=\xE9\nk=x\n"},
        EncodingCase{"utf8_stays", "[s]\nj=Caf\xC3\xA9\n", u"Ω"_s,
                     "[s]\nj=Caf\xC3\xA9\nk=\xCE\xA9\n"},
        EncodingCase{"utf8_bom_stays", "\xEF\xBB\xBF[s]\n", u"ü"_s,
                     "\xEF\xBB\xBF[s]\nk=\xC3\xBC\n"},
        // A hand-edited 8-bit line does not cost the file its mark.
        EncodingCase{"utf8_bom_over_eight_bit_keeps_the_mark", "\xEF\xBB\xBF[s]\nj=\xE9\n", u"x"_s,
                     "\xEF\xBB\xBF[s]\nj=\xE9\nk=x\n"},
        // Only the first mark is one: a second is text, so "[s]" behind it is
        // no section header, and the text reads back as it was written.
        EncodingCase{"second_mark_is_text", "\xEF\xBB\xBF\xEF\xBB\xBF[s]\n", u"x"_s,
                     "\xEF\xBB\xBF\xEF\xBB\xBF[s]\n[s]\nk=x\n"},
        EncodingCase{"utf16le_without_mark_stays",
                     QStringEncoder(QStringConverter::Utf16LE)(u"[s]\r\n"_s), u"Ω"_s,
                     QStringEncoder(QStringConverter::Utf16LE)(u"[s]\r\nk=Ω\r\n"_s)},
        EncodingCase{"utf16le_stays", utf16(QStringConverter::Utf16LE, u"[s]\r\n"_s), u"Ω"_s,
                     utf16(QStringConverter::Utf16LE, u"[s]\r\nk=Ω\r\n"_s)},
        EncodingCase{"utf16be_stays", utf16(QStringConverter::Utf16BE, u"[s]\n"_s), u"Ω"_s,
                     utf16(QStringConverter::Utf16BE, u"[s]\nk=Ω\n"_s)},
        // Read as UTF-16BE, not as 8-bit text with NULs that a write would
        // then mix with UTF-8.
        EncodingCase{"utf16be_without_mark_stays",
                     QStringEncoder(QStringConverter::Utf16BE)(u"[s]\r\n"_s), u"Ω"_s,
                     QStringEncoder(QStringConverter::Utf16BE)(u"[s]\r\nk=Ω\r\n"_s)}),
    [](const testing::TestParamInfo<EncodingCase>& row) { return row.param.name; });

// As on Windows, whose profile functions read non-ASCII text as Unicode only
// from UTF-16: a file stays 8-bit while its text is ASCII.
class IniDocumentUtf16ForNonAscii : public testing::TestWithParam<EncodingCase>
{
};

// Shares EncodingCase with the test above but turns the option on, so the same kind of input can
// lead to different bytes: "ü" in a new file is now UTF-16LE with a mark, not UTF-8.
TEST_P(IniDocumentUtf16ForNonAscii, WriteWidensOnlyNonAsciiText)
{
    const EncodingCase& c = GetParam();
    IniDocument doc = IniDocument::fromBytes(c.before);
    // The single difference in the steps from WriteKeepsWhatTheFileCanHold.
    doc.setUtf16ForNonAscii(true);
    ASSERT_TRUE(doc.setValue(u"s", u"k", c.value));
    EXPECT_EQ(doc.toBytes(), c.after);
    EXPECT_EQ(IniDocument::fromBytes(doc.toBytes()).value(u"s", u"k"), c.value);
}

// What counts is the text of the whole file, not just the new value: writing a plain "x" widens
// the file that already holds "Café". Widening gives UTF-16LE with a mark and keeps the file's own
// line ends, LF in that row. A UTF-8 mark gives way to the UTF-16 one. Files that are UTF-16
// already keep their byte order, and one without a mark is not given one.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniDocumentUtf16ForNonAscii,
    testing::Values(EncodingCase{"ascii_stays_eight_bit", "[s]\r\nj=1\r\n", u"2"_s,
                                 "[s]\r\nj=1\r\nk=2\r\n"},
                    EncodingCase{"ascii_becomes_utf16", "[s]\r\nj=1\r\n", u"日本"_s,
                                 utf16(QStringConverter::Utf16LE, u"[s]\r\nj=1\r\nk=日本\r\n"_s)},
                    EncodingCase{"new_file_becomes_utf16", "", u"ü"_s,
                                 utf16(QStringConverter::Utf16LE, u"[s]\r\nk=ü\r\n"_s)},
                    EncodingCase{"eight_bit_becomes_utf16", "[s]\nj=Caf\xE9\n", u"x"_s,
                                 utf16(QStringConverter::Utf16LE, u"[s]\nj=Café\nk=x\n"_s)},
                    EncodingCase{"utf8_with_mark_becomes_utf16", "\xEF\xBB\xBF[s]\n", u"ü"_s,
                                 utf16(QStringConverter::Utf16LE, u"[s]\nk=ü\n"_s)},
                    EncodingCase{"utf16le_without_mark_stays",
                                 QStringEncoder(QStringConverter::Utf16LE)(u"[s]\r\n"_s), u"Ω"_s,
                                 QStringEncoder(QStringConverter::Utf16LE)(u"[s]\r\nk=Ω\r\n"_s)},
                    EncodingCase{"utf16be_stays", utf16(QStringConverter::Utf16BE, u"[s]\n"_s),
                                 u"Ω"_s, utf16(QStringConverter::Utf16BE, u"[s]\nk=Ω\n"_s)}),
    [](const testing::TestParamInfo<EncodingCase>& row) { return row.param.name; });

// Puts a very long value ahead of another section, to check that neither reading nor changing a
// later entry cuts the long line or loses its place behind it.
TEST(IniDocumentDamage, ReadsAroundTenMegabyteLine)
{
    // 10 * 1024 * 1024 is 10,485,760 characters; QString stores two bytes for each, so every copy
    // of this text takes about 20 MiB.
    const QString huge(10 * 1024 * 1024, u'x');
    IniDocument doc = IniDocument::fromText(u"[s]\nk="_s + huge + u"\n[t]\nz=1\n"_s);
    EXPECT_EQ(doc.value(u"s", u"k"), huge);
    EXPECT_EQ(doc.value(u"t", u"z"), u"1"_s);
    // An assertion that ends the test, since comparing the text below makes sense only after the
    // change has been made.
    ASSERT_TRUE(doc.setValue(u"t", u"z", u"2"));
    // The long value must come through the change whole, with z as the one difference.
    EXPECT_EQ(doc.toText(), u"[s]\nk="_s + huge + u"\n[t]\nz=2\n"_s);
}

} // namespace
