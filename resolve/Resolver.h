// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/LookupRequest.h"
#include "resolve/ResolverError.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The name-resolution operations a lookup (runLookup) relies on, and nothing
// more, so that it can run against the system's resolver or against a
// scripted one in tests. Every result is a value: no pointer into resolver
// storage outlives a call. Implementations must allow calls from several
// threads at once, because an abandoned lookup may still be inside a call
// when the next lookup starts.
class Resolver
{
public:
    using Ipv4Address = std::array<std::uint8_t, 4>;  // network byte order
    using Ipv6Address = std::array<std::uint8_t, 16>; // network byte order

    struct HostEntry
    {
        std::vector<Ipv4Address> addresses; // resolver order, duplicates kept
        std::optional<ResolverError> error; // set when the lookup failed
    };

    struct AddressInfoEntry
    {
        int family = 0;                     // AF_INET6, AF_INET, ...
        std::vector<std::uint8_t> sockaddr; // the entry's socket address, as returned
    };

    struct AddressInfo
    {
        std::vector<AddressInfoEntry> entries; // resolver order
        std::optional<ResolverError> error;    // set when the lookup failed
    };

    virtual ~Resolver() = default;

    // Forward IPv4 resolution of a name or an address literal, in the order
    // the system's programs get (the address-info resolver for stream
    // sockets on POSIX, the host-entry resolver on Windows, where both go
    // through one resolver). On success the addresses (possibly none); on
    // failure the error condition, an IPv6 literal being a host not found.
    virtual HostEntry hostByName(const std::string& name) = 0;

    // Reverse IPv4 resolution. The name, or nullopt when none was found (the
    // reason is not reported).
    virtual std::optional<std::string> hostByAddress(const Ipv4Address& address) = 0;

    // Forward IPv6 resolution through the address-info resolver (family
    // AF_INET6, stream sockets). Entries of other families may still appear.
    virtual AddressInfo addressInfo(const std::string& name) = 0;

    // The text form of a 4-byte (AF_INET) or 16-byte (AF_INET6) address, or
    // nullopt when it cannot be produced.
    virtual std::optional<std::string> addressToText(int family,
                                                     std::span<const std::uint8_t> address) = 0;

    // Parses an address text of the family into its 4 or 16 bytes; nullopt
    // when the text is not such an address.
    virtual std::optional<std::vector<std::uint8_t>> textToAddress(int family,
                                                                   const std::string& text) = 0;

    // Name information for an IPv6 address (port 0, no flow information,
    // scope 0) without flags: the name, the numeric text when the name server
    // says there is no name, or nullopt when the call failed.
    virtual std::optional<std::string> nameInfo(const Ipv6Address& address) = 0;

    // Why the forward lookup of name for ipVersion failed, asked after the
    // resolver reported a temporary or unrecoverable failure: what the
    // configured name servers say to the same question. Unknown where the
    // platform cannot tell.
    virtual FailureDetail explainFailure(const std::string& /*name*/, IpVersion /*ipVersion*/)
    {
        return {};
    }

    // Whether the IPv6 path can run at all.
    virtual bool supportsIpv6() = 0;

    // Readies the calling thread for the calls above as far as that can be
    // done without asking anything: what the first call on a thread would
    // otherwise set up on the way. Nothing by default.
    virtual void prepareThread() {}
};
