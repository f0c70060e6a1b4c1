// SPDX-License-Identifier: MIT
// What nimbrel-lookup prints for an outcome, and in which order outcomes
// that finish out of order are printed.

#include "cli/OrderedOutput.h"
#include "cli/OutputFormat.h"
#include "lookup/RecordLines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Status = QueryOutcome::Status;

// The second record has no host name, so each test using this also covers an empty host. The
// detail, the count of addresses found and the elapsed time keep their defaults.
QueryOutcome found(const QString& query)
{
    return QueryOutcome{
        query, IpVersion::Ipv4, Status::Found, {{"192.0.2.1", "a.test"}, {"192.0.2.2", ""}}, {}};
}

// Uses IPv6 where found() uses IPv4, so a test that runs both sees both modes.
QueryOutcome failed(const QString& query)
{
    return QueryOutcome{
        query, IpVersion::Ipv6, Status::Failed, {}, QStringLiteral("Host not found")};
}

TEST(TextOutput, OneLinePerRecordWithTheQueryFirstWhenLabelled)
{
    const QueryOutcome outcome = found(QStringLiteral("bücher.test"));
    // The tab stays even when the host is empty, so a line splits into two fields either way.
    EXPECT_EQ(textBlock(outcome, false), QByteArray("192.0.2.1\ta.test\n192.0.2.2\t\n"));
    // The literal is split after \xbc because a hex escape takes in every hex digit that follows,
    // and the "c" of "cher" is one.
    EXPECT_EQ(textBlock(outcome, true), QByteArray("b\xc3\xbc"
                                                   "cher.test\n192.0.2.1\ta.test\n192.0.2.2\t\n"));
    EXPECT_TRUE(textError(outcome).isEmpty());
    // The window copies the same lines with its platform's line ends.
    EXPECT_EQ(recordLines(outcome.records, u"\r\n"),
              QStringLiteral("192.0.2.1\ta.test\r\n192.0.2.2\t\r\n"));
}

TEST(TextOutput, FailureGoesToTheErrorStream)
{
    const QueryOutcome outcome = failed(QStringLiteral("missing.test"));
    EXPECT_TRUE(textBlock(outcome, false).isEmpty());
    // With labels on, a failed query still gets its heading on standard output, with no records
    // under it; the reason goes to the error stream alone.
    EXPECT_EQ(textBlock(outcome, true), QByteArray("missing.test\n"));
    EXPECT_EQ(textError(outcome), QByteArray("nimbrel-lookup: missing.test: Host not found\n"));
}

// Queries reach the output as typed, so JSON must survive whatever a line
// of input holds.
TEST(JsonOutput, OneParsableLinePerQuery)
{
    // Quotes, backslashes, control characters and non-ASCII letters must all come back unchanged
    // after parsing. The third literal is split after \x01 because the "c" of "control" would be
    // read as part of the escape.
    for (const QString& query :
         {QStringLiteral("plain.test"), QStringLiteral("quote\" back\\slash"),
          QStringLiteral("tab\tand\x01"
                         "control"),
          QStringLiteral("bücher.тест")}) {
        for (const QueryOutcome& outcome : {found(query), failed(query)}) {
            const QByteArray line = jsonLine(outcome);
            ASSERT_TRUE(line.endsWith('\n'));
            // One newline in all, together with the check that the line ends in one, means none is
            // left raw inside the JSON.
            EXPECT_EQ(line.count('\n'), 1) << line.toStdString();
            QJsonParseError error;
            const QJsonObject object = QJsonDocument::fromJson(line, &error).object();
            ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
            EXPECT_EQ(object.value(QStringLiteral("query")).toString(), query);
            EXPECT_EQ(object.value(QStringLiteral("mode")).toString(),
                      outcome.ipVersion == IpVersion::Ipv4 ? QStringLiteral("IPv4")
                                                           : QStringLiteral("IPv6"));
            const QJsonArray records = object.value(QStringLiteral("records")).toArray();
            // Must stop the test on a mismatch, since the loop below uses the JSON array's indexes
            // on outcome.records.
            ASSERT_EQ(records.size(), static_cast<qsizetype>(outcome.records.size()));
            for (qsizetype i = 0; i < records.size(); ++i) {
                const QJsonObject record = records.at(i).toObject();
                EXPECT_EQ(record.value(QStringLiteral("address")).toString().toStdString(),
                          outcome.records[i].address);
                EXPECT_EQ(record.value(QStringLiteral("host")).toString().toStdString(),
                          outcome.records[i].hostName);
            }
            // A missing key also reads as an empty string, so the comparison of the text below
            // cannot tell an absent error from an empty one; this check does.
            EXPECT_EQ(object.contains(QStringLiteral("error")), !outcome.error.isEmpty());
            EXPECT_EQ(object.value(QStringLiteral("error")).toString(), outcome.error);
        }
    }
}

// Addresses left out are told only when the resolver gave more than were
// kept: as "found" in JSON, on standard error in text.
TEST(Output, AddressesLeftOutAreToldOnlyWhenThereAreAny)
{
    QueryOutcome outcome{QStringLiteral("many.test"), IpVersion::Ipv4, Status::Found, {}, {}};
    // The 15 records stay the same in both rounds; only the number the resolver is said to have
    // found changes.
    for (int i = 0; i < 15; ++i)
        outcome.records.push_back({"192.0.2." + std::to_string(i), ""});
    // With 20 found, JSON holds "found": 20 and the text says 15 of 20. With 15 found nothing was
    // left out, so both stay silent.
    for (const int found : {20, 15}) {
        outcome.addressesFound = found;
        const QJsonObject object = QJsonDocument::fromJson(jsonLine(outcome)).object();
        EXPECT_EQ(object.value(QStringLiteral("records")).toArray().size(), 15);
        // Reading a missing key gives Undefined, so this demands that the key is absent; a null
        // value would not match.
        EXPECT_EQ(object.value(QStringLiteral("found")),
                  found == 15 ? QJsonValue(QJsonValue::Undefined) : QJsonValue(found));
        EXPECT_EQ(textError(outcome),
                  found == 15
                      ? QByteArray()
                      : QByteArray("nimbrel-lookup: many.test: 15 of 20 addresses shown\n"));
    }
}

// The host box shows an IPv6 address without a name as its own text; the
// lines, JSON and the copied records give no host there.
TEST(Output, AnAddressWithoutANameHasNoHost)
{
    // The first record's host repeats its address and its third field is true, which marks it as
    // having no name. The second leaves that field at its default and keeps its host.
    const QueryOutcome outcome{QStringLiteral("norev.test"),
                               IpVersion::Ipv6,
                               Status::Found,
                               {{"2001:db8::c8", "2001:db8::c8", true}, {"2001:db8::1", "a.test"}},
                               {}};
    EXPECT_EQ(textBlock(outcome, false), QByteArray("2001:db8::c8\t\n2001:db8::1\ta.test\n"));
    EXPECT_EQ(recordLines(outcome.records, u"\r\n"),
              QStringLiteral("2001:db8::c8\t\r\n2001:db8::1\ta.test\r\n"));
    const QJsonArray records = QJsonDocument::fromJson(jsonLine(outcome))
                                   .object()
                                   .value(QStringLiteral("records"))
                                   .toArray();
    // Passes for an empty host and for an absent one, as both read as an empty string.
    EXPECT_EQ(records.at(0)[QStringLiteral("host")].toString(), QString());
    EXPECT_EQ(records.at(1)[QStringLiteral("host")].toString(), QStringLiteral("a.test"));
}

// What the name servers said follows the failure's text; the lookup's time
// goes to JSON only, and only when a lookup ran to its end.
TEST(Output, DetailAndTime)
{
    QueryOutcome outcome = failed(QStringLiteral("servfail.test"));
    outcome.error = QStringLiteral("A temporary failure in name resolution occurred.");
    outcome.detail = QStringLiteral("SERVFAIL: the name server failed");
    outcome.elapsedMs = 12;
    // The detail is added in brackets after the error text, whose own full stop is kept. The 12 ms
    // must not show up here.
    EXPECT_EQ(textError(outcome),
              QByteArray("nimbrel-lookup: servfail.test: A temporary failure in name resolution "
                         "occurred. (SERVFAIL: the name server failed)\n"));
    EXPECT_TRUE(textBlock(outcome, false).isEmpty());
    QJsonObject object = QJsonDocument::fromJson(jsonLine(outcome)).object();
    EXPECT_EQ(object.value(QStringLiteral("detail")).toString(), outcome.detail);
    EXPECT_EQ(object.value(QStringLiteral("ms")), QJsonValue(12));

    // Taking both values away from the same outcome must remove their keys, not leave an empty
    // string or a zero behind.
    outcome.detail.clear();
    outcome.elapsedMs.reset();
    object = QJsonDocument::fromJson(jsonLine(outcome)).object();
    EXPECT_FALSE(object.contains(QStringLiteral("detail")));
    EXPECT_FALSE(object.contains(QStringLiteral("ms")));
}

// Each row: the order in which the outcomes of queries 0..n-1 finish.
class OrderedOutputOrder : public ::testing::TestWithParam<std::vector<int>>
{
};

// Keeps its own record of which queries have arrived and, after each add, compares the length of
// the unbroken run from query 0 with what was written.
TEST_P(OrderedOutputOrder, WritesInQueryOrderAsSoonAsPossible)
{
    const std::vector<int>& arrival = GetParam();
    QStringList written;
    // Called once for each outcome let through, so the list records the real order of writing.
    OrderedOutput output([&](const QueryOutcome& outcome) { written << outcome.query; });
    std::vector<bool> arrived(arrival.size());
    for (int index : arrival) {
        // The query's text is its own index, which lets the last loop check the order from the
        // text alone.
        output.add(index, found(QString::number(index)));
        arrived[index] = true;
        // Everything up to the first query still running is out, nothing more.
        const auto ready = std::find(arrived.begin(), arrived.end(), false) - arrived.begin();
        EXPECT_EQ(output.written(), ready);
        EXPECT_EQ(written.size(), ready);
    }
    for (int i = 0; i < written.size(); ++i)
        EXPECT_EQ(written[i], QString::number(i));
}

// For 2, 0, 4, 1, 3 the number written after each add is 0, 1, 1, 3, 5: adding 1 also releases the
// waiting 2, and adding 3 releases 4. In the fully reversed row nothing is written until query 0
// arrives, then all four at once.
INSTANTIATE_TEST_SUITE_P(Orders, OrderedOutputOrder,
                         ::testing::Values(std::vector<int>{0, 1, 2, 3},
                                           std::vector<int>{3, 2, 1, 0},
                                           std::vector<int>{1, 0, 3, 2},
                                           std::vector<int>{2, 0, 4, 1, 3}));

TEST(OrderedOutput, WorstStatusFailedOutranksNotFound)
{
    OrderedOutput output([](const QueryOutcome&) {});
    // Before anything is added the result is Found, the mildest status, so a run without queries
    // counts as a success.
    EXPECT_EQ(output.worst(), Status::Found);
    output.add(0, QueryOutcome{QStringLiteral("a"), IpVersion::Ipv4, Status::NotFound, {}, {}});
    EXPECT_EQ(output.worst(), Status::NotFound);
    output.add(2, found(QStringLiteral("c"))); // not written yet: query 1 runs
    // Fills the gap, so b and then c are written. The Found of c coming after must not lower the
    // result again.
    output.add(1, failed(QStringLiteral("b")));
    EXPECT_EQ(output.worst(), Status::Failed);
}

} // namespace
