// SPDX-License-Identifier: MIT
#pragma once

#include "lookup/LookupRequest.h"
#include "lookup/LookupResult.h"

#include <QString>

#include <vector>

// How one query of nimbrel-lookup ended, as printed.
struct QueryOutcome
{
    // Ordered from best to worst, so the worst of several is the largest.
    enum class Status { Found, NotFound, Failed };

    QString query; // as given, before any conversion
    IpVersion ipVersion = IpVersion::Ipv4;
    Status status = Status::NotFound;
    std::vector<LookupRecord> records; // the lookup's records, in the resolver's order
    QString error;                     // the failure text, empty unless the lookup failed
    int addressesFound = 0;            // records.size(), or more when some were left out

    // The outcome of a finished lookup. Records found mean Found; a resolver
    // that says the name does not exist or has no address ("Host not found",
    // "No data record") means NotFound with its text, any other failure
    // Failed with its text; a lookup that ends with neither (no address of
    // the family) is NotFound without a text.
    static QueryOutcome fromResult(const QString& query, IpVersion ipVersion,
                                   const LookupResult& result);
    // A lookup given up after timeoutMs: Failed, with a text that says so.
    static QueryOutcome timedOut(const QString& query, IpVersion ipVersion, int timeoutMs);
    // A query not looked up (see queryRefusal): Failed, with the reason.
    static QueryOutcome refused(const QString& query, IpVersion ipVersion, const QString& reason);
};

// The exit status for the worst outcome of a run, as getent has it: 0 when
// every query found a record, 2 when one was not found, 1 when one failed
// otherwise (which outranks not found).
int exitStatusFor(QueryOutcome::Status worst);
