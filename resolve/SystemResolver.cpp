// SPDX-License-Identifier: MIT
#include "resolve/SystemResolver.h"

#include "resolve/SocketHeaders.h"

#ifndef _WIN32
#include <arpa/inet.h>
#endif

// Converts addresses between network-order bytes and text through inet_ntop and inet_pton, giving
// nullopt for other families or malformed input.
std::optional<std::string> SystemResolver::addressToText(int family,
                                                         std::span<const std::uint8_t> address)
{
    const std::size_t needed = family == AF_INET ? 4 : family == AF_INET6 ? 16 : 0;
    // inet_ntop takes no length and would read past a shorter span: 4 bytes with AF_INET6 stop
    // here.
    if (needed == 0 || address.size() != needed)
        return std::nullopt;
    // Holds the longest IPv6 text with its terminator, so IPv4 fits too.
    char text[INET6_ADDRSTRLEN] = {};
    if (!inet_ntop(family, address.data(), text, sizeof text))
        return std::nullopt;
    return std::string(text);
}

std::optional<std::vector<std::uint8_t>> SystemResolver::textToAddress(int family,
                                                                       const std::string& text)
{
    if (family != AF_INET && family != AF_INET6)
        return std::nullopt;
    std::vector<std::uint8_t> address(family == AF_INET6 ? 16 : 4);
    // Malformed text gives 0, not -1, so only 1 means the bytes were filled.
    if (inet_pton(family, text.c_str(), address.data()) != 1)
        return std::nullopt;
    return address;
}

bool SystemResolver::supportsIpv6()
{
    return true;
}
