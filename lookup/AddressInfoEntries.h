// SPDX-License-Identifier: MIT
#pragma once

#include "lookup/Resolver.h"

#include <cstdint>
#include <vector>

// The entries of an address list as the system returned it (POSIX addrinfo
// or Windows ADDRINFOW, which share these fields), copied out as values in
// the resolver's order.
template <typename Info>
std::vector<Resolver::AddressInfoEntry> AddressInfoEntries(const Info* first)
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
