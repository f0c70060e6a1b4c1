// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/ResolverError.h"

#include <cstddef>
#include <string>
#include <vector>

// How a lookup ended. The texts shown for each are made where they are shown
// (lookupTexts), never carried. The first five are what a helper sends.
enum class LookupStatus {
    // The resolver answered; the records hold what it gave, which for an
    // IPv4 lookup may be nothing.
    Found,
    // An IPv6 lookup whose answer held no IPv6 address.
    NoAddressOfVersion,
    // The forward lookup failed; error tells how.
    ResolverFailed,
    // The IPv6 path cannot run on this system.
    Ipv6Unsupported,
    // The lookup ran past the time limit it was begun with.
    TimedOut,
    // The helper could not run the lookup (set by the client).
    HelperFailed,
    // The user stopped the lookup before it ended (set by the window).
    Stopped,
    // The lookup has not ended yet.
    Pending,
};

// One address and the name it resolved back to (empty when none was found,
// and an empty address when none could be written), both UTF-8.
struct LookupRecord
{
    std::string address;
    std::string hostName;
    // hostName is the address's own text, not a name: what the reverse
    // lookup of an IPv6 address without a name gives.
    bool hostIsAddress = false;

    friend bool operator==(const LookupRecord&, const LookupRecord&) = default;
};

struct LookupResult
{
    // A lookup keeps at most this many records unless asked for more.
    static constexpr std::size_t kMaxRecords = 15;
    // The most any lookup keeps, asked for all.
    static constexpr std::size_t kMaxListedRecords = 4096;

    LookupStatus status = LookupStatus::Pending;
    ResolverError error;  // for ResolverFailed
    FailureDetail detail; // for ResolverFailed, when found out
    // How long the lookup took, forward and reverse, in milliseconds.
    int elapsedMs = 0;
    std::vector<LookupRecord> records; // the resolver's order, duplicates kept
    // How many addresses of the chosen IP version the resolver gave, before
    // the cut to the records kept.
    int addressesFound = 0;
    // Why the helper failed, in the client's words (HelperFailed only).
    std::string failureReason;

    friend bool operator==(const LookupResult&, const LookupResult&) = default;
};
