// SPDX-License-Identifier: MIT
#include "lookup/LookupTexts.h"

// Turns a lookup's result into the texts shown for it, in functions that keep no state between
// calls. lookupTexts chooses by status what the two boxes show and leaves failures to failureText,
// which passes a resolver failure on to resolverErrorText. failureWithDetail joins that same text
// with the cause worded by failureDetailText. recordCountDescription words the count and elapsed
// time, and relies on addressesShownText to tell whether addresses were left out.
QString resolverErrorText(const ResolverError& error)
{
    switch (error.condition) {
    case ResolverCondition::NetworkDown:
        return QStringLiteral("Network subsystem failed");
    case ResolverCondition::HostNotFound:
        return QStringLiteral("Host not found");
    case ResolverCondition::TryAgain:
        return QStringLiteral("A temporary failure in name resolution occurred.");
    case ResolverCondition::NoRecovery:
        return QStringLiteral("A nonrecoverable failure in name resolution occurred");
    case ResolverCondition::NoData:
        return QStringLiteral("No data record");
    case ResolverCondition::Other:
        break;
    }
    // Only Other gets here. The cast makes a negative code wrap: with a 32-bit unsigned, -2 is
    // shown as "Error #4294967294".
    return QStringLiteral("Error #%1").arg(static_cast<unsigned>(error.code));
}

QString failureDetailText(const FailureDetail& detail)
{
    switch (detail.cause) {
    case FailureCause::ServerFailed:
        return QStringLiteral("SERVFAIL: the name server failed");
    case FailureCause::Refused:
        return QStringLiteral("REFUSED: the name server refused the query");
    case FailureCause::NoAnswer:
        return QStringLiteral("no name server answered within %1 s").arg(detail.waitedSeconds);
    case FailureCause::Unknown:
        break;
    }
    return {};
}

QString failureWithDetail(const LookupResult& result)
{
    const QString detail = failureDetailText(result.detail);
    // A detail counts only beside ResolverFailed; with any other status it is ignored, even when
    // its cause is known.
    if (result.status != LookupStatus::ResolverFailed || detail.isEmpty())
        return {};
    // Both values go into a single arg() call, so a percent sign and digit inside the first text
    // could not be taken for the second placeholder.
    return QStringLiteral("%1 (%2)").arg(failureText(result), detail);
}

QString recordCountDescription(const LookupResult& result)
{
    // A resolver failure counts as having run to its end, so with no records and none found it
    // gives "0 records in 12 ms", not an empty text.
    switch (result.status) {
    case LookupStatus::Found:
    case LookupStatus::NoAddressOfVersion:
    case LookupStatus::ResolverFailed:
        break;
    case LookupStatus::Ipv6Unsupported:
    case LookupStatus::TimedOut:
    case LookupStatus::HelperFailed:
    case LookupStatus::Stopped:
    case LookupStatus::Pending:
        return {};
    }
    const auto shown = static_cast<int>(result.records.size());
    const QString leftOut = addressesShownText(shown, result.addressesFound);
    if (!leftOut.isEmpty())
        return QStringLiteral("%1 in %2 ms").arg(leftOut).arg(result.elapsedMs);
    return QStringLiteral("%1 %2 in %3 ms")
        .arg(shown)
        .arg(shown == 1 ? QStringLiteral("record") : QStringLiteral("records"))
        .arg(result.elapsedMs);
}

QString addressesShownText(int shown, int found)
{
    // A found below shown also counts as nothing left out, so the text never claims more shown
    // than found.
    if (found <= shown)
        return {};
    return QStringLiteral("%1 of %2 addresses shown").arg(shown).arg(found);
}

QString pleaseWaitText()
{
    return QStringLiteral("Please Wait");
}

QString recordText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString failureText(const LookupResult& result)
{
    switch (result.status) {
    case LookupStatus::ResolverFailed:
        return resolverErrorText(result.error);
    case LookupStatus::Ipv6Unsupported:
        return QStringLiteral("IPv6 is not supported");
    case LookupStatus::HelperFailed:
        return QStringLiteral("The lookup failed");
    case LookupStatus::Found:
    case LookupStatus::NoAddressOfVersion:
    case LookupStatus::Stopped:
    case LookupStatus::Pending:
    // Said by whoever set the limit, which only it knows.
    case LookupStatus::TimedOut:
        break;
    }
    return {};
}

LookupTexts lookupTexts(const LookupResult& result)
{
    switch (result.status) {
    case LookupStatus::Found:
        // front() on an empty vector is undefined, so this check has to come before it.
        if (result.records.empty())
            return {};
        return {recordText(result.records.front().address),
                recordText(result.records.front().hostName)};
    case LookupStatus::NoAddressOfVersion:
    case LookupStatus::Pending:
        return {pleaseWaitText(), pleaseWaitText()};
    case LookupStatus::Stopped:
        return {};
    case LookupStatus::ResolverFailed:
    case LookupStatus::Ipv6Unsupported:
    case LookupStatus::HelperFailed:
    case LookupStatus::TimedOut:
        break;
    }
    // TimedOut has no text in failureText, so it leaves both boxes empty.
    const QString text = failureText(result);
    return {text, text};
}
