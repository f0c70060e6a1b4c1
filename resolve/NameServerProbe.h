// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/LookupRequest.h"
#include "resolve/ResolverError.h"

#include <string>

// What the system's resolver folds into one "temporary failure", told apart
// by asking the name servers of resolv.conf the same question ourselves:
// the address record of name for ipVersion (A or AAAA), the name as given,
// to each server in turn, each waited for resolv.conf's timeout, for its
// number of attempts, as the resolver does. The first answer decides:
// SERVFAIL is ServerFailed, REFUSED is Refused, any other Unknown (that
// server answered, so the failure lies elsewhere); no answer at all is
// NoAnswer with the seconds waited. Unknown when resolv.conf cannot be read
// or the question cannot be made.
// Never blocks longer than the resolver itself would.
FailureDetail probeNameServers(const std::string& name, IpVersion ipVersion);
