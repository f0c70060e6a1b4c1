// SPDX-License-Identifier: MIT
// How a finished lookup becomes a query's outcome and the run's exit status.

#include "cli/QueryOutcome.h"

#include "lookup/LookupResult.h"
#include "lookup/ResolverError.h"

#include <gtest/gtest.h>

namespace {

using Status = QueryOutcome::Status;

// A result as the lookup leaves it when it fails or finds nothing: no
// records and the text in both boxes.
LookupResult withoutRecords(const QString& text)
{
    LookupResult result;
    result.ipText = text;
    result.hostText = text;
    return result;
}

struct StatusCase
{
    const char* name;
    LookupResult result;
    Status status;
    QString error;
};

class OutcomeOfAResult : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(OutcomeOfAResult, StatusAndText)
{
    const StatusCase& c = GetParam();
    const QueryOutcome outcome = QueryOutcome::fromResult(QStringLiteral("q"), 1, c.result);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(outcome.query, QStringLiteral("q"));
    EXPECT_EQ(outcome.ipv, 1);
}

const QString kNotFound = resolverErrorText({ResolverCondition::HostNotFound, 0});
const QString kNoData = resolverErrorText({ResolverCondition::NoData, 0});
const QString kTryAgain = resolverErrorText({ResolverCondition::TryAgain, 0});
const QString kOther = resolverErrorText({ResolverCondition::Other, 77});

INSTANTIATE_TEST_SUITE_P(
    Cases, OutcomeOfAResult,
    ::testing::Values(
        StatusCase{"HostNotFound", withoutRecords(kNotFound), Status::NotFound, kNotFound},
        StatusCase{"NoData", withoutRecords(kNoData), Status::NotFound, kNoData},
        StatusCase{"TemporaryFailure", withoutRecords(kTryAgain), Status::Failed, kTryAgain},
        StatusCase{"OtherError", withoutRecords(kOther), Status::Failed, kOther},
        StatusCase{"Ipv6Unsupported", withoutRecords(ipv6NotSupportedText()), Status::Failed,
                   ipv6NotSupportedText()},
        StatusCase{"HelperFailure", withoutRecords(QStringLiteral("The lookup failed")),
                   Status::Failed, QStringLiteral("The lookup failed")},
        StatusCase{"NoAddressOfTheFamilyIpv4", withoutRecords(QString()), Status::NotFound, {}},
        StatusCase{"NoAddressOfTheFamilyIpv6", LookupResult{}, Status::NotFound, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(OutcomeOfAResult, RecordsInOrderUpToTheCount)
{
    LookupResult result;
    result.addresses[0] = QStringLiteral("192.0.2.2");
    result.hostNames[0] = QStringLiteral("b.test");
    result.addresses[1] = QStringLiteral("192.0.2.1");
    result.addresses[2] = QStringLiteral("192.0.2.9"); // beyond the count
    result.recordCount = 2;
    result.ipText = result.addresses[0];
    result.hostText = result.hostNames[0];

    const QueryOutcome outcome = QueryOutcome::fromResult(QStringLiteral("q"), 0, result);
    EXPECT_EQ(outcome.status, Status::Found);
    EXPECT_TRUE(outcome.error.isEmpty());
    ASSERT_EQ(outcome.records.size(), 2u);
    EXPECT_EQ(outcome.records[0].address, QStringLiteral("192.0.2.2"));
    EXPECT_EQ(outcome.records[0].host, QStringLiteral("b.test"));
    EXPECT_EQ(outcome.records[1].address, QStringLiteral("192.0.2.1"));
    EXPECT_TRUE(outcome.records[1].host.isEmpty());
}

TEST(OutcomeOfATimeout, FailsWithTheTimeInTheText)
{
    const QueryOutcome outcome = QueryOutcome::timedOut(QStringLiteral("q"), 0, 1500);
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_EQ(outcome.error, QStringLiteral("The lookup did not finish within 1.5 s"));
}

} // namespace
