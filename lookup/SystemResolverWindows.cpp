// SPDX-License-Identifier: MIT
#include "lookup/ResolverAnswerCopies.h"
#include "lookup/SystemResolver.h"

#include <QString>

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>
#include <memory>

// Winsock's calls: gethostbyname and gethostbyaddr keep their entry in
// storage of the calling thread, so they may run on many threads at once as
// long as the entry is copied before the thread's next call.

namespace {

// GetNameInfoW's node buffer, terminator included.
constexpr DWORD kNodeBufferSize = 200;

// Winsock is started once, on first use, for the rest of the process.
class WinsockSession
{
public:
    WinsockSession()
    {
        WSADATA data;
        // The result is kept because WSACleanup may only be called to match a WSAStartup that
        // succeeded.
        m_started = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~WinsockSession()
    {
        if (m_started)
            ::WSACleanup();
    }
    // A copy would call WSACleanup a second time for a single start.
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;

private:
    bool m_started = false;
};

void ensureWinsock()
{
    // A local static is initialized exactly once, even when several threads get here together: the
    // others wait until the first has finished. A failed start is not tried again; the Winsock
    // calls that follow then report the error themselves.
    static const WinsockSession session;
}

struct AddrInfoDeleter
{
    void operator()(ADDRINFOW* list) const { ::FreeAddrInfoW(list); }
};
using AddrInfoList = std::unique_ptr<ADDRINFOW, AddrInfoDeleter>;

// Gives the UTF-16 text that the W calls take.
std::wstring wide(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdWString();
}

} // namespace

Resolver::HostEntry SystemResolver::hostByName(const std::string& name)
{
    ensureWinsock();
    HostEntry out;
    const hostent* found = ::gethostbyname(name.c_str());
    if (!found) {
        // The error code is read before any other Winsock call can replace it. The second argument
        // is the errno value on POSIX and has no counterpart here, hence 0.
        out.error = hostEntryError(::WSAGetLastError(), 0);
        return out;
    }
    out.addresses = HostEntryAddresses(*found);
    return out;
}

std::optional<std::string> SystemResolver::hostByAddress(const Ipv4Address& address)
{
    ensureWinsock();
    const hostent* found = ::gethostbyaddr(reinterpret_cast<const char*>(address.data()),
                                           static_cast<int>(address.size()), AF_INET);
    // An entry may lack a name, and building a std::string from a null pointer is undefined.
    if (!found || !found->h_name)
        return std::nullopt;
    return std::string(found->h_name);
}

Resolver::AddressInfo SystemResolver::addressInfo(const std::string& name)
{
    ensureWinsock();
    ADDRINFOW hints{};
    hints.ai_family = AF_INET6;
    hints.ai_socktype = SOCK_STREAM;

    ADDRINFOW* raw = nullptr;
    // The temporary wide string lives until the end of this full expression, so its pointer holds
    // for the whole call.
    const int rc = ::GetAddrInfoW(wide(name).c_str(), nullptr, &hints, &raw);
    const AddrInfoList list(raw);

    AddressInfo out;
    if (rc != 0) {
        out.error = addressInfoError(rc, 0);
        return out;
    }
    out.entries = AddressInfoEntries(list.get());
    return out;
}

std::optional<std::string> SystemResolver::addressToText(int family,
                                                         std::span<const std::uint8_t> address)
{
    // inet_ntop gets no length and reads as many bytes as the family implies, so the size is
    // checked first: 4 bytes with AF_INET6 would make it read 12 past the end. Other families give
    // 0 and are refused.
    const std::size_t needed = family == AF_INET ? 4 : family == AF_INET6 ? 16 : 0;
    if (needed == 0 || address.size() != needed)
        return std::nullopt;
    ensureWinsock();
    char text[INET6_ADDRSTRLEN] = {};
    if (!::inet_ntop(family, address.data(), text, sizeof text))
        return std::nullopt;
    return std::string(text);
}

std::optional<std::vector<std::uint8_t>> SystemResolver::textToAddress(int family,
                                                                       const std::string& text)
{
    if (family != AF_INET && family != AF_INET6)
        return std::nullopt;
    ensureWinsock();
    std::vector<std::uint8_t> address(family == AF_INET6 ? 16 : 4);
    // inet_pton returns 1 on success, 0 for malformed text and -1 for an error, so a plain
    // non-zero test would take an error for an address.
    if (::inet_pton(family, text.c_str(), address.data()) != 1)
        return std::nullopt;
    return address;
}

std::optional<std::string> SystemResolver::nameInfo(const Ipv6Address& address)
{
    ensureWinsock();
    sockaddr_in6 socketAddress{};
    socketAddress.sin6_family = AF_INET6;
    // Port, flow information and scope id stay 0 from the initialization above.
    std::memcpy(&socketAddress.sin6_addr, address.data(), address.size());

    wchar_t node[kNodeBufferSize] = {};
    // Without NI_NAMEREQD, an address that has no name comes back as numeric text, not as an
    // error.
    const int rc = ::GetNameInfoW(reinterpret_cast<const sockaddr*>(&socketAddress),
                                  sizeof socketAddress, node, kNodeBufferSize, nullptr, 0, 0);
    if (rc != 0)
        return std::nullopt;
    return QString::fromWCharArray(node).toStdString();
}

bool SystemResolver::supportsIpv6()
{
    return true;
}
