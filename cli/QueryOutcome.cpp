// SPDX-License-Identifier: MIT
#include "cli/QueryOutcome.h"

#include "lookup/LookupTexts.h"

namespace {

// Turns a lookup's result, a time-out or a refusal into the one outcome form that gets printed,
// and the worst status of a run into an exit status. fromResult relies on statusOf for the verdict
// and then adds texts and time; timedOut and refused have no result to judge and set Failed
// themselves.
QueryOutcome::Status statusOf(const LookupResult& result)
{
    using Status = QueryOutcome::Status;
    switch (result.status) {
    case LookupStatus::Found:
        return result.records.empty() ? Status::NotFound : Status::Found;
    case LookupStatus::NoAddressOfVersion:
        return Status::NotFound;
    case LookupStatus::ResolverFailed:
        return result.error.condition == ResolverCondition::HostNotFound ||
                       result.error.condition == ResolverCondition::NoData
                   ? Status::NotFound
                   : Status::Failed;
    // Named one by one without a default, so a compiler's switch warning can point out a status
    // added later.
    case LookupStatus::Ipv6Unsupported:
    case LookupStatus::TimedOut:
    case LookupStatus::HelperFailed:
    case LookupStatus::Stopped:
    case LookupStatus::Pending:
        break;
    }
    return Status::Failed;
}

} // namespace

QueryOutcome QueryOutcome::fromResult(const QString& query, IpVersion ipVersion,
                                      const LookupResult& result)
{
    // The values follow the order of the struct's members, so reordering those members means
    // changing this list too.
    QueryOutcome outcome{query,          ipVersion,           statusOf(result),
                         result.records, failureText(result), result.addressesFound};
    outcome.detail = failureDetailText(result.detail);
    // Only Failed gets the stand-by text: a NotFound outcome may keep an empty one.
    if (outcome.status == Status::Failed && outcome.error.isEmpty())
        outcome.error = QStringLiteral("The lookup did not finish");
    if (result.status == LookupStatus::Found || result.status == LookupStatus::NoAddressOfVersion ||
        result.status == LookupStatus::ResolverFailed)
        outcome.elapsedMs = result.elapsedMs;
    return outcome;
}

QueryOutcome QueryOutcome::timedOut(const QString& query, IpVersion ipVersion, int timeoutMs)
{
    // Six significant digits without trailing zeros: 1500 ms reads as 1.5 s and 2000 ms as 2 s.
    const QString text = QStringLiteral("The lookup did not finish within %1 s")
                             .arg(QString::number(timeoutMs / 1000.0, 'g', 6));
    return QueryOutcome{query, ipVersion, Status::Failed, {}, text};
}

QueryOutcome QueryOutcome::refused(const QString& query, IpVersion ipVersion, const QString& reason)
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
