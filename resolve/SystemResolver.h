// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/Resolver.h"

// The system's resolver through its reentrant calls (glibc's, or Winsock's).
// It keeps no state, so one object may serve any number of lookups on any
// threads at once. The address texts are converted the same way on every
// platform (SystemResolver.cpp); the calls that resolve are the platform's.
class SystemResolver final : public Resolver
{
public:
    // On Windows, starts Winsock for the rest of the process, once.
    SystemResolver();

    HostEntry hostByName(const std::string& name) override;
    std::optional<std::string> hostByAddress(const Ipv4Address& address) override;
    AddressInfo addressInfo(const std::string& name) override;
    std::optional<std::string> addressToText(int family,
                                             std::span<const std::uint8_t> address) override;
    std::optional<std::vector<std::uint8_t>> textToAddress(int family,
                                                           const std::string& text) override;
    std::optional<std::string> nameInfo(const Ipv6Address& address) override;
#ifndef _WIN32
    // Asks resolv.conf's name servers (probeNameServers).
    FailureDetail explainFailure(const std::string& name, IpVersion ipVersion) override;
    // Reads resolv.conf into the thread's resolver state, which each thread
    // otherwise does on its first call.
    void prepareThread() override;
#endif
    // Both platforms always offer the IPv6 calls, so this is always true.
    bool supportsIpv6() override;
};
