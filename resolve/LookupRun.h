// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/LookupRequest.h"

class LookupReporter;
class Resolver;
class ReverseLookupPool;

// Runs one lookup on the calling thread: resolves request.narrowQuery forward
// to at most request.maxRecords addresses of the chosen IP version (resolver
// order, duplicates kept, other families skipped; addressesFound counts them
// all, before that cut) and each address back to a host name, the reverse
// lookups side by side on pool, each into its own record. A temporary or
// unrecoverable failure gets the resolver's detail of it (explainFailure);
// elapsedMs is the whole lookup's time. Progress
// goes to reporter; reporter.done() gets the result exactly once, as the last
// action, on every path. Only the calling thread reports; the resolver is
// called from the pool's threads too, several calls at once.
void runLookup(const LookupRequest& request, Resolver& resolver, LookupReporter& reporter,
               ReverseLookupPool& pool);
