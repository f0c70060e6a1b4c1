// SPDX-License-Identifier: MIT
#include "lookup/LookupTexts.h"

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
    return QStringLiteral("Error #%1").arg(static_cast<unsigned>(error.code));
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
    const QString text = failureText(result);
    return {text, text};
}
