#pragma once

#include "lookup/Resolver.h"

// Answers every lookup at once with "Host not found"; the history does not
// care what a lookup finds.
class NoSuchHostResolver final : public Resolver
{
public:
    HostEntry hostByName(const std::string&) override
    {
        return {{}, ResolverError{ResolverCondition::HostNotFound, 0}};
    }
    std::optional<std::string> hostByAddress(const Ipv4Address&) override { return {}; }
    AddressInfo addressInfo(const std::string&) override
    {
        return {{}, ResolverError{ResolverCondition::HostNotFound, 0}};
    }
    std::optional<std::string> addressToText(int, std::span<const std::uint8_t>) override
    {
        return {};
    }
    std::optional<std::vector<std::uint8_t>> textToAddress(int, const std::string&) override
    {
        return {};
    }
    std::optional<std::string> nameInfo(const Ipv6Address&) override { return {}; }
    bool supportsIpv6() override { return true; }
};
