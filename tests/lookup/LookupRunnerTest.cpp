/*
 * Checks how a LookupRunner passes a worker thread's progress and result on as signals, and what
 * becomes of threads that are no longer wanted. A scripted resolver can hold a worker inside a
 * chosen call, so a test can abandon, replace or destroy a lookup at a known point and then
 * release it. RunnerLog collects the signals while the tests pump the event loop. To show that
 * nothing more arrives, they first wait for the thread to end and then drain the loop.
 */
#include "lookup/LookupRunner.h"

#include "EventPump.h"
#include "RecordingReporter.h"
#include "ScriptedResolver.h"
#include "lookup/LookupThreadProc.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAreArray;

namespace {

// Lets every event already posted be delivered.
void drainEvents()
{
    // Several rounds, because handling one event may post another. Each round is limited to 10 ms,
    // so the helper always returns.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Everything a runner emitted, as the lines a RecordingReporter keeps.
struct RunnerLog
{
    // The lambdas capture this, so the log must stay where it was built. They are connected
    // without a context object and thus run in the thread that emits; the vectors have no lock and
    // rely on that being the test's thread.
    explicit RunnerLog(LookupRunner& runner)
    {
        QObject::connect(&runner, &LookupRunner::progressRange,
                         [this](int max) { events.push_back("range " + std::to_string(max)); });
        QObject::connect(&runner, &LookupRunner::progressPos,
                         [this](int pos) { events.push_back("pos " + std::to_string(pos)); });
        QObject::connect(&runner, &LookupRunner::finished, [this](const LookupResult& result) {
            events.push_back("done");
            results.push_back(result);
        });
    }

    std::vector<std::string> events;
    std::vector<LookupResult> results;
};

// Three addresses, of which only the second has a name. The caller gets the sole reference, so a
// later use count of 1 shows that no thread still holds the resolver.
std::shared_ptr<ScriptedResolver> threeAddressResolver()
{
    auto resolver = std::make_shared<ScriptedResolver>();
    resolver->setHostEntry(
        {{ScriptedResolver::ipv4("192.0.2.1"), ScriptedResolver::ipv4("192.0.2.2"),
          ScriptedResolver::ipv4("192.0.2.3")},
         std::nullopt});
    resolver->setReverseName(ScriptedResolver::ipv4("192.0.2.2"), "two.nimbrel.test");
    return resolver;
}

TEST(LookupRunner, DeliversTheWorkersProgressAndResultOnTheGuiThread)
{
    LookupRunner runner;
    RunnerLog log(runner);
    auto resolver = threeAddressResolver();

    ASSERT_TRUE(runner.start(0, "three.nimbrel.test", resolver));
    EXPECT_TRUE(runner.isRunning());
    ASSERT_TRUE(PumpUntil([&] { return !log.results.empty(); }));
    EXPECT_FALSE(runner.isRunning());

    // The same lookup run directly, for the exact sequence and records.
    LookupResult direct;
    RecordingReporter reporter;
    // Runs in this thread with a fresh resolver, so its events and records serve as the reference
    // for what came through the signals.
    LookupThreadProc({0, "three.nimbrel.test"}, direct, *threeAddressResolver(), reporter);
    EXPECT_THAT(log.events, ElementsAreArray(reporter.events));
    const LookupResult& result = log.results.front();
    EXPECT_EQ(result.recordCount, 3);
    // Compares all slots, not just the three filled ones, so leftovers behind the last record
    // would be noticed.
    for (int i = 0; i < LookupResult::kSlots; ++i) {
        EXPECT_EQ(result.addresses[i], direct.addresses[i]) << i;
        EXPECT_EQ(result.hostNames[i], direct.hostNames[i]) << i;
    }
    EXPECT_EQ(result.hostNames[1], "two.nimbrel.test");
    EXPECT_EQ(result.ipText, "192.0.2.1");
    // The result can arrive before the thread has ended, so the end of the thread is waited for
    // separately.
    EXPECT_TRUE(PumpUntil([&] { return runner.liveThreads() == 0; }));
}

TEST(LookupRunner, AbandonedLookupReportsNothingMore)
{
    LookupRunner runner;
    RunnerLog log(runner);
    auto resolver = threeAddressResolver();
    // Blocking the reverse call lets the forward phase finish first, so there is some progress to
    // deliver before the lookup is abandoned.
    resolver->blockIn(ScriptedResolver::Call::HostByAddress);

    ASSERT_TRUE(runner.start(0, "three.nimbrel.test", resolver));
    ASSERT_TRUE(resolver->waitUntilBlocked(1));
    drainEvents();
    // Taken once the worker is held and the loop is drained; anything logged beyond this count
    // must have come after abandon().
    const std::size_t before = log.events.size();
    EXPECT_GT(before, 0u); // the forward phase's progress arrived

    runner.abandon();
    EXPECT_FALSE(runner.isRunning());
    resolver->release();
    ASSERT_TRUE(PumpUntil([&] { return runner.liveThreads() == 0; }));
    drainEvents();

    EXPECT_EQ(log.events.size(), before);
    EXPECT_TRUE(log.results.empty());
    // The thread ran to its end and let go of the resolver.
    EXPECT_EQ(resolver.use_count(), 1);
}

TEST(LookupRunner, NewLookupReplacesABlockedOne)
{
    LookupRunner runner;
    RunnerLog log(runner);
    auto stuck = threeAddressResolver();
    // Held in the forward call, the first lookup has no result to give until it is released.
    stuck->blockIn(ScriptedResolver::Call::HostByName);
    auto answering = std::make_shared<ScriptedResolver>();
    answering->setHostEntry({{ScriptedResolver::ipv4("198.51.100.9")}, std::nullopt});

    ASSERT_TRUE(runner.start(0, "stuck.nimbrel.test", stuck));
    ASSERT_TRUE(stuck->waitUntilBlocked(1));
    ASSERT_TRUE(runner.start(0, "quick.nimbrel.test", answering));
    ASSERT_TRUE(PumpUntil([&] { return !log.results.empty(); }));
    // Released only after the second result is in, so the late answer comes when it could wrongly
    // add a second result.
    stuck->release();
    ASSERT_TRUE(PumpUntil([&] { return runner.liveThreads() == 0; }));
    drainEvents();

    ASSERT_EQ(log.results.size(), 1u);
    EXPECT_EQ(log.results.front().ipText, "198.51.100.9");
    EXPECT_EQ(log.results.front().recordCount, 1);
}

TEST(LookupRunner, DestroyedRunnerLeavesItsThreadToFinishAlone)
{
    auto resolver = threeAddressResolver();
    resolver->blockIn(ScriptedResolver::Call::HostByAddress);
    auto runner = std::make_unique<LookupRunner>();
    RunnerLog log(*runner);

    ASSERT_TRUE(runner->start(0, "three.nimbrel.test", resolver));
    ASSERT_TRUE(resolver->waitUntilBlocked(1));
    // Must return while the worker is still held: the release comes afterwards, so a destructor
    // that waited for the thread would never finish.
    runner.reset();
    resolver->release();

    // The thread's last act is to let go of the resolver and the mailbox.
    ASSERT_TRUE(PumpUntil([&] { return resolver.use_count() == 1; }));
    drainEvents();
    EXPECT_TRUE(log.results.empty());
}

// Quick start/stop cycles against a resolver that never answers: the threads
// cannot end, so the cap is all that bounds them.
TEST(LookupRunner, AbandonedThreadsAreCapped)
{
    constexpr int kCap = 4;
    constexpr int kCycles = 200;
    LookupRunner runner(kCap);
    RunnerLog log(runner);
    auto resolver = threeAddressResolver();
    resolver->blockIn(ScriptedResolver::Call::HostByName);

    int started = 0;
    int highest = 0;
    for (int i = 0; i < kCycles; ++i) {
        // The first four cycles start a thread that stays blocked; the other 196 are refused, and
        // a refused start must not leave the runner marked as running.
        if (runner.start(0, "stuck.nimbrel.test", resolver))
            ++started;
        else
            EXPECT_FALSE(runner.isRunning());
        highest = std::max(highest, runner.liveThreads());
        runner.abandon();
    }
    EXPECT_EQ(started, kCap);
    EXPECT_EQ(highest, kCap);
    // Makes sure that all four threads really reached the resolver before they are released
    // together.
    ASSERT_TRUE(resolver->waitUntilBlocked(kCap));

    resolver->release();
    ASSERT_TRUE(PumpUntil([&] { return runner.liveThreads() == 0; }));
    drainEvents();
    EXPECT_TRUE(log.results.empty());

    // Room again once the threads have ended.
    ASSERT_TRUE(runner.start(0, "three.nimbrel.test", resolver));
    ASSERT_TRUE(PumpUntil([&] { return !log.results.empty(); }));
    EXPECT_EQ(log.results.front().recordCount, 3);
}

} // namespace
