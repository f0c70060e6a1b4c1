// SPDX-License-Identifier: MIT
#include "resolve/ResolverAnswerCopies.h"
#include "resolve/SystemResolver.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>
#include <memory>
#include <string>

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
    // Asks for Winsock 2.2. WSAStartup returns its error directly, with 0 meaning success, and the
    // result is kept so that the destructor knows whether there is anything to undo.
    WinsockSession()
    {
        WSADATA data;
        m_started = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~WinsockSession()
    {
        // WSACleanup has to pair with a successful WSAStartup, so a failed start is not undone.
        if (m_started)
            ::WSACleanup();
    }
    // A copy would call WSACleanup a second time for a single WSAStartup.
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;

private:
    bool m_started = false;
};

struct AddrInfoDeleter
{
    // unique_ptr calls this only for a non-null pointer, so a lookup that gave no list frees
    // nothing.
    void operator()(ADDRINFOW* list) const { ::FreeAddrInfoW(list); }
};
using AddrInfoList = std::unique_ptr<ADDRINFOW, AddrInfoDeleter>;

std::wstring wide(const std::string& utf8)
{
    const int size = static_cast<int>(utf8.size());
    // The first call, without a buffer, only measures. The length is passed explicitly, so no
    // terminator is counted: "abc" gives 3. Empty input gives 0 and so an empty string.
    std::wstring out(
        static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
        L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), static_cast<int>(out.size()));
    return out;
}

std::string narrow(const wchar_t* text)
{
    // With -1 the size includes the terminator: "abc" gives 4, an empty text 1 and a failure 0, so
    // sizes up to 1 have nothing to convert.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.pop_back(); // the terminator
    return out;
}

} // namespace

SystemResolver::SystemResolver()
{
    // A function-local static is initialized once even when several threads construct resolvers
    // together; later resolvers share the session, which ends at process exit.
    static const WinsockSession session;
}

Resolver::HostEntry SystemResolver::hostByName(const std::string& name)
{
    HostEntry out;
    const hostent* found = ::gethostbyname(name.c_str());
    if (!found) {
        out.error = hostEntryError(::WSAGetLastError(), 0);
        return out;
    }
    out.addresses = hostEntryAddresses(*found);
    return out;
}

std::optional<std::string> SystemResolver::hostByAddress(const Ipv4Address& address)
{
    const hostent* found = ::gethostbyaddr(reinterpret_cast<const char*>(address.data()),
                                           static_cast<int>(address.size()), AF_INET);
    if (!found || !found->h_name)
        return std::nullopt;
    return std::string(found->h_name);
}

Resolver::AddressInfo SystemResolver::addressInfo(const std::string& name)
{
    ADDRINFOW hints{};
    hints.ai_family = AF_INET6;
    // Naming one socket type keeps an address from being listed once per type.
    hints.ai_socktype = SOCK_STREAM;

    ADDRINFOW* raw = nullptr;
    const int rc = ::GetAddrInfoW(wide(name).c_str(), nullptr, &hints, &raw);
    // Takes the list before rc is looked at, so both returns below free it.
    const AddrInfoList list(raw);

    AddressInfo out;
    if (rc != 0) {
        out.error = addressInfoError(rc, 0);
        return out;
    }
    out.entries = addressInfoEntries(list.get());
    return out;
}

std::optional<std::string> SystemResolver::nameInfo(const Ipv6Address& address)
{
    sockaddr_in6 socketAddress{};
    socketAddress.sin6_family = AF_INET6;
    std::memcpy(&socketAddress.sin6_addr, address.data(), address.size());

    wchar_t node[kNodeBufferSize] = {};
    // With flags 0, an address that has no name comes back as its numeric text and counts as
    // success. The null service buffer of size 0 leaves the port's name out.
    const int rc = ::GetNameInfoW(reinterpret_cast<const sockaddr*>(&socketAddress),
                                  sizeof socketAddress, node, kNodeBufferSize, nullptr, 0, 0);
    if (rc != 0)
        return std::nullopt;
    return narrow(node);
}
