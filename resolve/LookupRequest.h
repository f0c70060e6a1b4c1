// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/LookupResult.h"

#include <cstddef>
#include <string>

enum class IpVersion { Ipv4, Ipv6 };

// The longest query handed to a resolver, in bytes, without the terminator;
// the query box takes no more characters than this either.
inline constexpr std::size_t kMaxQueryBytes = 99;

// One lookup to run: what the client sends and the helper runs.
struct LookupRequest
{
    // maxRecords asking for every address (up to
    // LookupResult::kMaxListedRecords).
    static constexpr int kAllRecords = 0;

    IpVersion ipVersion = IpVersion::Ipv4;
    std::string narrowQuery; // as made by narrowQuery(), at most kMaxQueryBytes
    // How many records to keep, or kAllRecords.
    int maxRecords = static_cast<int>(LookupResult::kMaxRecords);

    friend bool operator==(const LookupRequest&, const LookupRequest&) = default;
};
