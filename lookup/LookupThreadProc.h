// SPDX-License-Identifier: MIT
#pragma once

#include <string>

class LookupReporter;
class Resolver;
class ReverseLookupPool;
struct LookupResult;

struct LookupRequest
{
    int ipv = 0;             // 0: IPv4; anything else: IPv6
    std::string narrowQuery; // as made by NarrowQuery
};

// Resolves request.narrowQuery forward to at most LookupResult::kMaxRecords
// addresses of the chosen IP version (resolver order, duplicates kept, other
// families skipped; addressesFound counts them all, before that cut) and each
// address back to a host name, the reverse lookups side by side on pool, each
// into its own record's slot, writing records and texts into result, which
// the caller has prepared as a new LookupResult and which nothing else
// touches until done() is reported. Resolver failures become their fixed
// texts in ipText and hostText. Progress goes to reporter; reporter.done() is
// called exactly once, as the last action, on every path. Only the calling
// thread reports; the resolver is called from the pool's threads too, several
// calls at once.
void LookupThreadProc(const LookupRequest& request, LookupResult& result, Resolver& resolver,
                      LookupReporter& reporter, ReverseLookupPool& pool);
