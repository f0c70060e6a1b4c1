// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <vector>

struct LookupResult;

// How one query of nimbrel-lookup ended, as printed.
struct QueryOutcome
{
    // Ordered from best to worst, so the worst of several is the largest.
    enum class Status { Found, NotFound, Failed };

    struct Record
    {
        QString address;
        QString host; // empty when the address has no name
    };

    QString query; // as given, before any conversion
    int ipv = 0;   // 0: IPv4, else IPv6
    Status status = Status::NotFound;
    std::vector<Record> records; // the lookup's records, in the resolver's order
    QString error;               // the failure text, empty unless the lookup failed
    int addressesFound = 0;      // records.size(), or more when some were left out

    // The records of a finished lookup, in its order.
    static std::vector<Record> recordsOf(const LookupResult& result);

    // The outcome of a finished lookup. Records found mean Found; a failure
    // text means NotFound for "Host not found" and "No data record", else
    // Failed; a lookup that ends with neither (no address of the family) is
    // NotFound without a text.
    static QueryOutcome fromResult(const QString& query, int ipv, const LookupResult& result);
    // A lookup given up after timeoutMs: Failed, with a text that says so.
    static QueryOutcome timedOut(const QString& query, int ipv, int timeoutMs);
    // A query not looked up (see queryRefusal): Failed, with the reason.
    static QueryOutcome refused(const QString& query, int ipv, const QString& reason);
};

// The exit status for the worst outcome of a run, as getent has it: 0 when
// every query found a record, 2 when one was not found, 1 when one failed
// otherwise (which outranks not found).
int exitStatusFor(QueryOutcome::Status worst);
