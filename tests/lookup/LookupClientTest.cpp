// SPDX-License-Identifier: MIT
// The lookup client with the scripted helper: how the helper is started,
// kept and replaced, and what reaches the client's signals.

#include "lookup/LookupClient.h"

#include "EventPump.h"
#include "ScriptedHelper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

namespace {

struct ClientLog
{
    explicit ClientLog(LookupClient& client)
    {
        QObject::connect(&client, &LookupClient::progressRange, [this](int max) {
            range = max;
            ++ranges;
        });
        QObject::connect(&client, &LookupClient::progressPos, [this](int p) {
            pos = p;
            ++positions;
        });
        QObject::connect(&client, &LookupClient::finished,
                         [this](const LookupResult& result) { results.push_back(result); });
    }

    int range = -1;
    int pos = -1;
    int ranges = 0;
    int positions = 0;
    std::vector<LookupResult> results;
};

class LookupClientTest : public ::testing::Test
{
protected:
    void SetUp() override { client.setHelperProgram(helper.program(), helper.arguments()); }

    // Runs one lookup to its end and returns what the helper said of itself.
    QStringList lookUpAndDescribe(const QString& name)
    {
        const QString file = helper.path(name);
        helper.write(kThreeAddresses + QStringLiteral("describe ") + file + '\n');
        const std::size_t before = log.results.size();
        client.start({IpVersion::Ipv4, "three.nimbrel.test"});
        EXPECT_TRUE(pumpUntil([&] { return log.results.size() > before; }));
        QFile described(file);
        EXPECT_TRUE(described.open(QIODevice::ReadOnly));
        return QString::fromUtf8(described.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    ScriptedHelper helper;
    LookupClient client;
    ClientLog log{client};
};

TEST_F(LookupClientTest, TheHelperHasOnlyItsPipesAndStandardErrorNoNewPrivilegesAndDiesWithUs)
{
    // A descriptor of ours that a child would inherit unless it is closed.
    const int inheritable = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(inheritable, 3);
    client.setHelperProgram(helper.program(), helper.arguments());
    const QStringList described = lookUpAndDescribe(QStringLiteral("described"));
    ::close(inheritable);

    EXPECT_TRUE(described.contains(QStringLiteral("fds 0 1 2")))
        << described.join('|').toStdString();
    EXPECT_TRUE(described.contains(QStringLiteral("NoNewPrivs: 1")))
        << described.join('|').toStdString();
    EXPECT_TRUE(described.contains(QStringLiteral("DeathSignal: %1").arg(SIGKILL)))
        << described.join('|').toStdString();
}

// Standard error, caught in a file while this lives.
class CapturedStandardError
{
public:
    CapturedStandardError() : m_saved(::dup(STDERR_FILENO))
    {
        m_file.open();
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~CapturedStandardError() { restore(); }

    QByteArray restore()
    {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    QTemporaryFile m_file;
    int m_saved;
};

// A helper that cannot start fails every lookup, is named once on standard
// error whichever client met it, and is not tried again.
TEST(LookupClientStart, AHelperThatCannotStartIsNamedOnceAndFailsEachLookup)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("nimbrel-resolver"));
    LookupClient first;
    LookupClient second;
    int failures = 0;
    for (LookupClient* client : {&first, &second}) {
        QObject::connect(client, &LookupClient::finished, [&](const LookupResult& result) {
            EXPECT_EQ(result.status, LookupStatus::HelperFailed);
            EXPECT_TRUE(result.records.empty());
            ++failures;
        });
    }
    // Caught from here: the clients' default helper is not this test's.
    CapturedStandardError err;
    for (LookupClient* client : {&first, &second})
        client->setHelperProgram(missing);
    for (int i = 0; i < 3; ++i) {
        for (LookupClient* client : {&first, &second}) {
            client->start({IpVersion::Ipv4, "one.nimbrel.test"});
            ASSERT_TRUE(pumpUntil([&] { return !client->isRunning(); }));
        }
    }
    EXPECT_EQ(failures, 6);
    EXPECT_EQ(err.restore().toStdString(),
              QStringLiteral("%1: cannot start %2: No such file or directory\n")
                  .arg(QCoreApplication::applicationName(), missing)
                  .toStdString());
}

TEST_F(LookupClientTest, OneHelperServesLookupAfterLookupUntilALookupIsStopped)
{
    const QString first = lookUpAndDescribe(QStringLiteral("first")).value(0);
    const QString second = lookUpAndDescribe(QStringLiteral("second")).value(0);
    ASSERT_TRUE(first.startsWith(QStringLiteral("pid ")));
    EXPECT_EQ(second, first);
    ASSERT_EQ(log.results.size(), 2u);
    ASSERT_EQ(log.results[1].records.size(), 3u);
    EXPECT_EQ(log.results[1].records[2].hostName, "three.nimbrel.test");

    helper.write(QStringLiteral("hold ") + helper.path(QStringLiteral("go")) + '\n');
    client.start({IpVersion::Ipv4, "never.nimbrel.test"});
    pumpUntil([] { return false; }, 50);
    client.abandon();
    EXPECT_FALSE(client.isRunning());
    helper.release(QStringLiteral("go"));
    const QString third = lookUpAndDescribe(QStringLiteral("third")).value(0);
    EXPECT_NE(third, first);
    // The stopped lookup never finished.
    EXPECT_EQ(log.results.size(), 3u);
}

// Positions come at most about once a frame; the last one is exact.
TEST_F(LookupClientTest, ProgressIsCoalescedAndEndsExactly)
{
    QString script = QStringLiteral("reverse-delay 30\n");
    for (int i = 1; i <= 15; ++i)
        script += QStringLiteral("a4 192.0.2.%1\n").arg(i);
    helper.write(script);
    QElapsedTimer timer;
    timer.start();
    client.start({IpVersion::Ipv4, "many.nimbrel.test"});
    ASSERT_TRUE(pumpUntil([&] { return !log.results.empty(); }));
    const qint64 elapsedMs = timer.elapsed();

    EXPECT_EQ(log.results[0].records.size(), 15u);
    EXPECT_EQ(log.range, 15);
    EXPECT_EQ(log.pos, 15);
    // One after another the helper would report 33 positions.
    EXPECT_LE(log.positions, elapsedMs / 16 + 2) << elapsedMs << " ms";
    EXPECT_EQ(log.ranges, log.positions);
}

TEST_F(LookupClientTest, StartingWhileALookupRunsAbandonsIt)
{
    helper.write(QStringLiteral("hold ") + helper.path(QStringLiteral("go")) + '\n');
    client.start({IpVersion::Ipv4, "never.nimbrel.test"});
    pumpUntil([] { return false; }, 50);
    helper.write(kThreeAddresses);
    helper.release(QStringLiteral("go"));
    client.start({IpVersion::Ipv4, "three.nimbrel.test"});
    ASSERT_TRUE(pumpUntil([&] { return !log.results.empty(); }));
    pumpUntil([] { return false; }, 100);
    ASSERT_EQ(log.results.size(), 1u);
    ASSERT_FALSE(log.results[0].records.empty());
    EXPECT_EQ(log.results[0].records[0].address, "192.0.2.1");
}

} // namespace

// A lookup the helper holds runs until the helper answers it; a helper that
// dies while holding it fails it.
TEST_F(LookupClientTest, HeldLookupEndsWithItsHelpersAnswerOrDeath)
{
    struct Case
    {
        const char* name;
        QString then;
        LookupStatus status;
    };
    const Case cases[] = {
        {"answers", kThreeAddresses, LookupStatus::Found},
        {"crash", QStringLiteral("crash\n"), LookupStatus::HelperFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.results.clear();
        const QString go = helper.path(QString::fromLatin1(c.name));
        helper.write(QStringLiteral("hold ") + go + '\n' + c.then);
        client.start({IpVersion::Ipv4, "first.nimbrel.test"});
        ASSERT_TRUE(pumpUntil([&] { return helper.isHolding(QString::fromLatin1(c.name)); }));
        EXPECT_TRUE(client.isRunning());
        EXPECT_TRUE(log.results.empty());
        helper.release(QString::fromLatin1(c.name));
        ASSERT_TRUE(pumpUntil([&] { return log.results.size() == 1; }));
        EXPECT_FALSE(client.isRunning());
        for (const LookupResult& result : log.results)
            EXPECT_EQ(result.status, c.status);
    }
}

namespace {

struct TaggedLog
{
    explicit TaggedLog(LookupClient& client)
    {
        QObject::connect(
            &client, &LookupClient::answered,
            [this](int tag, const LookupResult& result) { answers.emplace_back(tag, result); });
    }
    std::vector<std::pair<int, LookupResult>> answers;
};

} // namespace

// A lookup held in its resolver holds back none begun after it, and ends as
// timed out once past its time limit, while its helper serves on.
TEST_F(LookupClientTest, LookupsBegunSideBySideAnswerAsTheyEnd)
{
    TaggedLog tagged(client);
    const QString described = helper.path(QStringLiteral("described"));
    helper.write(QStringLiteral("describe ") + described + QStringLiteral("\nhold ") +
                 helper.path(QStringLiteral("go")) + '\n' + kThreeAddresses);
    QElapsedTimer clock;
    clock.start();
    const int held = client.begin({IpVersion::Ipv4, "held.nimbrel.test"}, 400);
    ASSERT_TRUE(pumpUntil([&] { return QFile::exists(described); }));
    const qint64 pid = ScriptedHelper::describedPid(described);

    const QString again = helper.path(QStringLiteral("again"));
    helper.write(kThreeAddresses + QStringLiteral("describe ") + again + '\n');
    const int quick = client.begin({IpVersion::Ipv4, "quick.nimbrel.test"}, 400);
    ASSERT_TRUE(pumpUntil([&] { return tagged.answers.size() == 1; }));
    EXPECT_EQ(tagged.answers[0].first, quick);
    EXPECT_EQ(tagged.answers[0].second.status, LookupStatus::Found);
    EXPECT_EQ(tagged.answers[0].second.records.size(), 3u);

    ASSERT_TRUE(pumpUntil([&] { return tagged.answers.size() == 2; }));
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_EQ(tagged.answers[1].first, held);
    EXPECT_EQ(tagged.answers[1].second.status, LookupStatus::TimedOut);
    EXPECT_FALSE(client.isRunning());

    helper.release(QStringLiteral("go"));
    QFile::remove(again);
    const int after = client.begin({IpVersion::Ipv4, "after.nimbrel.test"});
    ASSERT_TRUE(pumpUntil([&] { return tagged.answers.size() == 3; }));
    pumpUntil([] { return false; }, 50);
    ASSERT_EQ(tagged.answers.size(), 3u);
    EXPECT_EQ(tagged.answers[2].first, after);
    EXPECT_EQ(ScriptedHelper::describedPid(again), pid);
    EXPECT_TRUE(log.results.empty());
}

// A helper that dies fails every lookup it ran side by side.
TEST_F(LookupClientTest, LookupsBegunSideBySideAllFailWithTheirHelper)
{
    TaggedLog tagged(client);
    // An exit rather than a crash: the sanitizers turn a crash into an exit
    // of their own, whose status depends on which thread got there first.
    helper.write(QStringLiteral("hold ") + helper.path(QStringLiteral("go")) +
                 QStringLiteral("\nexit 3\n"));
    const int first = client.begin({IpVersion::Ipv4, "first.nimbrel.test"});
    const int second = client.begin({IpVersion::Ipv4, "second.nimbrel.test"});
    helper.release(QStringLiteral("go"));
    ASSERT_TRUE(pumpUntil([&] { return tagged.answers.size() == 2; }));
    EXPECT_EQ(tagged.answers[0].first, first);
    EXPECT_EQ(tagged.answers[1].first, second);
    for (const auto& [tag, result] : tagged.answers) {
        EXPECT_EQ(result.status, LookupStatus::HelperFailed);
        EXPECT_EQ(result.failureReason, "the lookup helper ended with status 3");
    }
    EXPECT_FALSE(client.isRunning());
}

// Past kMostTimedOut lookups timed out, the helper is replaced and the
// lookup it still held begins again in the fresh one.
TEST_F(LookupClientTest, AHelperLeftWithTooManyTimedOutLookupsIsReplaced)
{
    TaggedLog tagged(client);
    const QString described = helper.path(QStringLiteral("described"));
    helper.write(QStringLiteral("describe ") + described + QStringLiteral("\nhold ") +
                 helper.path(QStringLiteral("go")) + '\n' + kThreeAddresses);
    const int wanted = client.begin({IpVersion::Ipv4, "wanted.nimbrel.test"});
    ASSERT_TRUE(pumpUntil([&] { return QFile::exists(described); }));
    const qint64 firstPid = ScriptedHelper::describedPid(described);
    for (int i = 0; i <= LookupClient::kMostTimedOut; ++i)
        client.begin({IpVersion::Ipv4, "late.nimbrel.test"}, 20);
    const std::size_t timedOut = LookupClient::kMostTimedOut + 1;
    ASSERT_TRUE(pumpUntil([&] { return tagged.answers.size() == timedOut; }));
    helper.release(QStringLiteral("go"));
    ASSERT_TRUE(pumpUntil([&] { return tagged.answers.size() == timedOut + 1; }));
    pumpUntil([] { return false; }, 50);
    ASSERT_EQ(tagged.answers.size(), timedOut + 1);
    EXPECT_EQ(tagged.answers.back().first, wanted);
    EXPECT_EQ(tagged.answers.back().second.status, LookupStatus::Found);
    // The first helper was killed (and reaped): the answer came from the
    // fresh one.
    EXPECT_TRUE(pumpUntil([&] { return ::kill(static_cast<pid_t>(firstPid), 0) != 0; }));
}

// An answer the client did not ask for breaks the stream: each lookup begun
// fails as damaged. Each case has a fresh client, whose first tag is 0.
TEST(LookupClientTagged, AnAnswerNoLookupAskedForFailsTheLookupsBegun)
{
    struct Case
    {
        const char* name;
        const char* reply;
    };
    const Case cases[] = {
        {"tag never begun", "000000190500000005"
                            "0000000000000000000000000000000000000000"},
        {"timed out without a limit", "000000190500000000"
                                      "00000004000000000000000000000000"
                                      "00000000"},
        {"untagged finished", "0000001d03ffffffffffffffff"
                              "0000000000000000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHelper helper;
        helper.write(QStringLiteral("reply ") + QString::fromLatin1(c.reply) + '\n');
        LookupClient client;
        client.setHelperProgram(helper.program(), helper.arguments());
        TaggedLog tagged(client);
        ASSERT_EQ(client.begin({IpVersion::Ipv4, "q.nimbrel.test"}), 0);
        ASSERT_TRUE(pumpUntil([&] { return !tagged.answers.empty(); }));
        EXPECT_EQ(tagged.answers[0].first, 0);
        EXPECT_EQ(tagged.answers[0].second.status, LookupStatus::HelperFailed);
        EXPECT_EQ(tagged.answers[0].second.failureReason,
                  "the lookup helper sent a damaged answer");
    }
}
