// SPDX-License-Identifier: MIT
#include "resolve/ResolverError.h"

#include <netdb.h>

#include <cerrno>

namespace {

ResolverError make(ResolverCondition condition, int code)
{
    return ResolverError{condition, code};
}

// Only a downed interface counts as the network subsystem failing; other
// system errors keep their own number.
bool isNetworkDown(int err)
{
    return err == ENETDOWN;
}

} // namespace

ResolverError addressInfoError(int rc, int err)
{
    switch (rc) {
    case EAI_NONAME:
        return make(ResolverCondition::HostNotFound, rc);
    case EAI_AGAIN:
        return make(ResolverCondition::TryAgain, rc);
    case EAI_FAIL:
        return make(ResolverCondition::NoRecovery, rc);
#ifdef EAI_NODATA
    case EAI_NODATA:
        return make(ResolverCondition::NoData, rc);
#endif
#ifdef EAI_ADDRFAMILY
    // The name exists but has no address of the requested family: the same
    // condition as a name without data of the requested kind.
    case EAI_ADDRFAMILY:
        return make(ResolverCondition::NoData, rc);
#endif
    case EAI_SYSTEM:
        return isNetworkDown(err) ? make(ResolverCondition::NetworkDown, err)
                                  : make(ResolverCondition::Other, err);
    default:
        return make(ResolverCondition::Other, rc);
    }
}
