// SPDX-License-Identifier: MIT
#include "cli/QueryOutcome.h"

#include "lookup/LookupResult.h"
#include "lookup/ResolverError.h"

std::vector<QueryOutcome::Record> QueryOutcome::recordsOf(const LookupResult& result)
{
    std::vector<Record> records;
    for (int i = 0; i < result.recordCount; ++i)
        records.push_back({result.addresses[i], result.hostNames[i]});
    return records;
}

QueryOutcome QueryOutcome::fromResult(const QString& query, int ipv, const LookupResult& result)
{
    QueryOutcome outcome{query, ipv, Status::Found, recordsOf(result), {}, result.addressesFound};
    if (!outcome.records.empty())
        return outcome;

    outcome.status = Status::NotFound;
    // An IPv6 lookup that finds no IPv6 address leaves the window's waiting
    // text in place; an IPv4 one leaves the boxes empty. Neither is a failure.
    if (result.ipText.isEmpty() || result.ipText == LookupResult::pleaseWaitText())
        return outcome;
    outcome.error = result.ipText;
    const bool absent = outcome.error == resolverErrorText({ResolverCondition::HostNotFound, 0}) ||
                        outcome.error == resolverErrorText({ResolverCondition::NoData, 0});
    if (!absent)
        outcome.status = Status::Failed;
    return outcome;
}

QueryOutcome QueryOutcome::timedOut(const QString& query, int ipv, int timeoutMs)
{
    const QString text = QStringLiteral("The lookup did not finish within %1 s")
                             .arg(QString::number(timeoutMs / 1000.0, 'g', 6));
    return QueryOutcome{query, ipv, Status::Failed, {}, text};
}

QueryOutcome QueryOutcome::refused(const QString& query, int ipv, const QString& reason)
{
    return QueryOutcome{query, ipv, Status::Failed, {}, reason};
}

int exitStatusFor(QueryOutcome::Status worst)
{
    switch (worst) {
    case QueryOutcome::Status::Found:
        return 0;
    case QueryOutcome::Status::NotFound:
        return 2;
    case QueryOutcome::Status::Failed:
        break;
    }
    return 1;
}
