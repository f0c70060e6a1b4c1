// SPDX-License-Identifier: MIT
// Reading queries from standard input: lines in any size, lines too long,
// and holding back while the session has enough queries waiting. Standard
// input is a file for each case.

#include "cli/StdinQueries.h"

#include "EventPump.h"

#include <QTemporaryFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using ::testing::ElementsAreArray;

// Standard input reads file while this lives.
class InputFromFile
{
public:
    explicit InputFromFile(const QByteArray& bytes) : m_saved(::dup(STDIN_FILENO))
    {
        m_file.open();
        m_file.write(bytes);
        m_file.flush();
        m_file.seek(0);
        ::dup2(m_file.handle(), STDIN_FILENO);
        ::lseek(STDIN_FILENO, 0, SEEK_SET);
    }
    ~InputFromFile()
    {
        ::dup2(m_saved, STDIN_FILENO);
        ::close(m_saved);
    }

private:
    QTemporaryFile m_file;
    int m_saved;
};

// What a reader emitted, in order: "query TEXT", "too long N", "ended".
struct Reading
{
    std::vector<std::string> events;
    int ended = 0;
};

// Reads input to its end; pauseEvery > 0 pauses after every that many
// queries and resumes from the event loop.
Reading readAll(const QByteArray& input, int pauseEvery = 0)
{
    InputFromFile stdinFile(input);
    StdinQueries queries;
    Reading reading;
    QObject::connect(&queries, &StdinQueries::query, [&](const QString& query) {
        reading.events.push_back("query " + query.toStdString());
        const auto count =
            std::count_if(reading.events.begin(), reading.events.end(),
                          [](const std::string& e) { return e.starts_with("query"); });
        if (pauseEvery > 0 && count % pauseEvery == 0) {
            queries.pause();
            QMetaObject::invokeMethod(&queries, &StdinQueries::resume, Qt::QueuedConnection);
        }
    });
    QObject::connect(&queries, &StdinQueries::lineTooLong, [&](qsizetype line) {
        reading.events.push_back("too long " + std::to_string(line));
    });
    QObject::connect(&queries, &StdinQueries::ended, [&](bool ok, const QString&) {
        EXPECT_TRUE(ok);
        reading.events.push_back("ended");
        ++reading.ended;
    });
    queries.start();
    EXPECT_TRUE(pumpUntil([&] { return reading.ended > 0; }));
    pumpUntil([] { return false; }, 20);
    EXPECT_EQ(reading.ended, 1);
    return reading;
}

TEST(StdinQueries, TakesEachLineOnceAndSkipsLinesTooLong)
{
    const QByteArray longest(StdinQueries::kMaxLineBytes, 'a');
    const QByteArray huge(300 * 1024, 'h'); // longer than several reads
    struct Case
    {
        const char* name;
        QByteArray input;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"lines, blanks and comments",
         "one\n\n  two \r\n# three\nfour",
         {"query one", "query two", "query four", "ended"}},
        {"longest line taken",
         longest + "\nb\n",
         {"query " + longest.toStdString(), "query b", "ended"}},
        {"one byte more skipped", longest + "a\nb\n", {"too long 1", "query b", "ended"}},
        {"line over several reads skipped",
         "a\n" + huge + "\nb\n" + huge + "\n",
         {"query a", "too long 2", "query b", "too long 4", "ended"}},
        {"last line too long, no line end", "a\n" + huge, {"query a", "too long 2", "ended"}},
        {"empty", "", {"ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(readAll(c.input).events, ElementsAreArray(c.events));
    }
}

// Paused from inside query() after every query, the reader loses none and
// ends once, after the last.
TEST(StdinQueries, PausingHoldsBackWithoutLosingQueries)
{
    QByteArray input;
    std::vector<std::string> expected;
    for (int i = 0; i < 5000; ++i) {
        input += "q" + QByteArray::number(i) + '\n';
        expected.push_back("query q" + std::to_string(i));
    }
    input += "last";
    expected.push_back("query last");
    expected.push_back("ended");
    for (const int every : {1, 7}) {
        SCOPED_TRACE(every);
        EXPECT_THAT(readAll(input, every).events, ElementsAreArray(expected));
    }
}

} // namespace
