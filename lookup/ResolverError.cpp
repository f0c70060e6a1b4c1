// SPDX-License-Identifier: MIT
#include "lookup/ResolverError.h"

// Words resolver failures: a recognised condition gets a fixed sentence that leaves out its code,
// and only Other goes on to the numbered form.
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
    // Converting to unsigned means no minus sign appears: code 11 gives "Error #11", while -1
    // gives the largest unsigned value.
    return QStringLiteral("Error #%1").arg(static_cast<unsigned>(error.code));
}

QString ipv6NotSupportedText()
{
    return QStringLiteral("IPv6 is not supported");
}
