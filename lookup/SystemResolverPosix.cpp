// SPDX-License-Identifier: MIT
#include "lookup/SystemResolver.h"

#include "lookup/ResolverAnswerCopies.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// The _r calls report ERANGE when the caller's buffer cannot hold the entry;
// they are called again with a larger one. The cap only stops a runaway.
constexpr std::size_t kFirstBufferSize = 1024;
// Doubling from 1024 reaches this size exactly, after ten steps. ERANGE at this size is not tried
// again and goes back to the caller in err.
constexpr std::size_t kMaxBufferSize = 1024 * 1024;

// getnameinfo's node buffer, terminator included.
constexpr socklen_t kNodeBufferSize = 200;

// unique_ptr calls this only for a non-null pointer, so a failed call that leaves the list null
// frees nothing.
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
    // The filled hostent points into this buffer, so the caller owns both and must keep the buffer
    // alive and unresized while it reads the entry.
    buffer.resize(kFirstBufferSize);
    for (;;) {
        hostent* result = nullptr;
        // Cleared before each try, so a code left by a try with too small a buffer cannot pass for
        // the last one's.
        herr = 0;
        err = call(&entry, buffer.data(), buffer.size(), &result, &herr);
        if (err == ERANGE && buffer.size() < kMaxBufferSize) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return result;
    }
}

} // namespace

SystemResolver::SystemResolver() = default;

Resolver::HostEntry SystemResolver::hostByName(const std::string& name)
{
    std::vector<char> buffer;
    hostent entry{};
    int herr = 0;
    int err = 0;
    hostent* found = callWithGrowingBuffer(
        buffer, entry, herr, err,
        [&name](hostent* e, char* buf, std::size_t size, hostent** result, int* h) {
            return gethostbyname_r(name.c_str(), e, buf, size, result, h);
        });

    HostEntry out;
    // The test is on the pointer, not on err: a name that is not found can give a null entry with
    // err 0, and then only herr tells why.
    if (!found) {
        out.error = hostEntryError(herr, err);
        return out;
    }
    // The addresses must be taken out here, since the storage they lie in goes away with buffer on
    // return.
    out.addresses = hostEntryAddresses(*found);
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

Resolver::AddressInfo SystemResolver::addressInfo(const std::string& name)
{
    addrinfo hints{};
    // With ai_flags left 0, AI_V4MAPPED is off, so a name with IPv4 addresses alone fails instead
    // of giving mapped ones.
    hints.ai_family = AF_INET6;
    // Without a socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;

    addrinfo* raw = nullptr;
    const int rc = getaddrinfo(name.c_str(), nullptr, &hints, &raw);
    // Saved at once, before another call can change errno; it carries the cause when rc is
    // EAI_SYSTEM.
    const int err = errno;
    const AddrInfoList list(raw);

    AddressInfo out;
    if (rc != 0) {
        out.error = addressInfoError(rc, err);
        return out;
    }
    out.entries = addressInfoEntries(list.get());
    return out;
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
    // Flags of 0 leave NI_NAMEREQD out, so an address without a name gives its numeric text rather
    // than a failure.
    const int rc = getnameinfo(reinterpret_cast<const sockaddr*>(&socketAddress),
                               sizeof socketAddress, node, kNodeBufferSize, nullptr, 0, 0);
    if (rc != 0)
        return std::nullopt;
    return std::string(node);
}
