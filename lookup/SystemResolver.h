// SPDX-License-Identifier: MIT
#pragma once

#include "lookup/Resolver.h"

// The system's resolver through its reentrant calls (glibc's, or Winsock's). It keeps no state,
// so one object may serve any number of lookups on any threads at once.
class SystemResolver final : public Resolver
{
public:
    HostEntry hostByName(const std::string& name) override;
    std::optional<std::string> hostByAddress(const Ipv4Address& address) override;
    AddressInfo addressInfo(const std::string& name) override;
    std::optional<std::string> addressToText(int family,
                                             std::span<const std::uint8_t> address) override;
    std::optional<std::vector<std::uint8_t>> textToAddress(int family,
                                                           const std::string& text) override;
    std::optional<std::string> nameInfo(const Ipv6Address& address) override;
    // glibc always offers the IPv6 text conversion, so this is always true.
    bool supportsIpv6() override;
};
