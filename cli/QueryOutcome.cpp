// SPDX-License-Identifier: MIT
#include "cli/QueryOutcome.h"

#include "lookup/LookupTexts.h"

namespace {

// Whether a failed lookup says only that the name has no address.
bool saysAbsent(const LookupResult& result)
{
    return result.status == LookupStatus::ResolverFailed &&
           (result.error.condition == ResolverCondition::HostNotFound ||
            result.error.condition == ResolverCondition::NoData);
}

} // namespace

QueryOutcome QueryOutcome::fromResult(const QString& query, IpVersion ipVersion,
                                      const LookupResult& result)
{
    QueryOutcome outcome{query,         ipVersion, Status::Found, result.records,
                         failureText(result), result.addressesFound};
    if (!outcome.records.empty())
        return outcome;
    outcome.status = outcome.error.isEmpty() || saysAbsent(result) ? Status::NotFound
                                                                     : Status::Failed;
    return outcome;
}

QueryOutcome QueryOutcome::timedOut(const QString& query, IpVersion ipVersion, int timeoutMs)
{
    const QString text = QStringLiteral("The lookup did not finish within %1 s")
                             .arg(QString::number(timeoutMs / 1000.0, 'g', 6));
    return QueryOutcome{query, ipVersion, Status::Failed, {}, text};
}

QueryOutcome QueryOutcome::refused(const QString& query, IpVersion ipVersion,
                                   const QString& reason)
{
    return QueryOutcome{query, ipVersion, Status::Failed, {}, reason};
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
