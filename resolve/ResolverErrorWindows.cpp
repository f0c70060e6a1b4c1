// SPDX-License-Identifier: MIT
#include "resolve/ResolverError.h"

#include <winsock2.h>

namespace {

// The getaddrinfo codes are Winsock's own (EAI_NONAME is WSAHOST_NOT_FOUND,
// EAI_AGAIN WSATRY_AGAIN, ...), so one table serves both resolvers.
ResolverError fromWinsock(int code)
{
    switch (code) {
    case WSAENETDOWN:
        return {ResolverCondition::NetworkDown, code};
    case WSAHOST_NOT_FOUND:
        return {ResolverCondition::HostNotFound, code};
    case WSATRY_AGAIN:
        return {ResolverCondition::TryAgain, code};
    case WSANO_RECOVERY:
        return {ResolverCondition::NoRecovery, code};
    case WSANO_DATA:
        return {ResolverCondition::NoData, code};
    default:
        return {ResolverCondition::Other, code};
    }
}

} // namespace

ResolverError hostEntryError(int herr, int)
{
    return fromWinsock(herr);
}

ResolverError addressInfoError(int rc, int)
{
    return fromWinsock(rc);
}
