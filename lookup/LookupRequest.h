// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

enum class IpVersion { Ipv4, Ipv6 };

// The longest query handed to a resolver, in bytes, without the terminator;
// the query box takes no more characters than this either.
inline constexpr std::size_t kMaxQueryBytes = 99;

// One lookup to run: what the client sends and the helper runs.
struct LookupRequest
{
    IpVersion ipVersion = IpVersion::Ipv4;
    std::string narrowQuery; // as made by narrowQuery(), at most kMaxQueryBytes

    friend bool operator==(const LookupRequest&, const LookupRequest&) = default;
};
