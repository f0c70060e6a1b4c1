// SPDX-License-Identifier: MIT
// History.ini without a window: what is read, what a lookup's query does to
// the stored history, Clear History, and two writers at once.

#include "history/HistoryFile.h"

#include "TempHome.h"
#include "history/QueryHistory.h"
#include "ini/IniFile.h"
#include "ini/IniSaveFailures.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>
#include <signal.h>

#include <csignal>
#include <optional>
#include <random>

namespace {

const QString kDataDir = QStringLiteral(HISTORY_TEST_DATA);

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the file holds nothing but the two sections, nrec and ind-0 to
// ind-<nrec-1>: a line break in a stored query must not have made a line of
// its own, and nrec must count the entries. Writes this process queued are
// stored first.
testing::AssertionResult hasHistoryStructure(const QString& path)
{
    IniFile ini;
    ini.setFileName(path);
    if (!ini.flush(std::chrono::seconds(10)))
        return testing::AssertionFailure() << "queued writes not stored";
    static const QRegularExpression line(
        QStringLiteral("^(\\[main\\]|\\[History\\]|nrec=\\d+|ind-(\\d+)=.*)$"));
    const QString text = QString::fromUtf8(readAll(path));
    int entries = 0;
    for (const QString& row :
         text.split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts)) {
        const auto match = line.match(row);
        if (!match.hasMatch())
            return testing::AssertionFailure() << "stray line: " << row.toStdString();
        if (match.capturedLength(2) > 0)
            ++entries;
    }
    const uint32_t count = ini.number(QStringLiteral("main"), QStringLiteral("nrec"));
    if (static_cast<uint32_t>(entries) != count)
        return testing::AssertionFailure() << entries << " entries, nrec=" << count;
    return testing::AssertionSuccess();
}

class HistoryFileTest : public ::testing::Test
{
protected:
    HistoryFileTest() { ini.setFileName(path); }

    void copyFixture(const QString& name)
    {
        ASSERT_TRUE(QFile::copy(kDataDir + u'/' + name, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    QString stored(const QString& key) const
    {
        return ini.value(QStringLiteral("History"), key, QStringLiteral("<absent>"));
    }

    TempHome home;
    const QString path = home.path() + QStringLiteral("/History.ini");
    IniFile ini;
};

struct ReadCase
{
    const char* name;
    const char* fixture; // nullptr: no file
    QStringList expected;
};

class HistoryReadTest : public HistoryFileTest, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(HistoryReadTest, ReadsWhatTheWindowLoadsAndTheListShows)
{
    if (GetParam().fixture)
        copyFixture(QString::fromLatin1(GetParam().fixture));
    EXPECT_EQ(readHistoryFile(ini), GetParam().expected);
    const QStringList listItems =
        GetParam().expected.isEmpty() ? QStringList{QString()} : GetParam().expected;
    EXPECT_EQ(historyListItems(ini), listItems);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HistoryReadTest,
    ::testing::Values(ReadCase{"no_file", nullptr, {}},
                      ReadCase{"nrec_25",
                               "nrec_25.ini",
                               {"query0", "query1", "query2", "query3", "query4", "query5",
                                "query6", "query7", "query8", "query9"}},
                      ReadCase{"nrec_not_a_number", "nrec_not_a_number.ini", {}},
                      ReadCase{"missing_entry", "missing_entry.ini", {"alpha", "", "gamma"}}),
    [](const auto& row) { return std::string(row.param.name); });

struct RecordCase
{
    const char* name;
    const char* fixture; // nullptr: no file
    QStringList queries; // lookups started, in order
    QStringList expected;
};

class HistoryRecordTest : public HistoryFileTest, public ::testing::WithParamInterface<RecordCase>
{
};

// Each query goes through what a lookup does to the file.
TEST_P(HistoryRecordTest, StoresTheTenMostRecentDistinctQueries)
{
    if (GetParam().fixture)
        copyFixture(QString::fromLatin1(GetParam().fixture));
    for (const QString& query : GetParam().queries)
        recordQueryInHistoryFile(ini, query);
    EXPECT_EQ(readHistoryFile(ini), GetParam().expected);
    EXPECT_TRUE(hasHistoryStructure(path));
}

QStringList elevenQueries()
{
    QStringList queries;
    for (int i = 1; i <= 11; ++i)
        queries << QStringLiteral("host%1").arg(i);
    return queries;
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, HistoryRecordTest,
    ::testing::Values(RecordCase{"repeat_moves_to_top", nullptr, {"a", "b", "a"}, {"a", "b"}},
                      RecordCase{"case_counts", nullptr, {"Host", "host"}, {"host", "Host"}},
                      RecordCase{"blanks_count", nullptr, {"a", " a", "a "}, {"a ", " a", "a"}},
                      RecordCase{"eleventh_pushes_oldest_out",
                                 nullptr,
                                 elevenQueries(),
                                 {"host11", "host10", "host9", "host8", "host7", "host6", "host5",
                                  "host4", "host3", "host2"}},
                      // Nothing is added, but the file is rewritten, so the stale key
                      // goes.
                      RecordCase{"empty_query_rewrites_file", "stale_entry.ini", {""}, {"x", "y"}},
                      // nrec=4294967295 over two entries: no blank entries appear.
                      RecordCase{"count_beyond_entries_keeps_only_entries",
                                 "nrec_beyond_entries.ini",
                                 {"new"},
                                 {"new", "alpha", "beta"}},
                      RecordCase{"long_file_history_cut_to_ten",
                                 "nrec_25.ini",
                                 {"new"},
                                 {"new", "query0", "query1", "query2", "query3", "query4", "query5",
                                  "query6", "query7", "query8"}},
                      // Pasted queries keep their line breaks.
                      RecordCase{"line_breaks_kept",
                                 nullptr,
                                 {"one\r\ntwo", "three\n", "[main]\nnrec=7"},
                                 {"[main]\nnrec=7", "three\n", "one\r\ntwo"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(HistoryFileTest, EmptyQueryOnAFreshStartWritesAnEmptyHistory)
{
    recordQueryInHistoryFile(ini, QString());
    EXPECT_EQ(ini.value(QStringLiteral("main"), QStringLiteral("nrec"), QString()),
              QStringLiteral("0"));
    EXPECT_EQ(historyListItems(ini), QStringList{QString()});
}

// A file 40 bytes short of the 4 MiB that are read whole: the first query
// fits, the second would take the file past the limit (after which it would
// read as damaged and never be saved again), so it is not stored, and told.
TEST_F(HistoryFileTest, RecordingNeverGrowsTheFilePastTheLimit)
{
    constexpr qsizetype kLimit = 4 * 1024 * 1024;
    QByteArray text = "[main]\r\nnrec=0\r\n[History]\r\n";
    const QByteArray padding = "; padding\r\n";
    text += padding.repeated((kLimit - 40 - text.size()) / padding.size() - 1);
    text += "; " + QByteArray(kLimit - 40 - text.size() - 4, 'x') + "\r\n";
    ASSERT_EQ(text.size(), kLimit - 40);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(text), text.size());
    }
    QStringList told;
    const QMetaObject::Connection watch = QObject::connect(
        IniSaveFailures::instance(), &IniSaveFailures::saveFailed, IniSaveFailures::instance(),
        [&told](const QString&, const QString& reason) { told.append(reason); },
        Qt::DirectConnection);

    recordQueryInHistoryFile(ini, QStringLiteral("one.lookup.example"));
    recordQueryInHistoryFile(ini, QStringLiteral("two.lookup.example"));
    ASSERT_TRUE(ini.flush(std::chrono::seconds(10)));
    QObject::disconnect(watch);

    EXPECT_LE(QFileInfo(path).size(), kLimit);
    EXPECT_EQ(told, QStringList(QStringLiteral("the file would grow past 4 MiB")));
    EXPECT_EQ(readHistoryFile(ini), QStringList(QStringLiteral("one.lookup.example")));
}

TEST_F(HistoryFileTest, ClearLeavesKeysFromTenOnInPlace)
{
    copyFixture(QStringLiteral("user_keys_beyond_ten.ini"));
    clearHistoryFile(ini);
    EXPECT_EQ(ini.value(QStringLiteral("main"), QStringLiteral("nrec"), QString()),
              QStringLiteral("0"));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(stored(QStringLiteral("ind-%1").arg(i)), QStringLiteral("<absent>")) << i;
    EXPECT_EQ(stored(QStringLiteral("ind-10")), QStringLiteral("query10"));
    EXPECT_EQ(stored(QStringLiteral("ind-11")), QStringLiteral("query11"));
    EXPECT_EQ(historyListItems(ini), QStringList{QString()});
}

// Two windows of the same user, in two processes, record queries at the same
// time. Every read in between finds a whole history (nrec and the entries
// change together, so no entry is ever missing); at the end the History
// section holds the last ten queries of both, each window's in its order.
TEST_F(HistoryFileTest, TwoWindowsWritingAtOnceNeverBreakTheFile)
{
    constexpr int kRounds = 60;
    QProcess a;
    QProcess b;
    a.start(QStringLiteral(HISTORY_WRITER), {path, QStringLiteral("a"), QString::number(kRounds)});
    b.start(QStringLiteral(HISTORY_WRITER), {path, QStringLiteral("b"), QString::number(kRounds)});
    ASSERT_TRUE(a.waitForStarted());
    ASSERT_TRUE(b.waitForStarted());
    static const QRegularExpression query(QStringLiteral("^[ab]\\d+$"));
    int reads = 0;
    std::optional<QString> broken;
    while ((a.state() != QProcess::NotRunning || b.state() != QProcess::NotRunning) && !broken) {
        for (const QString& entry : readHistoryFile(ini)) {
            if (!query.match(entry).hasMatch())
                broken = entry;
        }
        ++reads;
        a.waitForFinished(1);
        b.waitForFinished(1);
    }
    for (QProcess* writer : {&a, &b}) {
        writer->waitForFinished();
        ASSERT_EQ(writer->state(), QProcess::NotRunning);
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer->exitCode(), 0);
    }
    EXPECT_FALSE(broken) << broken.value_or(QString()).toStdString();
    EXPECT_GT(reads, 0);

    EXPECT_TRUE(hasHistoryStructure(path));
    const QStringList last = readHistoryFile(ini);
    ASSERT_EQ(last.size(), 10);
    // The window that finished last wrote its last query last.
    EXPECT_TRUE(last.front() == QStringLiteral("a%1").arg(kRounds - 1) ||
                last.front() == QStringLiteral("b%1").arg(kRounds - 1))
        << last.front().toStdString();
    for (const QChar window : {u'a', u'b'}) {
        int previous = kRounds;
        for (const QString& entry : last) {
            if (entry.front() != window)
                continue;
            const int round = entry.sliced(1).toInt();
            EXPECT_LT(round, previous) << entry.toStdString();
            previous = round;
        }
    }
}

// Two windows opened on the same file each change the file's list, not a
// copy read at start: neither undoes the other's query or Clear.
TEST_F(HistoryFileTest, TwoWindowsKeepEachOthersQueriesAndClear)
{
    copyFixture(QStringLiteral("stale_entry.ini"));
    QueryHistory first(path);
    QueryHistory second(path);
    first.record(QStringLiteral("vm"));
    second.record(QStringLiteral("runsc"));
    EXPECT_EQ(first.listItems(), (QStringList{"runsc", "vm", "x", "y"}));
    first.clear();
    second.record(QStringLiteral("after"));
    EXPECT_EQ(first.listItems(), QStringList{QStringLiteral("after")});
    EXPECT_TRUE(hasHistoryStructure(path));
}

// A window killed at any point while it records ten queries leaves nrec and
// the entries in agreement: each recorded query is one update of the file.
TEST_F(HistoryFileTest, KilledWriterLeavesCountAndEntriesInAgreement)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<unsigned long> delayUs(0, 150000);
    for (int run = 0; run < 20; ++run) {
        QProcess writer;
        writer.start(QStringLiteral(HISTORY_WRITER),
                     {path, QStringLiteral("q"), QStringLiteral("10")});
        ASSERT_TRUE(writer.waitForStarted());
        QThread::usleep(delayUs(random));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished());
        ASSERT_TRUE(hasHistoryStructure(path)) << "run " << run;
        for (const QString& entry : readHistoryFile(ini))
            ASSERT_FALSE(entry.isEmpty()) << "run " << run;
    }
}

} // namespace
