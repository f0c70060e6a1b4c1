// SPDX-License-Identifier: MIT
// How a finished lookup becomes a query's outcome and the run's exit status:
// one row per lookup status, decided by the status alone.

#include "cli/QueryOutcome.h"

#include "resolve/LookupResult.h"

#include <gtest/gtest.h>

namespace {

using Status = QueryOutcome::Status;

// The base of the results in this file: records and addressesFound keep their defaults, so a test
// that needs them fills them in afterwards.
LookupResult ended(LookupStatus status, ResolverError error = {})
{
    LookupResult result;
    result.status = status;
    result.error = error;
    // Set for untimed rows too, so these prove that fromResult drops a time that was there.
    result.elapsedMs = 12;
    return result;
}

// The code matters to the Other row, where 77 must come out as "Error #77"; the other callers
// leave it 0.
LookupResult failed(ResolverCondition condition, int code = 0)
{
    return ended(LookupStatus::ResolverFailed, {condition, code});
}

// The name becomes the end of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct StatusCase
{
    const char* name;
    LookupResult result;
    Status status;
    QString error;
    bool timed = true; // whether the outcome carries the lookup's time
};

// Instantiated as Cases/OutcomeOfAResult, so the filter OutcomeOfAResult.* runs just the plain
// tests of that name further down.
class OutcomeOfAResult : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(OutcomeOfAResult, StatusAndText)
{
    const StatusCase& c = GetParam();
    const QueryOutcome outcome =
        QueryOutcome::fromResult(QStringLiteral("q"), IpVersion::Ipv6, c.result);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.error, c.error);
    // A timed row expects 12, any other an empty optional, which differs from a time of 0.
    EXPECT_EQ(outcome.elapsedMs, c.timed ? std::optional<int>(c.result.elapsedMs) : std::nullopt);
    EXPECT_EQ(outcome.query, QStringLiteral("q"));
    EXPECT_EQ(outcome.ipVersion, IpVersion::Ipv6);
}

// Found alone is no hit: the row that adds no records expects NotFound with an empty text, while
// RecordsInTheirOrder adds two and expects Found.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutcomeOfAResult,
    ::testing::Values(
        StatusCase{"HostNotFound", failed(ResolverCondition::HostNotFound), Status::NotFound,
                   "Host not found"},
        StatusCase{"NoData", failed(ResolverCondition::NoData), Status::NotFound, "No data record"},
        StatusCase{"TemporaryFailure", failed(ResolverCondition::TryAgain), Status::Failed,
                   "A temporary failure in name resolution occurred."},
        StatusCase{"OtherError", failed(ResolverCondition::Other, 77), Status::Failed, "Error #77"},
        StatusCase{"Ipv6Unsupported", ended(LookupStatus::Ipv6Unsupported), Status::Failed,
                   "IPv6 is not supported", false},
        StatusCase{"HelperFailure", ended(LookupStatus::HelperFailed), Status::Failed,
                   "The lookup failed", false},
        StatusCase{"NoAddressIpv4", ended(LookupStatus::Found), Status::NotFound, {}},
        StatusCase{"NoAddressOfTheFamilyIpv6",
                   ended(LookupStatus::NoAddressOfVersion),
                   Status::NotFound,
                   {}},
        // Never not found, though none has a failure text of its own.
        StatusCase{"TimedOut", ended(LookupStatus::TimedOut), Status::Failed,
                   "The lookup did not finish", false},
        StatusCase{"Stopped", ended(LookupStatus::Stopped), Status::Failed,
                   "The lookup did not finish", false},
        StatusCase{"Pending", ended(LookupStatus::Pending), Status::Failed,
                   "The lookup did not finish", false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(OutcomeOfAResult, RecordsInTheirOrder)
{
    LookupResult result = ended(LookupStatus::Found);
    // Sorting by address or by name would swap these two, so equality below shows that the order
    // is kept. The empty name must come through as well.
    result.records = {{"192.0.2.2", "b.test"}, {"192.0.2.1", ""}};
    result.addressesFound = 2;

    const QueryOutcome outcome =
        QueryOutcome::fromResult(QStringLiteral("q"), IpVersion::Ipv4, result);
    EXPECT_EQ(outcome.status, Status::Found);
    EXPECT_TRUE(outcome.error.isEmpty());
    EXPECT_EQ(outcome.records, result.records);
    EXPECT_EQ(outcome.addressesFound, 2);
}

TEST(OutcomeOfAResult, FailureKeepsWhatTheNameServersSaid)
{
    LookupResult result = failed(ResolverCondition::TryAgain);
    // The cause and its 10 seconds come out as a sentence in the outcome's detail, apart from the
    // general text in error.
    result.detail = {FailureCause::NoAnswer, 10};
    const QueryOutcome outcome =
        QueryOutcome::fromResult(QStringLiteral("q"), IpVersion::Ipv4, result);
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_EQ(outcome.detail, QStringLiteral("no name server answered within 10 s"));
}

TEST(OutcomeOfATimeout, FailsWithTheTimeInTheText)
{
    // Needs no LookupResult: the limit in milliseconds goes straight into the text, 1500 as "1.5
    // s", whereas the TimedOut row above expects a text without a time.
    const QueryOutcome outcome = QueryOutcome::timedOut(QStringLiteral("q"), IpVersion::Ipv4, 1500);
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_EQ(outcome.error, QStringLiteral("The lookup did not finish within 1.5 s"));
}

} // namespace
