// SPDX-License-Identifier: MIT
#include "ini/IniFile.h"

#include "CommitValue.h"
#include "IniFileFixture.h"
#include "QtPrinters.h"
#include "ini/IniFileIo.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <optional>
#include <stop_token>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

TEST_F(IniFileTest, MissingFileGivesDefault)
{
    EXPECT_EQ(m_ini.value(u"s"_s, u"k"_s, u"dflt"_s), u"dflt"_s);
    EXPECT_EQ(m_ini.value(u"s"_s, u"k"_s, u""_s), u""_s);
    EXPECT_EQ(m_ini.number(u"s"_s, u"k"_s), 0u);
}

TEST_F(IniFileTest, EmptyValueBeatsDefault)
{
    writeBytes(m_path, "[s]\nk=\n");
    EXPECT_EQ(m_ini.value(u"s"_s, u"k"_s, u"dflt"_s), u""_s);
    EXPECT_EQ(m_ini.value(u"s"_s, u"other"_s, u"dflt"_s), u"dflt"_s);
}

TEST_F(IniFileTest, LongValueStoredWholeReadCut)
{
    const QString value = QString(100, u'a') + QString(100, u'b') + QString(100, u'c');
    ASSERT_TRUE(commitValue(m_ini, u"s"_s, u"k"_s, value));
    EXPECT_EQ(stored(), "[s]\r\nk=" + value.toLatin1() + "\r\n");
    EXPECT_EQ(m_ini.value(u"s"_s, u"k"_s, u""_s), value.left(255));
    EXPECT_EQ(m_ini.value(u"s"_s, u"missing"_s, value), value.left(255));
}

TEST_F(IniFileTest, CutKeepsSurrogatePairsWhole)
{
    const QString value = QString(254, u'a') + u"😀"_s;
    ASSERT_TRUE(commitValue(m_ini, u"s"_s, u"k"_s, value));
    EXPECT_EQ(m_ini.value(u"s"_s, u"k"_s, u""_s), QString(254, u'a'));
}

struct NumberCase
{
    const char* name;
    std::optional<QString> stored; // nothing: the key is absent
    uint32_t expected;
};

class IniFileNumber : public IniFileTest, public testing::WithParamInterface<NumberCase>
{
};

TEST_P(IniFileNumber, Reads)
{
    const NumberCase& c = GetParam();
    ASSERT_TRUE(commitValue(m_ini, u"s"_s, u"other"_s, u"5"_s));
    if (c.stored) {
        ASSERT_TRUE(commitValue(m_ini, u"s"_s, u"k"_s, *c.stored));
    }
    EXPECT_EQ(m_ini.number(u"s"_s, u"k"_s), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileNumber,
    testing::Values(
        NumberCase{"missing", std::nullopt, 0}, NumberCase{"empty", u""_s, 0},
        NumberCase{"letters", u"abc"_s, 0}, NumberCase{"trailing_letters", u"12abc"_s, 12},
        NumberCase{"hex", u"0x10"_s, 16}, NumberCase{"hex_upper", u"0XfF"_s, 255},
        NumberCase{"hex_prefix_alone", u"0xg"_s, 0}, NumberCase{"octal", u"010"_s, 8},
        NumberCase{"octal_stops_at_8", u"0789"_s, 7}, NumberCase{"leading_blank", u" 7"_s, 7},
        NumberCase{"leading_white_space", u"\t\n\v\f\r 7"_s, 7}, NumberCase{"plus", u"+7"_s, 7},
        NumberCase{"sign_alone", u"-"_s, 0}, NumberCase{"blank_after_sign", u"- 5"_s, 0},
        NumberCase{"minus_one", u"-1"_s, 4294967295u},
        NumberCase{"minus_hex", u"-0x10"_s, 4294967280u},
        NumberCase{"largest", u"4294967295"_s, 4294967295u},
        NumberCase{"above_largest", u"4294967296"_s, 4294967295u},
        NumberCase{"far_above_largest", u"123456789012345678901234567890"_s, 4294967295u},
        NumberCase{"below_smallest", u"-4294967296"_s, 4294967295u},
        NumberCase{"hex_above_largest", u"0x100000000"_s, 4294967295u},
        NumberCase{"digits_after_255_characters", QString(255, u' ') + u"7"_s, 0},
        NumberCase{"line_break_after_number", u"3\n4"_s, 3}),
    [](const testing::TestParamInfo<NumberCase>& row) { return row.param.name; });

TEST_F(IniFileTest, WriteReplacesInPlaceAndKeepsTheRest)
{
    writeBytes(m_path, "; settings\r\n[Main]\r\nnrows = 1\r\n\r\n[Row 0]\r\nCaption=Ping\r\n");
    ASSERT_TRUE(commitValue(m_ini, u"main"_s, u"NROWS"_s, u"2"_s));
    ASSERT_TRUE(commitValue(m_ini, u"Row 1"_s, u"Caption"_s, u"Trace"_s));
    EXPECT_EQ(stored(), QByteArray("; settings\r\n[Main]\r\nnrows = 2\r\n\r\n"
                                   "[Row 0]\r\nCaption=Ping\r\n[Row 1]\r\nCaption=Trace\r\n"));
}

TEST_F(IniFileTest, LineBreaksReadBackUnchanged)
{
    const QString query = u"SELECT *\r\nFROM hosts\nWHERE a='\\n'\r"_s;
    ASSERT_TRUE(commitValue(m_ini, u"s"_s, u"q"_s, query));
    ASSERT_TRUE(commitValue(m_ini, u"s"_s, u"after"_s, u"1"_s));
    IniBatch history;
    history.replaceSection(u"History"_s, {{u"ind-0"_s, query}});
    ASSERT_TRUE(m_ini.commit(history));
    EXPECT_EQ(m_ini.value(u"s"_s, u"q"_s, u""_s), query);
    EXPECT_EQ(m_ini.value(u"s"_s, u"after"_s, u""_s), u"1"_s);
    EXPECT_EQ(m_ini.value(u"History"_s, u"ind-0"_s, u""_s), query);
    EXPECT_EQ(stored().count('\n'), 5);
}

// A write that changes nothing leaves even an 8-bit CR LF file byte for byte
// as it was.
TEST_F(IniFileTest, DeleteOfMissingKeyLeavesFileByteIdentical)
{
    const QByteArray original = readBytes(QStringLiteral(NIMBREL_INI_TEST_DATA "/crlf_latin1.ini"));
    ASSERT_FALSE(original.isEmpty());
    writeBytes(m_path, original);
    IniBatch batch;
    batch.removeKey(u"Row 0"_s, u"Icon"_s);
    batch.removeKey(u"Row 9"_s, u"Caption"_s);
    EXPECT_TRUE(m_ini.commit(batch));
    EXPECT_EQ(stored(), original);
}

TEST_F(IniFileTest, DeleteOnMissingFileCreatesNothing)
{
    IniBatch batch;
    batch.removeKey(u"s"_s, u"k"_s);
    EXPECT_TRUE(m_ini.commit(batch));
    EXPECT_TRUE(m_ini.flush(std::chrono::seconds(10)));
    EXPECT_FALSE(QFile::exists(m_path));
}

// A new file holds the changes in their order with CR LF line ends; the lock
// file beside it stays for good, except on Windows, which deletes it with its
// last handle.
TEST_F(IniFileTest, WriteCreatesFileAndAPermanentLockFile)
{
    ASSERT_TRUE(commitValue(m_ini, u"main"_s, u"nrec"_s, u"1"_s));
    ASSERT_TRUE(commitValue(m_ini, u"History"_s, u"ind-0"_s, u"Café"_s));
    EXPECT_EQ(stored(), QByteArray("[main]\r\nnrec=1\r\n[History]\r\nind-0=Caf\xC3\xA9\r\n"));
#ifdef Q_OS_WIN
    const QStringList files{u"test.ini"_s};
#else
    const QStringList files{u"test.ini"_s, u"test.ini.lock"_s};
#endif
    EXPECT_EQ(QDir(m_home.path()).entryList(QDir::Files), files);
}

// Such writes are queued and then dropped: the file (or folder) stays as it
// was, and once the queue is empty reads show it so.
TEST_F(IniFileTest, WriteIntoMissingFolderChangesNothing)
{
    IniFile ini;
    ini.setFileName(m_home.path() + u"/missing/test.ini"_s);
    EXPECT_TRUE(commitValue(ini, u"s"_s, u"k"_s, u"v"_s));
    EXPECT_TRUE(ini.flush(std::chrono::seconds(10)));
    EXPECT_FALSE(QDir(m_home.path() + u"/missing"_s).exists());
    EXPECT_EQ(ini.value(u"s"_s, u"k"_s, u"dflt"_s), u"dflt"_s);
}

TEST_F(IniFileTest, ReadOnlyFileIsNotChanged)
{
    writeBytes(m_path, "[s]\nk=1\n");
    ASSERT_TRUE(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadGroup));
    IniBatch batch;
    batch.setValue(u"s"_s, u"k"_s, u"2"_s);
    batch.removeKey(u"s"_s, u"k"_s);
    batch.replaceSection(u"s"_s, {});
    EXPECT_TRUE(m_ini.commit(batch));
    EXPECT_EQ(stored(), QByteArray("[s]\nk=1\n"));
    EXPECT_EQ(m_ini.value(u"s"_s, u"k"_s, u""_s), u"1"_s);
}

// Several changes in one batch: one update, in order, read at once.
TEST_F(IniFileTest, CommitMakesEveryChangeOfTheBatch)
{
    writeBytes(m_path, "[main]\r\nnrec=3\r\n[History]\r\nind-0=c\r\nind-1=b\r\nind-2=a\r\n");
    IniBatch batch;
    batch.setValue(u"main"_s, u"nrec"_s, u"1"_s);
    batch.replaceSection(u"History"_s, {{u"ind-0"_s, u"x"_s}});
    batch.removeKey(u"main"_s, u"gone"_s);
    ASSERT_TRUE(m_ini.commit(batch));
    EXPECT_EQ(m_ini.value(u"History"_s, u"ind-1"_s, u"dflt"_s), u"dflt"_s);
    EXPECT_EQ(stored(), QByteArray("[main]\r\nnrec=1\r\n[History]\r\nind-0=x\r\n"));

    IniBatch refused = batch;
    refused.setValue(u"main"_s, u"a=b"_s, u"1"_s);
    EXPECT_FALSE(m_ini.commit(refused));
}

// Reading the file while it is saved, as this program's own reads do and
// other programs may, never makes the save fail: on Windows a file held open
// cannot be renamed over until it is let go.
TEST_F(IniFileTest, ReadersOfTheFileNeverFailASave)
{
    SaveFailureLog failures;
    ASSERT_TRUE(commitValue(m_ini, u"s"_s, u"k"_s, u"0"_s));
    ASSERT_TRUE(m_ini.flush(std::chrono::seconds(10)));
    std::jthread reader([this](std::stop_token stop) {
        while (!stop.stop_requested()) {
            readBytes(m_path);
            // Lets go between reads, as any reader does at some point.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    constexpr int kSaves = 30;
    for (int save = 1; save <= kSaves; ++save)
        ASSERT_TRUE(commitValue(m_ini, u"s"_s, u"k"_s, QString::number(save)));
    EXPECT_TRUE(m_ini.flush(std::chrono::seconds(30)));
    reader.request_stop();
    reader.join();
    EXPECT_EQ(failures.reasons(), QStringList());
    EXPECT_EQ(stored(), "[s]\r\nk=" + QByteArray::number(kSaves) + "\r\n");
}

// The new file replaces the old one, so it must take over its mode.
TEST_F(IniFileTest, WriteKeepsFilePermissions)
{
    writeBytes(m_path, "[s]\nk=1\n");
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    const auto modeBits = mode | QFile::ExeOwner | QFile::ExeGroup | QFile::ReadOther |
                          QFile::WriteOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(m_path, mode));
    ASSERT_TRUE(commitValue(m_ini, u"s"_s, u"k"_s, u"2"_s));
    EXPECT_EQ(QFile::permissions(m_path) & modeBits, mode);
}

// One unwritable name refuses the whole batch: nothing of it is queued.
TEST_F(IniFileTest, UnwritableNamesAreRefused)
{
    writeBytes(m_path, "[s]\nk=1\n");
    EXPECT_FALSE(commitValue(m_ini, u"s"_s, u"a=b"_s, u"v"_s));
    EXPECT_FALSE(commitValue(m_ini, u"s"_s, u"a\nb"_s, u"v"_s));
    EXPECT_FALSE(commitValue(m_ini, u"s]"_s, u"k"_s, u"v"_s));
    IniBatch batch;
    batch.setValue(u"s"_s, u"k"_s, u"2"_s);
    batch.replaceSection(u"t"_s, {{u";k"_s, u"v"_s}});
    EXPECT_FALSE(m_ini.commit(batch));
    EXPECT_EQ(stored(), QByteArray("[s]\nk=1\n"));
}

TEST_F(IniFileTest, DamagedFileTakesWritesAndKeepsItsLines)
{
    static const char damaged[] = "\x01\xFF[junk\n=\x00=\n[main]\nnrec=2\n[History]\nind-0=a\n";
    writeBytes(m_path, QByteArray(damaged, sizeof damaged - 1));
    EXPECT_EQ(m_ini.number(u"main"_s, u"nrec"_s), 2u);
    IniBatch batch;
    batch.setValue(u"main"_s, u"nrec"_s, u"1"_s);
    batch.removeKey(u"History"_s, u"ind-0"_s);
    ASSERT_TRUE(m_ini.commit(batch));
    static const char expected[] = "\x01\xFF[junk\n=\x00=\n[main]\nnrec=1\n[History]\n";
#ifdef Q_OS_WIN
    // Its text is not all ASCII, so Windows gets it as UTF-16LE (shown here
    // as UTF-8), with the same lines.
    EXPECT_EQ(stored(), QString::fromLatin1(expected, sizeof expected - 1).toUtf8());
#else
    EXPECT_EQ(stored(), QByteArray(expected, sizeof expected - 1));
#endif
}

struct OversizedCase
{
    const char* name;
    QByteArray head;  // the start of the file, in its encoding
    QByteArray line;  // repeated past the cap, in the same encoding
    const char* nrec; // what the head's nrec reads as
};

class IniFileOversized : public IniFileTest, public testing::WithParamInterface<OversizedCase>
{
};

// A file over 4 MiB is damaged: it reads as its first 4 MiB cut after the
// last whole line, and is never saved over, which would lose the rest; the
// failed save is told.
TEST_P(IniFileOversized, ReadsTheFirstWholeLinesAndIsNeverCut)
{
    const OversizedCase& c = GetParam();
    QByteArray bytes = c.head;
    while (bytes.size() <= kMaxIniFileBytes)
        bytes += c.line;
    bytes += c.head; // a later copy of the section is never reached
    writeBytes(m_path, bytes);
    SaveFailureLog failures;

    EXPECT_EQ(m_ini.value(u"main"_s, u"nrec"_s, u"none"_s), QString::fromLatin1(c.nrec));
    ASSERT_TRUE(commitValue(m_ini, u"main"_s, u"after"_s, u"1"_s));
    ASSERT_TRUE(m_ini.flush(std::chrono::seconds(10)));
    EXPECT_EQ(readBytes(m_path), bytes);
    EXPECT_EQ(failures.reasons(), QStringList{u"the file is larger than 4 MiB"_s});
}

QByteArray utf16Le(const char* text)
{
    return QStringEncoder(QStringConverter::Utf16LE)(QString::fromLatin1(text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileOversized,
    testing::Values(
        OversizedCase{"eight_bit_lines", "[main]\r\nnrec=2\r\n[pad]\r\n", "pad=\xE9\xE9\xE9\r\n",
                      "2"},
        OversizedCase{"utf16le_lines", "\xFF\xFE" + utf16Le("[main]\r\nnrec=3\r\n[pad]\r\n"),
                      utf16Le("pad=xyz\r\n"), "3"},
        // One endless line: nothing before the cut is whole.
        OversizedCase{"one_line", "[main] nrec=4 ", QByteArray(1024 * 1024, 'z'), "none"}),
    [](const testing::TestParamInfo<OversizedCase>& row) { return row.param.name; });

} // namespace
