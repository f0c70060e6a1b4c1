// SPDX-License-Identifier: MIT
#include "resolve/TaggedLookups.h"

#include "ScriptedResolver.h"
#include "TestAddresses.h"
#include "resolve/ResolverHelper.h"
#include "resolve/ReverseLookupPool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

using ::testing::UnorderedElementsAre;

namespace {

using LookupProtocol::TaggedFinished;

// The answers, as they come from the lookups' threads, and the tags of
// each batch they came in.
class Answers
{
public:
    TaggedLookups::Answer sink()
    {
        return [this](const std::vector<TaggedFinished>& batch) {
            const std::lock_guard lock(m_mutex);
            m_batches.emplace_back();
            for (const TaggedFinished& answer : batch) {
                m_answers.push_back(answer);
                m_batches.back().push_back(answer.tag);
            }
            m_changed.notify_all();
        };
    }

    std::vector<std::vector<int>> batches() const
    {
        const std::lock_guard lock(m_mutex);
        return m_batches;
    }

    bool waitFor(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5),
                                  [&] { return m_answers.size() >= count; });
    }

    std::vector<int> tags() const
    {
        const std::lock_guard lock(m_mutex);
        std::vector<int> tags;
        for (const TaggedFinished& answer : m_answers)
            tags.push_back(answer.tag);
        return tags;
    }

    std::vector<TaggedFinished> all() const
    {
        const std::lock_guard lock(m_mutex);
        return m_answers;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<TaggedFinished> m_answers;
    std::vector<std::vector<int>> m_batches;
};

// A lookup stuck in the resolver holds back none that arrive after it, each
// answer carries its own lookup's tag and result, and closing waits for the
// stuck one to answer too.
TEST(TaggedLookups, ASlowLookupHoldsBackNoOtherAndEachAnswersWithItsTag)
{
    ScriptedResolver resolver;
    resolver.setHostEntry({{ScriptedResolver::ipv4(dotted(1))}, {}});
    resolver.setReverseName(ScriptedResolver::ipv4(dotted(1)), hostName(1));
    resolver.setIpv6Supported(false);
    resolver.blockCall("hostByName slow.nimbrel.test");
    Answers answers;
    {
        TaggedLookups lookups(resolver, answers.sink());
        lookups.run({7, {IpVersion::Ipv4, "slow.nimbrel.test"}});
        ASSERT_TRUE(resolver.waitUntilBlocked(1));
        lookups.run({8, {IpVersion::Ipv4, "quick.nimbrel.test"}});
        lookups.run({9, {IpVersion::Ipv6, "quick.nimbrel.test"}});
        ASSERT_TRUE(answers.waitFor(2));
        EXPECT_THAT(answers.tags(), UnorderedElementsAre(8, 9));
        resolver.release();
    }
    ASSERT_THAT(answers.tags(), ::testing::SizeIs(3));
    EXPECT_EQ(answers.tags().back(), 7);
    for (const TaggedFinished& answer : answers.all()) {
        SCOPED_TRACE(answer.tag);
        if (answer.tag == 9) {
            EXPECT_EQ(answer.result.status, LookupStatus::Ipv6Unsupported);
            continue;
        }
        EXPECT_EQ(answer.result.status, LookupStatus::Found);
        ASSERT_EQ(answer.result.records.size(), 1U);
        EXPECT_EQ(answer.result.records[0].address, dotted(1));
        EXPECT_EQ(answer.result.records[0].hostName, hostName(1));
    }
}

// A thread that has answered serves the next lookup rather than a new one
// being made for it: run after run, the resolver sees each lookup once.
TEST(TaggedLookups, LookupAfterLookupIsEachAnsweredOnce)
{
    ScriptedResolver resolver;
    resolver.setHostEntry({{}, ResolverError{ResolverCondition::HostNotFound, 1}});
    Answers answers;
    TaggedLookups lookups(resolver, answers.sink());
    for (int tag = 0; tag < 50; ++tag) {
        lookups.run({tag, {IpVersion::Ipv4, "n" + std::to_string(tag) + ".nimbrel.test"}});
        if (tag % 10 == 9) {
            ASSERT_TRUE(answers.waitFor(static_cast<std::size_t>(tag) + 1));
        }
    }
    ASSERT_TRUE(answers.waitFor(50));
    std::vector<int> tags = answers.tags();
    std::sort(tags.begin(), tags.end());
    for (int tag = 0; tag < 50; ++tag)
        EXPECT_EQ(tags.at(static_cast<std::size_t>(tag)), tag);
    EXPECT_EQ(resolver.calls().size(), 50U);
}

// With one lookup at a time, the next waits until the running one ends; a
// lookup past its time limit ends as timed out at once, counted from when it
// began, and the one behind it begins then; what the stuck call finds later
// is dropped.
TEST(TaggedLookups, ALimitHoldsLookupsBackUntilOneEndsOrTimesOut)
{
    ScriptedResolver resolver;
    resolver.setHostEntry({{ScriptedResolver::ipv4(dotted(1))}, {}});
    resolver.blockCall("hostByName stuck.nimbrel.test");
    Answers answers;
    {
        TaggedLookups lookups(resolver, answers.sink(), 1);
        lookups.run({1, {IpVersion::Ipv4, "stuck.nimbrel.test"}, 300});
        ASSERT_TRUE(resolver.waitUntilBlocked(1));
        const auto waitingSince = std::chrono::steady_clock::now();
        lookups.run({2, {IpVersion::Ipv4, "next.nimbrel.test"}, 300});
        ASSERT_TRUE(answers.waitFor(2));
        EXPECT_GE(std::chrono::steady_clock::now() - waitingSince, std::chrono::milliseconds(250));
        // The time-out's answer and the next lookup's come from two
        // threads, in either order.
        std::map<int, LookupStatus> statuses;
        for (const TaggedFinished& answer : answers.all())
            statuses[answer.tag] = answer.result.status;
        EXPECT_EQ(statuses, (std::map<int, LookupStatus>{{1, LookupStatus::TimedOut},
                                                         {2, LookupStatus::Found}}));
        EXPECT_EQ(resolver.calls().at(1), "hostByName next.nimbrel.test");
        resolver.release();
    }
    EXPECT_EQ(answers.all().size(), 2U);
}

// A thread that ends a lookup with the next one waiting holds its answer
// back: the answers go out together once twice as many are held as may run
// at once, or when nothing waits; a lookup that is still running holds back
// none of them.
TEST(TaggedLookups, AnswersEndedWhileOthersWaitGoOutInOneBatch)
{
    ScriptedResolver resolver;
    resolver.setHostEntry({{ScriptedResolver::ipv4(dotted(1))}, {}});
    resolver.blockCall("hostByName stuck.nimbrel.test");
    Answers answers;
    {
        TaggedLookups lookups(resolver, answers.sink(), 2);
        std::vector<LookupProtocol::TaggedRequest> requests;
        requests.push_back({1, {IpVersion::Ipv4, "stuck.nimbrel.test"}});
        for (int tag = 2; tag <= 7; ++tag)
            requests.push_back(
                {tag, {IpVersion::Ipv4, "n" + std::to_string(tag) + ".nimbrel.test"}});
        lookups.runAll(std::move(requests));
        ASSERT_TRUE(answers.waitFor(6));
        EXPECT_EQ(answers.batches(), (std::vector<std::vector<int>>{{2, 3, 4, 5}, {6, 7}}));
        resolver.release();
        ASSERT_TRUE(answers.waitFor(7));
    }
    EXPECT_EQ(answers.batches(), (std::vector<std::vector<int>>{{2, 3, 4, 5}, {6, 7}, {1}}));
}

// How many tagged lookups the helper runs at once comes from its
// arguments; anything else stops it.
TEST(HelperArguments, AtOnceTakesAWholeNumberFrom1To1024)
{
    struct Case
    {
        std::vector<const char*> arguments;
        std::optional<std::size_t> atOnce;
    };
    const Case cases[] = {
        {{}, 0},
        {{"--at-once", "8"}, 8},
        {{"--at-once", "1024"}, 1024},
        {{"--at-once", "0"}, std::nullopt},
        {{"--at-once", "1025"}, std::nullopt},
        {{"--at-once", "-1"}, std::nullopt},
        {{"--at-once", "8x"}, std::nullopt},
        {{"--at-once", ""}, std::nullopt},
        {{"--at-once"}, std::nullopt},
        {{"--jobs", "8"}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"nimbrel-resolver"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(argv.size() > 2 ? argv[2] : "");
        EXPECT_EQ(helperAtOnce(static_cast<int>(argv.size()), argv.data()), c.atOnce);
    }
}

// A window's helper (no limit) readies the resolver on its own thread and on
// every reverse-lookup thread before a query comes, so the first lookup does
// not; a command's helper (a limit given) readies nothing ahead.
TEST(ResolverHelper, AWindowsHelperReadiesEveryThreadBeforeItsFirstQuery)
{
    const std::pair<std::size_t, std::size_t> cases[] = {
        {0, 1 + ReverseLookupPool::kThreads},
        {8, 0},
    };
    for (const auto& [atOnce, prepared] : cases) {
        SCOPED_TRACE(atOnce);
        ScriptedResolver resolver;
        int in[2];
        int out[2];
        ASSERT_TRUE(pipe(in) == 0 && pipe(out) == 0);
        close(in[1]); // no query: the helper's input ends at once
        EXPECT_EQ(runResolverHelper(resolver, in[0], out[1], atOnce), 0);
        EXPECT_EQ(resolver.preparedThreads(), prepared);
        EXPECT_TRUE(resolver.calls().empty());
        for (const int fd : {in[0], out[0], out[1]})
            close(fd);
    }
}

} // namespace
