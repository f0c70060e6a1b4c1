// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/LookupRequest.h"
#include "resolve/LookupResult.h"

#include <QString>

#include <optional>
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
    QString detail{};                  // why the name servers failed, when that is known
    std::optional<int> elapsedMs{};    // the lookup's time, when one ran to its end

    // The outcome of a finished lookup, decided by its status: Found with
    // records is Found, and without any (no address) NotFound without a
    // text; no address of the family is NotFound without a text; a resolver
    // failure that says the name does not exist or has no address ("Host
    // not found", "No data record") is NotFound with its text, any other
    // Failed with its text and detail; every other status (IPv6 unsupported,
    // the helper failed, timed out, stopped, pending) is Failed, with the
    // status's text or "The lookup did not finish".
    static QueryOutcome fromResult(const QString& query, IpVersion ipVersion,
                                   const LookupResult& result);
    // A lookup given up after timeoutMs: Failed, with a text that says so.
    static QueryOutcome timedOut(const QString& query, IpVersion ipVersion, int timeoutMs);
    // A query not looked up (see queryRefusal): Failed, with the reason.
    static QueryOutcome refused(const QString& query, IpVersion ipVersion, const QString& reason);
};

// The exit status for the worst outcome of a run: 0 when every query found a
// record, 2 when one was not found (the name does not exist or has no
// address of the kind), 1 when one failed otherwise (a name server failure,
// a time-out, a refused query), which outranks not found.
int exitStatusFor(QueryOutcome::Status worst);
