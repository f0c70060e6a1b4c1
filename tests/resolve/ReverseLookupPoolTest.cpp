// SPDX-License-Identifier: MIT
#include "resolve/ReverseLookupPool.h"

#include "RecordingReporter.h"
#include "ScriptedResolver.h"
#include "TestAddresses.h"
#include "resolve/FanOutRule.h"
#include "resolve/LookupResult.h"
#include "resolve/LookupRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>

using ::testing::ElementsAreArray;

namespace {

using Events = std::vector<std::string>;

// A resolver that gives count IPv4 addresses, each with its own name.
void script(ScriptedResolver& resolver, int count)
{
    Resolver::HostEntry host;
    for (int i = 1; i <= count; ++i) {
        host.addresses.push_back(ScriptedResolver::ipv4(dotted(i)));
        resolver.setReverseName(ScriptedResolver::ipv4(dotted(i)), hostName(i));
    }
    resolver.setHostEntry(host);
}

// The records and the reverse step's progress: every name in its slot, the
// bar stepping 1..count after "range count", then "done".
void expectWholeResult(const LookupResult& result, const Events& events, int count)
{
    ASSERT_EQ(result.records.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(result.records[static_cast<std::size_t>(i)].hostName, hostName(i + 1)) << i;
    Events reverseSteps;
    for (int i = 1; i <= count; ++i)
        reverseSteps.push_back("pos " + std::to_string(i));
    reverseSteps.push_back("done");
    // The forward step sets a range of its own first.
    const auto reverse =
        std::find(events.rbegin(), events.rend(), "range " + std::to_string(count));
    ASSERT_NE(reverse, events.rend());
    EXPECT_THAT(Events(reverse.base(), events.end()), ElementsAreArray(reverseSteps));
}

bool eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 1000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return condition();
}

// A process out of threads: makes the first `allowed` threads it is asked
// for, then fails as std::thread does when the system refuses a thread.
struct ThreadLimit
{
    ReverseLookupPool::ThreadStarter starter()
    {
        return [this](std::function<void()> body) {
            ++attempts;
            if (made >= allowed)
                throw std::system_error(EAGAIN, std::generic_category(), "thread");
            ++made;
            return std::thread(std::move(body));
        };
    }

    int allowed = 0;
    std::atomic<int> attempts = 0;
    int made = 0;
};

// With every answer slow, the step fans out to as many threads as the
// process lets it make, down to the worker's own thread, and still gives the
// whole result with its progress in order; a later lookup tries again for
// the threads it could not make.
TEST(ReverseLookupPool, RunsOnTheThreadsItCanMake)
{
    for (const int allowed : {0, 1, 2, 6}) {
        SCOPED_TRACE(allowed);
        ScriptedResolver resolver;
        script(resolver, 15);
        resolver.blockIn(ScriptedResolver::Call::HostByAddress);
        ThreadLimit limit{allowed};
        ReverseLookupPool pool(ReverseLookupPool::kThreads, limit.starter());

        RecordingReporter reporter;
        std::thread worker([&] {
            runLookup(LookupRequest{IpVersion::Ipv4, "q"}, resolver, reporter, pool);
        });
        // Every thread it could make (or its own) is inside a reverse call.
        const bool inFlight = resolver.waitUntilBlocked(std::max(allowed, 1));
        // The step goes on asking for threads (it fans out, as no answer
        // comes) and meets the limit.
        const bool metTheLimit = eventually([&] { return limit.attempts > allowed; });
        resolver.release();
        worker.join();
        ASSERT_TRUE(inFlight);
        EXPECT_TRUE(metTheLimit);
        EXPECT_EQ(pool.threadCount(), static_cast<std::size_t>(allowed));
        expectWholeResult(reporter.result, reporter.events, 15);

        // Threads to spare now: the next slow lookup gets all it needs.
        limit.allowed = ReverseLookupPool::kThreads;
        ScriptedResolver again;
        script(again, 15);
        again.blockIn(ScriptedResolver::Call::HostByAddress);
        RecordingReporter secondReporter;
        std::thread next([&] {
            runLookup(LookupRequest{IpVersion::Ipv4, "q"}, again, secondReporter, pool);
        });
        const bool allInFlight = again.waitUntilBlocked(15);
        again.release();
        next.join();
        EXPECT_TRUE(allInFlight);
        expectWholeResult(secondReporter.result, secondReporter.events, 15);
    }
}

// Slow answers get a thread each: with no answer coming, all fifteen reverse
// lookups end up in flight at once. A lone reverse lookup makes no thread.
TEST(ReverseLookupPool, FansOutOnlyForSlowAnswersAndRunsALoneLookupInPlace)
{
    struct Case
    {
        int addresses;
        bool slow;
        std::size_t threadsAfter;
    };
    for (const Case c : {Case{15, true, 15}, Case{1, false, 0}, Case{1, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.addresses << (c.slow ? " slow" : " quick"));
        ScriptedResolver resolver;
        script(resolver, c.addresses);
        if (c.slow)
            resolver.blockIn(ScriptedResolver::Call::HostByAddress);
        ReverseLookupPool pool;
        RecordingReporter reporter;
        std::thread worker([&] {
            runLookup(LookupRequest{IpVersion::Ipv4, "q"}, resolver, reporter, pool);
        });
        const bool allInFlight = !c.slow || resolver.waitUntilBlocked(c.addresses);
        resolver.release();
        worker.join();
        EXPECT_TRUE(allInFlight);
        EXPECT_EQ(pool.threadCount(), c.threadsAfter);
        expectWholeResult(reporter.result, reporter.events, c.addresses);
    }
}

// The pool alone: every task runs exactly once, progress never goes back and
// ends at the count, run after run on the same threads.
TEST(ReverseLookupPool, RunsEveryTaskOnceWithProgressInOrder)
{
    ReverseLookupPool pool;
    for (const std::size_t count : {2u, 3u, 15u, 7u, 15u}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(count);
        std::vector<std::size_t> progress;
        pool.run(
            count,
            [&](std::size_t i) {
                // Some tasks take long enough for the step to fan out.
                if (i % 4 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ++runs[i];
            },
            [&](std::size_t finished) { progress.push_back(finished); });
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(runs[i], 1) << i;
        ASSERT_FALSE(progress.empty());
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(progress.back(), count);
        EXPECT_LE(pool.threadCount(), static_cast<std::size_t>(ReverseLookupPool::kThreads));
    }
}

// A server that answered slowly last time gets every thread at once; one
// that answered quickly gets two and a wait of three answers, kept between
// 300 us and 2 ms; a run with no earlier one is taken as quick.
TEST(ReverseLookupPool, PlansTheFanOutFromTheLastMedianAnswer)
{
    using std::chrono::microseconds;
    struct Case
    {
        const char* name;
        microseconds lastMedian;
        std::size_t threads;
        std::size_t firstThreads;
        microseconds fanOutAfter;
    };
    const Case cases[] = {
        {"no earlier run", microseconds{0}, 15, 2, microseconds{300}},
        {"fast server, wait at its floor", microseconds{60}, 15, 2, microseconds{300}},
        {"quick answers, three of them", microseconds{150}, 15, 2, microseconds{450}},
        {"just under slow", microseconds{399}, 15, 2, microseconds{1197}},
        {"slow: all at once", microseconds{400}, 15, 15, microseconds{1200}},
        {"slow, fewer tasks than threads", microseconds{1000}, 7, 7, microseconds{2000}},
        {"very slow, wait at its ceiling", microseconds{5000}, 15, 15, microseconds{2000}},
        {"quick, a single thread wanted", microseconds{100}, 1, 1, microseconds{300}},
        {"nothing to start", microseconds{100}, 0, 0, microseconds{300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FanOutPlan plan = planFanOut(c.lastMedian, c.threads);
        EXPECT_EQ(plan.firstThreads, c.firstThreads);
        EXPECT_EQ(plan.fanOutAfter, c.fanOutAfter);
    }
}

} // namespace
