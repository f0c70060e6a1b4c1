// SPDX-License-Identifier: MIT
#include "resolve/LookupRun.h"

#include "RecordingReporter.h"
#include "ScriptedResolver.h"
#include "TestAddresses.h"
#include "lookup/LookupTexts.h"
#include "resolve/LookupResult.h"
#include "resolve/ReverseLookupPool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netdb.h>

#include <algorithm>
#include <thread>

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

namespace {

using Events = std::vector<std::string>;

// pos 1 .. pos last, each shifted by offset.
Events steps(int first, int last)
{
    // Both ends are included: steps(2, 5) gives "pos 2", "pos 3", "pos 4" and "pos 5". A first
    // greater than last gives an empty list.
    Events events;
    for (int i = first; i <= last; ++i)
        events.push_back("pos " + std::to_string(i));
    return events;
}

// Joins the parts in the order given, so an expected event sequence can mix literal lines with
// runs made by steps(). Nothing is sorted or dropped, because the tests compare repeated positions
// too.
Events concat(std::initializer_list<Events> parts)
{
    Events all;
    for (const Events& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

constexpr IpVersion kIpv4 = IpVersion::Ipv4;
constexpr IpVersion kIpv6 = IpVersion::Ipv6;

// Runs one lookup to its end on the calling thread and hands back the reporter, which then holds
// both the event lines and the final result. A test that must act while a lookup is still under
// way cannot use this and calls runLookup on a thread of its own.
RecordingReporter run(ScriptedResolver& resolver, IpVersion ipVersion,
                      const std::string& query = "q.nimbrel.test",
                      int maxRecords = static_cast<int>(LookupResult::kMaxRecords))
{
    RecordingReporter r;
    // A pool for this one call, so that no reverse lookup work carries over from one test to the
    // next.
    ReverseLookupPool pool;
    runLookup(LookupRequest{ipVersion, query, maxRecords}, resolver, r, pool);
    return r;
}

// The cast to int lets the tests compare with plain literals and int loop counters without mixing
// signed and unsigned values.
int recordCount(const LookupResult& result)
{
    return static_cast<int>(result.records.size());
}

// at() throws for an index past the last record, so a short result fails the test instead of
// reading beyond the vector. The reference points into result, which has to outlive it.
const std::string& recordAddress(const LookupResult& result, int i)
{
    return result.records.at(static_cast<std::size_t>(i)).address;
}

const std::string& recordHost(const LookupResult& result, int i)
{
    return result.records.at(static_cast<std::size_t>(i)).hostName;
}

// What the window's boxes show for the result.
QString ipText(const LookupResult& result)
{
    return lookupTexts(result).address;
}

QString hostText(const LookupResult& result)
{
    return lookupTexts(result).host;
}

// One reverse lookup that blocks does not hold up the others: all are in
// flight at once. Each name still lands in its own record's slot, and the bar
// counts the lookups finished with the positions one after another would give.
TEST(LookupReverseStep, RunsSideBySideAndKeepsEachRecordInItsSlot)
{
    // One family's run: which reverse call is held back, and the events expected once the reverse
    // step has set its range.
    struct Case
    {
        IpVersion ipVersion;
        // Written the way the resolver logs a call: the kind of call, a space, then the address.
        const char* blocked;
        Events reverseSteps;
    };
    // The families end differently: IPv4 goes from the last position straight to "done", while
    // IPv6 reports the last position once more before it.
    const Case cases[] = {
        {kIpv4, "hostByAddress 192.0.2.1", concat({steps(1, 4), {"done"}})},
        {kIpv6, "nameInfo 2001:db8::1", concat({steps(1, 4), {"pos 4", "done"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        // Both families are scripted in the same resolver, though a case uses the answers of just
        // one of them. Record i has the name hostName(i) in either family, so the checks below
        // need no branch.
        ScriptedResolver resolver;
        Resolver::HostEntry host;
        Resolver::AddressInfo info;
        for (int i = 1; i <= 4; ++i) {
            host.addresses.push_back(ScriptedResolver::ipv4(dotted(i)));
            resolver.setReverseName(ScriptedResolver::ipv4(dotted(i)), hostName(i));
            const std::string v6 = "2001:db8::" + std::to_string(i);
            info.entries.push_back(ScriptedResolver::ipv6Entry(v6));
            resolver.setNameInfo(ScriptedResolver::ipv6(v6), hostName(i));
        }
        resolver.setHostEntry(host);
        resolver.setAddressInfo(info);
        // Has to be set before the worker starts, or the first reverse call could get through
        // before the block is in place.
        resolver.blockCall(c.blocked);

        // The pool and the reporter are captured by reference in the worker, so they are declared
        // before it and stay alive until it is joined.
        ReverseLookupPool pool;
        RecordingReporter r;
        // runLookup cannot return while one reverse call is held, so it gets its own thread; this
        // one stays free to watch the calls and release the block.
        std::thread worker([&] { runLookup(LookupRequest{c.ipVersion, "q"}, resolver, r, pool); });
        // The forward call and all four reverse calls, the first still blocked.
        const bool allInFlight = resolver.waitUntilCalls(5);
        resolver.release();
        worker.join();
        // Checked only now because ASSERT_TRUE returns from the test on failure. Returning with
        // the worker unjoined would destroy a joinable std::thread, which terminates the whole
        // test program.
        ASSERT_TRUE(allInFlight);

        // Reading r is free of races from here on, since the worker has been joined.
        ASSERT_EQ(recordCount(r.result), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(recordHost(r.result, i), std::string(hostName(i + 1))) << i;
        EXPECT_EQ(hostText(r.result).toStdString(), hostName(1));
        const Events& events = r.events;
        // The forward step announces "range 15", so with four records "range 4" marks the start of
        // the reverse step. Only what follows is compared, as the forward events differ between
        // the families.
        const auto reverse = std::find(events.begin(), events.end(), "range 4");
        ASSERT_NE(reverse, events.end());
        EXPECT_THAT(Events(reverse + 1, events.end()), ElementsAreArray(c.reverseSteps));
    }
}

TEST(LookupIpv4, StoresTheFirstFifteenInResolverOrderWithTheirNames)
{
    ScriptedResolver resolver;
    Resolver::HostEntry entry;
    // The last octets run 100, 99, 98, 97, 96, 3, 94 and so on down to 81. The 3 at index 5 breaks
    // the descending order, so sorting in either direction would move records and show up below.
    for (int i = 0; i < 20; ++i)
        entry.addresses.push_back(ScriptedResolver::ipv4(dotted(i == 5 ? 3 : 100 - i)));
    resolver.setHostEntry(entry);
    // Names exist for all octets from 1 to 100. A name stored in the wrong slot therefore shows up
    // as another host's name, not merely as an empty one.
    for (int i = 0; i < 100; ++i)
        resolver.setReverseName(ScriptedResolver::ipv4(dotted(i + 1)), hostName(i + 1));

    const RecordingReporter r = run(resolver, kIpv4, "many.nimbrel.test");

    ASSERT_EQ(recordCount(r.result), 15);
    // The count covers what the resolver returned, including the five addresses beyond the fifteen
    // stored.
    EXPECT_EQ(r.result.addressesFound, 20);
    for (int i = 0; i < 15; ++i) {
        // The same formula as in the setup: index 4 expects 96, index 5 expects 3, index 6 expects
        // 94.
        const int octet = i == 5 ? 3 : 100 - i;
        EXPECT_EQ(recordAddress(r.result, i), std::string(dotted(octet))) << i;
        EXPECT_EQ(recordHost(r.result, i), std::string(hostName(octet))) << i;
    }
    // The window's texts come from the first record, here the address ending in 100.
    EXPECT_EQ(ipText(r.result), "192.0.2.100");
    EXPECT_EQ(hostText(r.result), "host100.nimbrel.test");
    // Two passes over the bar: the forward step moves once for each stored record and finishes at
    // 15, then the bar goes back to 0, gets its range from the record count and moves once for
    // each reverse lookup.
    EXPECT_THAT(r.events, ElementsAreArray(concat({{"pos 0", "range 15"},
                                                   steps(1, 15),
                                                   {"pos 15", "pos 0", "range 15"},
                                                   steps(1, 15),
                                                   {"done"}})));
    // The reverse lookups run side by side, so they reach the resolver in
    // any order.
    const auto calls = resolver.calls();
    // One forward call and fifteen reverse calls: the five addresses that were not stored are not
    // looked up. The forward call is always first, since the reverse lookups need the addresses it
    // returns.
    ASSERT_EQ(calls.size(), 16u);
    EXPECT_EQ(calls[0], "hostByName many.nimbrel.test");
    EXPECT_THAT(std::vector(calls.begin() + 1, calls.end()), Contains("hostByAddress 192.0.2.3"));
}

TEST(LookupIpv4, KeepsDuplicatesAndLeavesUnnamedAndBroadcastHostsEmpty)
{
    ScriptedResolver resolver;
    resolver.setHostEntry(
        {{ScriptedResolver::ipv4("192.0.2.7"), ScriptedResolver::ipv4("255.255.255.255"),
          ScriptedResolver::ipv4("192.0.2.7"), ScriptedResolver::ipv4("192.0.2.8")},
         std::nullopt});
    resolver.setReverseName(ScriptedResolver::ipv4("192.0.2.7"), "seven.nimbrel.test");

    const RecordingReporter r = run(resolver, kIpv4);

    ASSERT_EQ(recordCount(r.result), 4);
    const std::string addresses[] = {"192.0.2.7", "255.255.255.255", "192.0.2.7", "192.0.2.8"};
    const std::string hosts[] = {"seven.nimbrel.test", "", "seven.nimbrel.test", ""};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(recordAddress(r.result, i), addresses[i]) << i;
        EXPECT_EQ(recordHost(r.result, i), hosts[i]) << i;
    }
    // No reverse lookup and no progress step for the broadcast address.
    const auto calls = resolver.calls();
    // Guards both calls[0] and calls.begin() + 1 below, which need at least one element.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "hostByName q.nimbrel.test");
    // Three reverse calls for four records. The repeated address is asked for twice, as a result
    // is not shared between records, and the order is left open because the lookups overlap.
    EXPECT_THAT(std::vector(calls.begin() + 1, calls.end()),
                UnorderedElementsAreArray({"hostByAddress 192.0.2.7", "hostByAddress 192.0.2.7",
                                           "hostByAddress 192.0.2.8"}));
    // The forward step counts all four records. In the reverse step position 2 is missing, because
    // the positions stand for records and not for calls made, so the bar still ends at 4.
    EXPECT_THAT(r.events, ElementsAreArray(concat({{"pos 0", "range 15"},
                                                   steps(1, 4),
                                                   {"pos 15", "pos 0", "range 4", "pos 1", "pos 3",
                                                    "pos 4", "done"}})));
}

TEST(LookupIpv4, NoAddressesGivesEmptyTextsAndNoRecords)
{
    ScriptedResolver resolver;
    // No addresses and no error either. That counts as a successful lookup, so the status is Found
    // and not ResolverFailed.
    resolver.setHostEntry({});
    const RecordingReporter r = run(resolver, kIpv4, "");
    EXPECT_EQ(r.result.status, LookupStatus::Found);
    EXPECT_EQ(recordCount(r.result), 0);
    EXPECT_EQ(ipText(r.result), "");
    EXPECT_EQ(hostText(r.result), "");
    EXPECT_THAT(resolver.calls(), ElementsAreArray({"hostByName "}));
    // With nothing to store, the forward step jumps from 0 to 15, and the reverse step sets a
    // range of 0 and moves no further. Unlike a failure, an empty success still reports this
    // progress.
    EXPECT_THAT(r.events,
                ElementsAreArray({"pos 0", "range 15", "pos 15", "pos 0", "range 0", "done"}));
}

// An address whose text cannot be made gets an empty text, not its
// neighbour's; an address whose text does not parse back is not looked up.
TEST(LookupIpv4, UnprintableOrUnparsableAddressGetsNoReverseLookup)
{
    ScriptedResolver resolver;
    resolver.setHostEntry(
        {{ScriptedResolver::ipv4("192.0.2.1"), ScriptedResolver::ipv4("192.0.2.2"),
          ScriptedResolver::ipv4("192.0.2.3")},
         std::nullopt});
    // The two failures are keyed differently: this one by the address's raw bytes, as it concerns
    // making the text, and the next by the text, as it concerns reading it back.
    resolver.failTextFor({192, 0, 2, 2});
    resolver.failParseOf("192.0.2.3");
    resolver.setReverseName(ScriptedResolver::ipv4("192.0.2.1"), "one.nimbrel.test");

    const RecordingReporter r = run(resolver, kIpv4);

    ASSERT_EQ(recordCount(r.result), 3);
    // The record stays in place with an empty address, so the third address is still at index 2
    // and has not moved up.
    EXPECT_EQ(recordAddress(r.result, 1), "");
    EXPECT_EQ(recordAddress(r.result, 2), "192.0.2.3");
    EXPECT_EQ(recordHost(r.result, 0), "one.nimbrel.test");
    EXPECT_EQ(recordHost(r.result, 1), "");
    EXPECT_EQ(recordHost(r.result, 2), "");
    // An exact order can be expected here, because a single reverse lookup remains after the
    // forward call.
    EXPECT_THAT(resolver.calls(),
                ElementsAreArray({"hostByName q.nimbrel.test", "hostByAddress 192.0.2.1"}));
}

// One resolver failure together with the text that both window boxes show for it. The name becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
struct ErrorCase
{
    const char* name;
    ResolverError error;
    const char* text;
};

// Holds no state; it only ties the two tests below to the list of cases. Seven cases times two
// tests make fourteen runs.
class LookupErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(LookupErrors, IPv4FailureShowsTheTextWithoutProgress)
{
    ScriptedResolver resolver;
    // The IPv4 run reports no progress at all when the forward call fails, just "done", while a
    // successful call without addresses does move the bar.
    resolver.setHostEntry({{}, GetParam().error});
    const RecordingReporter r = run(resolver, kIpv4);
    EXPECT_EQ(r.result.status, LookupStatus::ResolverFailed);
    EXPECT_EQ(r.result.error, GetParam().error);
    EXPECT_EQ(ipText(r.result), GetParam().text);
    EXPECT_EQ(hostText(r.result), GetParam().text);
    EXPECT_EQ(recordCount(r.result), 0);
    EXPECT_THAT(r.events, ElementsAreArray({"done"}));
}

TEST_P(LookupErrors, IPv6FailureShowsTheTextAfterTheForwardProgress)
{
    ScriptedResolver resolver;
    // An address comes along with the error on purpose: once an error is set, the entries must be
    // ignored, and the record checks below would catch one that was kept.
    resolver.setAddressInfo({{ScriptedResolver::ipv6Entry("2001:db8::1")}, GetParam().error});
    const RecordingReporter r = run(resolver, kIpv6);
    EXPECT_EQ(r.result.status, LookupStatus::ResolverFailed);
    EXPECT_EQ(r.result.error, GetParam().error);
    EXPECT_EQ(ipText(r.result), GetParam().text);
    EXPECT_EQ(hostText(r.result), GetParam().text);
    EXPECT_EQ(recordCount(r.result), 0);
    EXPECT_TRUE(r.result.records.empty());
    // Unlike IPv4, the IPv6 run moves the bar to the end of the forward step before it gives up.
    // No reverse step follows, so there is no second reset or range.
    EXPECT_THAT(r.events, ElementsAreArray({"pos 0", "range 15", "pos 15", "done"}));
}

// Named conditions have a fixed text that leaves the code out, so the 100 of NetworkDown is not
// shown. Other shows its code as an unsigned 32-bit number: -10 becomes 4294967296 - 10 =
// 4294967286, while 24 stays 24.
INSTANTIATE_TEST_SUITE_P(
    Conditions, LookupErrors,
    ::testing::Values(
        ErrorCase{"NetworkDown", {ResolverCondition::NetworkDown, 100}, "Network subsystem failed"},
        ErrorCase{"HostNotFound", {ResolverCondition::HostNotFound, 1}, "Host not found"},
        ErrorCase{"TryAgain",
                  {ResolverCondition::TryAgain, 2},
                  "A temporary failure in name resolution occurred."},
        ErrorCase{"NoRecovery",
                  {ResolverCondition::NoRecovery, 3},
                  "A nonrecoverable failure in name resolution occurred"},
        ErrorCase{"NoData", {ResolverCondition::NoData, 4}, "No data record"},
        ErrorCase{"OtherNegative", {ResolverCondition::Other, -10}, "Error #4294967286"},
        ErrorCase{"OtherPositive", {ResolverCondition::Other, 24}, "Error #24"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LookupIpv6, SkipsOtherFamiliesAndStoresTheFirstFifteen)
{
    ScriptedResolver resolver;
    Resolver::AddressInfo info;
    // IPv4 entries stand before the first IPv6 entry and after the second, so a skipped entry that
    // used up a slot or a count would shift the records that follow.
    info.entries.push_back(ScriptedResolver::ipv4Entry("192.0.2.1"));
    // The decimal digits are read as a hexadecimal group, so "2001:db8::10" is group 0x10. The
    // seventeen addresses are still distinct and print back as the same text.
    for (int i = 1; i <= 17; ++i) {
        info.entries.push_back(ScriptedResolver::ipv6Entry("2001:db8::" + std::to_string(i)));
        if (i == 2)
            info.entries.push_back(ScriptedResolver::ipv4Entry("192.0.2.2"));
    }
    resolver.setAddressInfo(info);
    for (int i = 1; i <= 17; ++i) {
        // 2001:db8::4 gets no name, which must leave the host of record 3 empty and its neighbours
        // untouched.
        if (i != 4)
            resolver.setNameInfo(ScriptedResolver::ipv6("2001:db8::" + std::to_string(i)),
                                 hostName(i));
    }

    const RecordingReporter r = run(resolver, kIpv6, "v6.nimbrel.test");

    ASSERT_EQ(recordCount(r.result), 15);
    // The IPv6 entries only.
    EXPECT_EQ(r.result.addressesFound, 17);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(recordAddress(r.result, i), std::string("2001:db8::" + std::to_string(i + 1)));
        EXPECT_EQ(recordHost(r.result, i), i == 3 ? std::string() : hostName(i + 1));
    }
    EXPECT_EQ(ipText(r.result), "2001:db8::1");
    EXPECT_EQ(hostText(r.result), "host1.nimbrel.test");
    // The IPv6 forward step runs one ahead: the first record reports 2 and the fourteenth 15. The
    // fifteenth would be 16 and is held at 15, and the step's own closing position adds the second
    // "pos 15". The reverse step ends with a repeated "pos 15" as well.
    EXPECT_THAT(r.events, ElementsAreArray(concat({{"pos 0", "range 15"},
                                                   steps(2, 15),
                                                   {"pos 15", "pos 15", "pos 0", "range 15"},
                                                   steps(1, 15),
                                                   {"pos 15", "done"}})));
    // One forward call plus fifteen reverse calls. Neither the two IPv4 entries nor the two IPv6
    // addresses past the limit are looked up.
    EXPECT_EQ(resolver.calls().size(), 16u);
}

// Every position reported lies within the latest range, also when the
// forward step fills all fifteen records (where IPv6 runs one step ahead).
TEST(LookupProgress, PositionNeverLeavesTheRange)
{
    for (const IpVersion ipVersion : {kIpv4, kIpv6}) {
        // One record, exactly the limit, and one more than the limit.
        for (const int count : {1, 15, 16}) {
            SCOPED_TRACE(testing::Message()
                         << (ipVersion == kIpv4 ? "IPv4, " : "IPv6, ") << count << " addresses");
            ScriptedResolver resolver;
            Resolver::HostEntry host;
            Resolver::AddressInfo info;
            for (int i = 1; i <= count; ++i) {
                host.addresses.push_back(ScriptedResolver::ipv4(dotted(i)));
                info.entries.push_back(
                    ScriptedResolver::ipv6Entry("2001:db8::" + std::to_string(i)));
            }
            resolver.setHostEntry(host);
            resolver.setAddressInfo(info);

            const RecordingReporter r = run(resolver, ipVersion);
            // min(16, 15) gives 15, so the run with sixteen addresses has to fill the last slot
            // and still keep its positions in range.
            EXPECT_EQ(recordCount(r.result), std::min(count, 15));
            // A run reports "pos 0" before its first range. Starting from 0 lets that event pass
            // and would reject any higher position sent too early.
            int range = 0;
            for (const std::string& event : r.events) {
                // The prefixes are six and four characters long, which is where the numbers start.
                // "done" matches neither branch and is passed over.
                if (event.starts_with("range ")) {
                    range = std::stoi(event.substr(6));
                } else if (event.starts_with("pos ")) {
                    EXPECT_THAT(std::stoi(event.substr(4)),
                                testing::AllOf(testing::Ge(0), testing::Le(range)))
                        << event << " with range " << range;
                }
            }
        }
    }
}

TEST(LookupIpv6, FailedFirstReverseLookupEmptiesTheHostText)
{
    ScriptedResolver resolver;
    resolver.setAddressInfo(
        {{ScriptedResolver::ipv6Entry("2001:db8::1"), ScriptedResolver::ipv6Entry("2001:db8::2")},
         std::nullopt});
    // Only the second address has a name. The host text must stay that of the first record, empty
    // here, and not move on to the next name found.
    resolver.setNameInfo(ScriptedResolver::ipv6("2001:db8::2"), "two.nimbrel.test");
    const RecordingReporter r = run(resolver, kIpv6);
    EXPECT_EQ(hostText(r.result), "");
    EXPECT_EQ(recordHost(r.result, 1), "two.nimbrel.test");
    // Two records move the forward step to 2 and 3. In the reverse step the lookup that found no
    // name still moves the bar to 1, and the closing repeat gives the second "pos 2".
    EXPECT_THAT(r.events,
                ElementsAreArray({"pos 0", "range 15", "pos 2", "pos 3", "pos 15", "pos 0",
                                  "range 2", "pos 1", "pos 2", "pos 2", "done"}));
}

TEST(LookupIpv6, SuccessWithoutAnIpv6EntryLeavesPleaseWait)
{
    ScriptedResolver resolver;
    // The call succeeds, but its one entry belongs to the other family. That gives a status of its
    // own, distinct from a resolver failure and from an IPv4 success without addresses.
    resolver.setAddressInfo({{ScriptedResolver::ipv4Entry("192.0.2.1")}, std::nullopt});
    const RecordingReporter r = run(resolver, kIpv6);
    EXPECT_EQ(r.result.status, LookupStatus::NoAddressOfVersion);
    EXPECT_EQ(recordCount(r.result), 0);
    EXPECT_EQ(ipText(r.result), "Please Wait");
    EXPECT_EQ(hostText(r.result), "Please Wait");
    // The closing position of the IPv6 reverse step appears even for a range of 0, as a second
    // "pos 0" that the empty IPv4 run does not have.
    EXPECT_THAT(r.events, ElementsAreArray({"pos 0", "range 15", "pos 15", "pos 0", "range 0",
                                            "pos 0", "done"}));
}

TEST(LookupIpv6, NotSupportedMakesNoCallAndNoProgress)
{
    ScriptedResolver resolver;
    // Support is checked before anything else: the forward call is never made, and "done" is the
    // single event.
    resolver.setIpv6Supported(false);
    const RecordingReporter r = run(resolver, kIpv6);
    EXPECT_EQ(r.result.status, LookupStatus::Ipv6Unsupported);
    EXPECT_EQ(ipText(r.result), "IPv6 is not supported");
    EXPECT_EQ(hostText(r.result), "IPv6 is not supported");
    EXPECT_EQ(recordCount(r.result), 0);
    EXPECT_TRUE(resolver.calls().empty());
    EXPECT_THAT(r.events, ElementsAreArray({"done"}));
}

// A text that cannot be made is empty, a scoped text does not parse back, and
// neither is looked up with another record's address.
TEST(LookupIpv6, UnprintableAndScopedAddressesGetNoReverseLookup)
{
    ScriptedResolver resolver;
    // The third entry carries zone 7 and the fourth a ten-digit zone. The eight full groups of the
    // fourth need at least 39 characters and "%4000000000" another 11, 50 in all, against the 45
    // that INET6_ADDRSTRLEN leaves beside the terminator.
    resolver.setAddressInfo(
        {{ScriptedResolver::ipv6Entry("2001:db8::1"), ScriptedResolver::ipv6Entry("2001:db8::2"),
          ScriptedResolver::ipv6Entry("fe80::3", 7),
          ScriptedResolver::ipv6Entry("1111:2222:3333:4444:5555:6666:123.123.123.123",
                                      4000000000u)},
         std::nullopt});
    // failTextFor takes a vector of bytes, so the fixed-size address is copied into one.
    const auto two = ScriptedResolver::ipv6("2001:db8::2");
    resolver.failTextFor(std::vector<std::uint8_t>(two.begin(), two.end()));
    resolver.setNameInfo(ScriptedResolver::ipv6("2001:db8::1"), "one.nimbrel.test");

    const RecordingReporter r = run(resolver, kIpv6);

    ASSERT_EQ(recordCount(r.result), 4);
    EXPECT_EQ(recordAddress(r.result, 1), "");
    EXPECT_EQ(recordAddress(r.result, 2), "fe80::3%7");
    // Too long for an address text once its zone is added.
    EXPECT_EQ(recordAddress(r.result, 3), "");
    EXPECT_EQ(recordHost(r.result, 0), "one.nimbrel.test");
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(recordHost(r.result, i), "") << i;
    // Of four records only the first has a text that can be made and read back, so there is one
    // reverse call, and the order of the calls is fixed.
    EXPECT_THAT(resolver.calls(),
                ElementsAreArray({"addressInfo q.nimbrel.test", "nameInfo 2001:db8::1"}));
    // The reverse step counts 1 to 4 although three records are not looked up. IPv4 differs here:
    // its skipped broadcast address leaves a gap in the positions.
    EXPECT_THAT(r.events, ElementsAreArray(concat({{"pos 0", "range 15"},
                                                   steps(2, 5),
                                                   {"pos 15", "pos 0", "range 4"},
                                                   steps(1, 4),
                                                   {"pos 4", "done"}})));
}

// Asked for another number of records, a lookup keeps that many, or every
// address for all; the addresses found are counted the same either way.
TEST(LookupRecordLimit, KeepsAsManyAsAskedFor)
{
    // A limit to ask for and the number of records it should leave out of twenty addresses; kept
    // is a size_t to match records.size().
    struct Row
    {
        IpVersion ipVersion;
        int maxRecords;
        std::size_t kept;
    };
    // Limits below the number of addresses cut the list, also above the default of fifteen, as 17
    // does. A limit of 40 does not pad the result beyond the 20 found, and 0 keeps them all.
    for (const Row& row : {Row{kIpv4, 3, 3}, Row{kIpv4, LookupRequest::kAllRecords, 20},
                           Row{kIpv4, 40, 20}, Row{kIpv6, 17, 17}, Row{kIpv6, 0, 20}}) {
        SCOPED_TRACE(testing::Message()
                     << (row.ipVersion == kIpv4 ? 4 : 6) << " " << row.maxRecords);
        ScriptedResolver resolver;
        Resolver::HostEntry host;
        Resolver::AddressInfo info;
        for (int i = 1; i <= 20; ++i) {
            host.addresses.push_back(ScriptedResolver::ipv4("192.0.2." + std::to_string(i)));
            info.entries.push_back(ScriptedResolver::ipv6Entry("2001:db8::" + std::to_string(i)));
            resolver.setReverseName(ScriptedResolver::ipv4("192.0.2." + std::to_string(i)),
                                    hostName(i));
            resolver.setNameInfo(ScriptedResolver::ipv6("2001:db8::" + std::to_string(i)),
                                 hostName(i));
        }
        resolver.setHostEntry(host);
        resolver.setAddressInfo(info);
        const RecordingReporter r = run(resolver, row.ipVersion, "q.nimbrel.test", row.maxRecords);
        // Stops the test on a wrong size, because the loop below uses operator[], which does not
        // check its index.
        ASSERT_EQ(r.result.records.size(), row.kept);
        EXPECT_EQ(r.result.addressesFound, 20);
        for (std::size_t i = 0; i < row.kept; ++i)
            EXPECT_EQ(r.result.records[i].hostName, hostName(static_cast<int>(i) + 1)) << i;
    }
}

// The reverse step of an IPv6 address without a name gives the address's own
// text, which the record marks as no name; a name, or nothing, is not.
TEST(LookupIpv6, AnAddressWithoutANameIsMarked)
{
    ScriptedResolver resolver;
    resolver.setAddressInfo(
        {{ScriptedResolver::ipv6Entry("2001:db8::1"), ScriptedResolver::ipv6Entry("2001:db8::2"),
          ScriptedResolver::ipv6Entry("2001:db8::3")},
         {}});
    // The scripted answer equals the address's own text, which is how a numeric result is told
    // from a real name.
    resolver.setNameInfo(ScriptedResolver::ipv6("2001:db8::1"), "2001:db8::1");
    resolver.setNameInfo(ScriptedResolver::ipv6("2001:db8::2"), "two.nimbrel.test");
    const RecordingReporter r = run(resolver, kIpv6);
    ASSERT_EQ(recordCount(r.result), 3);
    EXPECT_EQ(r.result.records[0], (LookupRecord{"2001:db8::1", "2001:db8::1", true}));
    EXPECT_EQ(r.result.records[1], (LookupRecord{"2001:db8::2", "two.nimbrel.test", false}));
    // No answer is scripted for the third address. The empty host is a failed lookup, so it is not
    // marked as an address standing in for a name.
    EXPECT_EQ(r.result.records[2], (LookupRecord{"2001:db8::3", "", false}));
    // The mark does not change what the window shows: the numeric text still appears as the host.
    EXPECT_EQ(hostText(r.result), "2001:db8::1");
}

// Only a temporary or unrecoverable failure asks the name servers why,
// once, for the name and version looked up; every other end keeps no
// detail.
TEST(LookupFailureDetail, AskedOnlyWhenTheNameServersFailed)
{
    struct Row
    {
        std::optional<ResolverCondition> condition; // none: found
        bool asked;
    };
    // The six error conditions and one success, each run for both versions below.
    const Row rows[] = {{ResolverCondition::TryAgain, true},
                        {ResolverCondition::NoRecovery, true},
                        {ResolverCondition::HostNotFound, false},
                        {ResolverCondition::NoData, false},
                        {ResolverCondition::NetworkDown, false},
                        {ResolverCondition::Other, false},
                        {std::nullopt, false}};
    for (const Row& row : rows) {
        for (const IpVersion ipVersion : {kIpv4, kIpv6}) {
            SCOPED_TRACE(testing::Message()
                         << (row.condition ? static_cast<int>(*row.condition) : -1) << " "
                         << (ipVersion == kIpv4 ? 4 : 6));
            ScriptedResolver resolver;
            std::optional<ResolverError> error;
            if (row.condition)
                error = ResolverError{*row.condition, 1};
            // The same error goes into both answers, so one setup serves either version. Without
            // an error the single address makes the lookup succeed.
            resolver.setHostEntry({{ScriptedResolver::ipv4("192.0.2.1")}, error});
            resolver.setAddressInfo({{ScriptedResolver::ipv6Entry("2001:db8::1")}, error});
            // The detail is on offer in all rows, also where it must not be asked for. A run that
            // asked needlessly would return it and fail the comparison below.
            resolver.setFailureDetail({FailureCause::NoAnswer, 10});
            const RecordingReporter r = run(resolver, ipVersion);
            // The logged call contains the name and the version, so asking about the wrong one of
            // either does not count.
            const std::string asked =
                std::string("explainFailure q.nimbrel.test ") + (ipVersion == kIpv4 ? "4" : "6");
            EXPECT_EQ(std::ranges::count(resolver.calls(), asked), row.asked ? 1 : 0);
            // Where nothing was asked, the result keeps a default-constructed detail.
            const FailureDetail expected =
                row.asked ? FailureDetail{FailureCause::NoAnswer, 10} : FailureDetail{};
            EXPECT_EQ(r.result.detail, expected);
        }
    }
}

// A mapped error next to the one expected. The mapping has already run when the case is built, so
// the test body only has to compare the two.
struct MappingCase
{
    const char* name;
    ResolverError actual;
    ResolverError expected;
};

class ResolverErrorMapping : public ::testing::TestWithParam<MappingCase>
{
};

TEST_P(ResolverErrorMapping, MapsOntoTheCondition)
{
    EXPECT_EQ(GetParam().actual, GetParam().expected);
}

// For EAI_SYSTEM the second argument, an errno value, picks the condition and is the code that is
// kept: ENETDOWN gives NetworkDown, ENOMEM gives Other. For the remaining codes the first argument
// is kept, and one without a condition of its own, such as EAI_MEMORY, becomes Other.
INSTANTIATE_TEST_SUITE_P(
    Codes, ResolverErrorMapping,
    ::testing::Values(
        MappingCase{"EaiNoname",
                    addressInfoError(EAI_NONAME, 0),
                    {ResolverCondition::HostNotFound, EAI_NONAME}},
        MappingCase{
            "EaiAgain", addressInfoError(EAI_AGAIN, 0), {ResolverCondition::TryAgain, EAI_AGAIN}},
        MappingCase{
            "EaiFail", addressInfoError(EAI_FAIL, 0), {ResolverCondition::NoRecovery, EAI_FAIL}},
        MappingCase{
            "EaiNodata", addressInfoError(EAI_NODATA, 0), {ResolverCondition::NoData, EAI_NODATA}},
        MappingCase{"EaiSystemNetDown",
                    addressInfoError(EAI_SYSTEM, ENETDOWN),
                    {ResolverCondition::NetworkDown, ENETDOWN}},
        MappingCase{"EaiSystemOther",
                    addressInfoError(EAI_SYSTEM, ENOMEM),
                    {ResolverCondition::Other, ENOMEM}},
        MappingCase{
            "EaiMemory", addressInfoError(EAI_MEMORY, 0), {ResolverCondition::Other, EAI_MEMORY}}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
