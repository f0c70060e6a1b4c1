// SPDX-License-Identifier: MIT
#include "resolve/NameServerProbe.h"
#include "resolve/ResolverAnswerCopies.h"
#include "resolve/SystemResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <resolv.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// The _r calls report ERANGE when the caller's buffer cannot hold the entry;
// they are called again with a larger one. The cap only stops a runaway.
constexpr std::size_t kFirstBufferSize = 1024;
constexpr std::size_t kMaxBufferSize = 1024 * 1024;

// getnameinfo's node buffer, terminator included: room for any valid name.
constexpr socklen_t kNodeBufferSize = NI_MAXHOST;

struct AddrInfoDeleter
{
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddrInfoList = std::unique_ptr<addrinfo, AddrInfoDeleter>;

// Calls lookup(hostent*, buffer, size, hostent**, int* herr) until the buffer
// is large enough; returns the entry or null with herr and err set.
template <typename Call>
hostent* callWithGrowingBuffer(std::vector<char>& buffer, hostent& entry, int& herr, int& err,
                               Call call)
{
    buffer.resize(kFirstBufferSize);
    for (;;) {
        hostent* result = nullptr;
        herr = 0;
        err = call(&entry, buffer.data(), buffer.size(), &result, &herr);
        if (err == ERANGE && buffer.size() < kMaxBufferSize) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return result;
    }
}

// getaddrinfo for stream sockets of family, without flags.
Resolver::AddressInfo addressInfoOf(const std::string& name, int family)
{
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;

    addrinfo* raw = nullptr;
    const int rc = getaddrinfo(name.c_str(), nullptr, &hints, &raw);
    const int err = errno;
    const AddrInfoList list(raw);

    Resolver::AddressInfo out;
    if (rc != 0) {
        out.error = addressInfoError(rc, err);
        return out;
    }
    out.entries = addressInfoEntries(list.get());
    return out;
}

} // namespace

SystemResolver::SystemResolver() = default;

Resolver::HostEntry SystemResolver::hostByName(const std::string& name)
{
    // The address-info resolver, as every other program on the machine asks
    // it: its order (sorted for the destinations this machine can reach),
    // the number forms it reads, and "no data" for a name without an
    // address. The host-entry resolver differs on all three.
    const AddressInfo info = addressInfoOf(name, AF_INET);
    HostEntry out;
    if (info.error) {
        // An IPv6 address is no IPv4 host: the text the host-entry resolver
        // gave it, whatever code this call reports.
        in6_addr ipv6{};
        out.error = inet_pton(AF_INET6, name.c_str(), &ipv6) == 1
                        ? ResolverError{ResolverCondition::HostNotFound, EAI_NONAME}
                        : *info.error;
        return out;
    }
    for (const AddressInfoEntry& entry : info.entries) {
        if (entry.family != AF_INET || entry.sockaddr.size() < sizeof(sockaddr_in))
            continue;
        sockaddr_in socketAddress;
        std::memcpy(&socketAddress, entry.sockaddr.data(), sizeof socketAddress);
        Ipv4Address address;
        std::memcpy(address.data(), &socketAddress.sin_addr, address.size());
        out.addresses.push_back(address);
    }
    return out;
}

std::optional<std::string> SystemResolver::hostByAddress(const Ipv4Address& address)
{
    std::vector<char> buffer;
    hostent entry{};
    int herr = 0;
    int err = 0;
    hostent* found = callWithGrowingBuffer(
        buffer, entry, herr, err,
        [&address](hostent* e, char* buf, std::size_t size, hostent** result, int* h) {
            return gethostbyaddr_r(address.data(), static_cast<socklen_t>(address.size()), AF_INET,
                                   e, buf, size, result, h);
        });
    if (!found || !found->h_name)
        return std::nullopt;
    return std::string(found->h_name);
}

void SystemResolver::prepareThread()
{
    // A failure here is met again, and reported, by the thread's first call.
    res_init();
}

Resolver::AddressInfo SystemResolver::addressInfo(const std::string& name)
{
    return addressInfoOf(name, AF_INET6);
}

std::optional<std::string> SystemResolver::nameInfo(const Ipv6Address& address)
{
    sockaddr_in6 socketAddress{};
    socketAddress.sin6_family = AF_INET6;
    socketAddress.sin6_port = htons(0);
    socketAddress.sin6_flowinfo = 0;
    std::memcpy(&socketAddress.sin6_addr, address.data(), address.size());
    socketAddress.sin6_scope_id = 0;

    char node[kNodeBufferSize] = {};
    const int rc = getnameinfo(reinterpret_cast<const sockaddr*>(&socketAddress),
                               sizeof socketAddress, node, kNodeBufferSize, nullptr, 0, 0);
    if (rc != 0)
        return std::nullopt;
    return std::string(node);
}

FailureDetail SystemResolver::explainFailure(const std::string& name, IpVersion ipVersion)
{
    return probeNameServers(name, ipVersion);
}
