// SPDX-License-Identifier: MIT
#include "tools_menu/MenuConfig.h"

#include "CommitValue.h"
#include "SyncProbe.h"
#include "TableTest.h"
#include "TempHome.h"
#include "ini/IniFile.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

inline void PrintTo(const ToolMenuEntry& entry, std::ostream* out)
{
    *out << '{';
    PrintTo(entry.caption, out);
    *out << ", ";
    PrintTo(entry.application, out);
    *out << ", ";
    PrintTo(entry.parameters, out);
    *out << '}';
}

namespace {

const QString kMissing = QStringLiteral("<absent>");

ToolMenuEntry fixtureRow(int i)
{
    return {QStringLiteral("Tool %1").arg(i), QStringLiteral("/usr/bin/tool%1").arg(i),
            QStringLiteral("-n %1 %val").arg(i)};
}

// A MenuConf.ini in a temporary home, copied from a fixture or absent.
class MenuConfFile
{
public:
    explicit MenuConfFile(const QString& fixture = QString())
    {
        m_path = m_home.appDataPath() + QStringLiteral("/MenuConf.ini");
        if (!fixture.isEmpty()) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(TOOLS_MENU_TEST_DATA "/") + fixture, m_path))
                << fixture.toStdString();
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        m_ini.setFileName(m_path);
    }

    IniFile& ini() { return m_ini; }
    // The file on disk once the queued writes are stored.
    QString text() const
    {
        EXPECT_TRUE(m_ini.flush(std::chrono::seconds(10)));
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    TempHome m_home;
    QString m_path;
    IniFile m_ini;
};

// Fills the popup's table with entries that no reader would produce, so a
// test can see which ones a read left alone.
std::array<ToolMenuEntry, kMaxToolMenuEntries> untouchedEntries()
{
    std::array<ToolMenuEntry, kMaxToolMenuEntries> entries;
    for (auto& entry : entries)
        entry = {QStringLiteral("untouched"), QStringLiteral("untouched"), QString()};
    return entries;
}

struct CountCase
{
    const char* name;
    QString storedCount;
    std::size_t count;

    friend void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }
};

class MenuConfCountTest : public ::testing::TestWithParam<CountCase>
{
};

// Both readers on a file holding Row 0 to Row 8, with the count stored as
// given: each sees it unsigned and clamped to seven, so the Customize dialog
// lists every entry the popup shows.
TEST_P(MenuConfCountTest, ReadersClampTheStoredCountAlike)
{
    const CountCase& c = GetParam();
    MenuConfFile file(QStringLiteral("nine_rows.ini"));
    ASSERT_TRUE(
        commitValue(file.ini(), QStringLiteral("Main"), QStringLiteral("nrows"), c.storedCount));

    auto entries = untouchedEntries();
    ASSERT_EQ(readMenuConfForPopup(file.ini(), entries), c.count);
    for (std::size_t j = 0; j < kMaxToolMenuEntries; ++j) {
        const ToolMenuEntry expected =
            j < c.count ? fixtureRow(static_cast<int>(j)) : untouchedEntries()[j];
        EXPECT_EQ(entries[j], expected) << "entry " << j;
    }

    const QList<ToolMenuEntry> customize = readMenuConfForCustomize(file.ini());
    ASSERT_EQ(static_cast<std::size_t>(customize.size()), c.count);
    for (qsizetype i = 0; i < customize.size(); ++i)
        EXPECT_EQ(customize[i], fixtureRow(static_cast<int>(i))) << "row " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuConfCountTest,
    ::testing::Values(CountCase{"Nine", "9", 7}, CountCase{"Seven", "7", 7},
                      CountCase{"Three", "3", 3}, CountCase{"Zero", "0", 0},
                      CountCase{"Hex", "0x3", 3}, CountCase{"Octal", "010", 7},
                      CountCase{"NegativeOctal", "-010", 7}, CountCase{"MinusOne", "-1", 7},
                      // Past 4294967295: the largest number, seven entries.
                      CountCase{"Huge", "99999999999", 7}, CountCase{"TrailingText", "3rows", 3},
                      CountCase{"NoDigits", "three", 0}, CountCase{"Empty", "", 0}),
    CaseName());

TEST(MenuConfigTest, MissingFileGivesNoEntries)
{
    MenuConfFile file;
    auto entries = untouchedEntries();
    EXPECT_EQ(readMenuConfForPopup(file.ini(), entries), 0u);
    EXPECT_EQ(entries, untouchedEntries());

    EXPECT_TRUE(readMenuConfForCustomize(file.ini()).isEmpty());
}

// An absent Caption is "Empty" in the popup but an empty cell in the
// Customize dialog; a Caption present with no text is empty in both.
TEST(MenuConfigTest, AbsentKeysTakeEachReadersDefaults)
{
    MenuConfFile file(QStringLiteral("row_without_caption.ini"));
    auto entries = untouchedEntries();
    ASSERT_EQ(readMenuConfForPopup(file.ini(), entries), 2u);
    EXPECT_EQ(entries[0], (ToolMenuEntry{"Empty", "/usr/bin/ping", "-c 1 %val"}));
    EXPECT_EQ(entries[1], (ToolMenuEntry{"", "", "%val"}));

    EXPECT_EQ(readMenuConfForCustomize(file.ini()),
              (QList<ToolMenuEntry>{{"", "/usr/bin/ping", "-c 1 %val"}, {"", "", "%val"}}));
}

// -1 is 4294967295 to both readers, which read seven rows: absent ones are
// "Empty" in the popup and empty rows in the Customize dialog.
TEST(MenuConfigTest, MinusOneCountWithMissingRows)
{
    MenuConfFile file(QStringLiteral("nrows_minus_1.ini"));
    auto entries = untouchedEntries();
    ASSERT_EQ(readMenuConfForPopup(file.ini(), entries), 7u);
    const ToolMenuEntry empty{"Empty", "", ""};
    const std::array<ToolMenuEntry, kMaxToolMenuEntries> expected = {
        ToolMenuEntry{"First", "/usr/bin/first", "%val"},
        empty,
        ToolMenuEntry{"Third", "/usr/bin/third", "-x %val"},
        empty,
        empty,
        empty,
        empty};
    EXPECT_EQ(entries, expected);

    const ToolMenuEntry blank;
    EXPECT_EQ(readMenuConfForCustomize(file.ini()),
              (QList<ToolMenuEntry>{{"First", "/usr/bin/first", "%val"},
                                    blank,
                                    {"Third", "/usr/bin/third", "-x %val"},
                                    blank,
                                    blank,
                                    blank,
                                    blank}));
}

// The Customize dialog's round trip on a nine-row file: seven rows come in,
// are changed and go out; "nrows" becomes 7, empty texts are stored as
// empty values, and Row 7, Row 8 and keys the writer does not know survive.
TEST(MenuConfigTest, WriterStoresRowsAndLeavesTheRest)
{
    MenuConfFile file(QStringLiteral("nine_rows.ini"));
    const QList<ToolMenuEntry> shown = readMenuConfForCustomize(file.ini());
    ASSERT_EQ(shown.size(), 7);
    QList<ToolMenuEntry> rows = shown;
    rows[2] = {"", "", ""};
    rows.swapItemsAt(0, 6);

    writeMenuConf(file.ini(), shown, rows);

    EXPECT_EQ(file.ini().value("Main", "nrows", kMissing), "7");
    EXPECT_EQ(readMenuConfForCustomize(file.ini()), rows);
    for (const char* key : {"Caption", "Application", "Parameters"})
        EXPECT_EQ(file.ini().value("Row 2", key, kMissing), "") << key;
    for (int i : {7, 8}) {
        const QString section = QStringLiteral("Row %1").arg(i);
        const ToolMenuEntry stored{file.ini().value(section, "Caption", kMissing),
                                   file.ini().value(section, "Application", kMissing),
                                   file.ini().value(section, "Parameters", kMissing)};
        EXPECT_EQ(stored, fixtureRow(i)) << "Row " << i;
    }
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(file.ini().value(QStringLiteral("Row %1").arg(i), "Icon", kMissing),
                  QStringLiteral("keep %1").arg(i));
    }
}

// A crash while saving never leaves nrows counting rows that were not
// written: the whole list is one update, synced once.
TEST(MenuConfigTest, WriterSavesTheListInOneUpdate)
{
    MenuConfFile file(QStringLiteral("nine_rows.ini"));
    ASSERT_TRUE(file.ini().flush(std::chrono::seconds(10)));
    resetSyncCalls();

    const QList<ToolMenuEntry> shown = readMenuConfForCustomize(file.ini());
    QList<ToolMenuEntry> rows = shown;
    std::reverse(rows.begin(), rows.end());
    writeMenuConf(file.ini(), shown, rows);
    ASSERT_TRUE(file.ini().flush(std::chrono::seconds(10)));
    ASSERT_EQ(readMenuConfForCustomize(file.ini()), rows);

    const std::string folder = QFileInfo(file.ini().fileName()).path().toStdString();
    int syncs = 0;
    for (const SyncCall& call : syncCalls())
        syncs += call.path.starts_with(folder) ? 1 : 0;
    EXPECT_EQ(syncs, 1);
}

// Deleting every row lowers the count to 0 and leaves the sections, which
// no reader looks at any more.
TEST(MenuConfigTest, WriterWithEmptyListKeepsSections)
{
    MenuConfFile file(QStringLiteral("nine_rows.ini"));
    writeMenuConf(file.ini(), readMenuConfForCustomize(file.ini()), {});

    EXPECT_EQ(file.ini().value("Main", "nrows", kMissing), "0");
    EXPECT_EQ(file.ini().value("Row 0", "Caption", kMissing), "Tool 0");
    auto entries = untouchedEntries();
    EXPECT_EQ(readMenuConfForPopup(file.ini(), entries), 0u);
    EXPECT_TRUE(readMenuConfForCustomize(file.ini()).isEmpty());
}

// The order of the writes shows in a new file, where each new section and
// key is added at the end: "nrows" first, then each row's keys in order.
TEST(MenuConfigTest, WriterOnNewFileWritesCountFirst)
{
    MenuConfFile file;
    writeMenuConf(file.ini(), {}, {{"Ping", "/bin/ping", "-c 1 %val"}, {"", "", ""}});

    const QString text = file.text();
    const QStringList inOrder = {"[Main]",
                                 "nrows=2",
                                 "[Row 0]",
                                 "Caption=Ping",
                                 "Application=/bin/ping",
                                 "Parameters=-c 1 %val",
                                 "[Row 1]",
                                 "Caption=",
                                 "Application=",
                                 "Parameters="};
    qsizetype from = 0;
    for (const QString& line : inOrder) {
        const qsizetype at = text.indexOf(line, from);
        ASSERT_GE(at, 0) << line.toStdString() << " missing or out of order in:\n"
                         << text.toStdString();
        from = at + line.size();
    }
}

struct ConcurrentSaveCase
{
    const char* name;
    QList<ToolMenuEntry> savedMeanwhile; // by another window, after this one read
    QList<ToolMenuEntry> rows;           // this window's list at OK
    QList<ToolMenuEntry> stored;         // what the file then holds
    bool refused = false;

    friend void PrintTo(const ConcurrentSaveCase& c, std::ostream* out) { *out << c.name; }
};

class MenuConfConcurrentSave : public ::testing::TestWithParam<ConcurrentSaveCase>
{
};

const ToolMenuEntry kA{"A", "a", "%val"}, kB{"B", "b", "%val"}, kC{"C", "c", "%val"},
    kD{"D", "d", "%val"}, kE{"E", "e", "%val"};

// This window showed A, B, C; another window saved its own list in the
// meantime. Each window's changes stand, and nothing is written away that
// this window did not take away itself.
TEST_P(MenuConfConcurrentSave, KeepsTheOtherWindowsSave)
{
    const ConcurrentSaveCase& c = GetParam();
    MenuConfFile file;
    const QList<ToolMenuEntry> shown = {kA, kB, kC};
    ASSERT_EQ(writeMenuConf(file.ini(), {}, shown), QString());
    ASSERT_EQ(writeMenuConf(file.ini(), shown, c.savedMeanwhile), QString());

    const QString failure = writeMenuConf(file.ini(), shown, c.rows);
    EXPECT_EQ(failure.isEmpty(), !c.refused) << failure.toStdString();
    EXPECT_EQ(readMenuConfForCustomize(file.ini()), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuConfConcurrentSave,
    ::testing::Values(
        ConcurrentSaveCase{"OtherDeletedThisAdded", {kA, kC}, {kA, kB, kC, kD}, {kA, kC, kD}},
        ConcurrentSaveCase{"OtherAddedThisDeleted", {kA, kB, kC, kE}, {kA, kC}, {kA, kC, kE}},
        ConcurrentSaveCase{"ThisChangedNothing", {kC, kA}, {kA, kB, kC}, {kC, kA}},
        // An edit is the old row taken away and the new one added.
        ConcurrentSaveCase{"BothEdited",
                           {{"A2", "a", "%val"}, kB, kC},
                           {kA, kB, {"C2", "c", "%val"}},
                           {{"A2", "a", "%val"}, kB, {"C2", "c", "%val"}}},
        ConcurrentSaveCase{"MoreThanSevenRefused",
                           {kA, kB, kC, kD, kD, kD, kD},
                           {kA, kB, kC, kE},
                           {kA, kB, kC, kD, kD, kD, kD},
                           true}),
    CaseName());

// Values are stored whole and read back cut to 255 characters.
TEST(MenuConfigTest, LongValueStoredWholeReadCut)
{
    MenuConfFile file;
    QString longText;
    for (int i = 0; longText.size() < 300; ++i)
        longText += QString::number(i % 10);
    writeMenuConf(file.ini(), {}, {{longText, longText, longText}});

    EXPECT_EQ(file.text().count(longText), 3);
    const QString cut = longText.left(255);
    auto entries = untouchedEntries();
    ASSERT_EQ(readMenuConfForPopup(file.ini(), entries), 1u);
    EXPECT_EQ(entries[0], (ToolMenuEntry{cut, cut, cut}));
    EXPECT_EQ(readMenuConfForCustomize(file.ini()), (QList<ToolMenuEntry>{{cut, cut, cut}}));
}

} // namespace
