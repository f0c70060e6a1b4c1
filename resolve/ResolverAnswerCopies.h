// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/Resolver.h"
#include "resolve/SocketHeaders.h"

#include <cstdint>
#include <cstring>
#include <vector>

// The system resolver's answers copied out as values, the same for the POSIX
// and the Windows structures, which share these fields.

// The IPv4 addresses of a host entry (hostent), in the resolver's order;
// none when the entry is not of IPv4.
template <typename Entry> std::vector<Resolver::Ipv4Address> hostEntryAddresses(const Entry& found)
{
    std::vector<Resolver::Ipv4Address> addresses;
    if (found.h_addrtype != AF_INET || found.h_length != 4)
        return addresses;
    for (char** p = found.h_addr_list; p && *p; ++p) {
        Resolver::Ipv4Address address;
        std::memcpy(address.data(), *p, address.size());
        addresses.push_back(address);
    }
    return addresses;
}

// The entries of an address list (addrinfo, ADDRINFOW), in the resolver's
// order.
template <typename Info>
std::vector<Resolver::AddressInfoEntry> addressInfoEntries(const Info* first)
{
    std::vector<Resolver::AddressInfoEntry> entries;
    for (const Info* p = first; p; p = p->ai_next) {
        Resolver::AddressInfoEntry entry;
        entry.family = p->ai_family;
        if (p->ai_addr && p->ai_addrlen > 0) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(p->ai_addr);
            entry.sockaddr.assign(bytes, bytes + p->ai_addrlen);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}
