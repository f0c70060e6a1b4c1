// SPDX-License-Identifier: MIT
#include "resolve/NameServerProbe.h"

#include <arpa/nameser.h>
#include <netinet/in.h>
#include <poll.h>
#include <resolv.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr std::size_t kHeaderBytes = 12;
constexpr int kServFail = 2;
constexpr int kRefused = 5;

// resolv.conf read into a resolver state, closed again on every path.
class ResolverState
{
public:
    ResolverState() { m_ok = res_ninit(&m_state) == 0; }
    ~ResolverState() { res_nclose(&m_state); }
    ResolverState(const ResolverState&) = delete;
    ResolverState& operator=(const ResolverState&) = delete;

    bool ok() const { return m_ok; }
    res_state get() { return &m_state; }

private:
    // "struct": resolv.h has a function of that name too.
    struct __res_state m_state = {};
    bool m_ok = false;
};

// A datagram socket, closed on every path.
class DatagramSocket
{
public:
    explicit DatagramSocket(int family) : m_fd(::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~DatagramSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DatagramSocket(const DatagramSocket&) = delete;
    DatagramSocket& operator=(const DatagramSocket&) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd;
};

// The address of server i: resolv.conf's IPv6 servers are kept apart from
// the IPv4 ones.
std::vector<std::uint8_t> serverAddress(const struct __res_state& state, int i)
{
    const auto* ipv6 = state._u._ext.nsaddrs[i];
    const auto* bytes = ipv6 ? reinterpret_cast<const std::uint8_t*>(ipv6)
                             : reinterpret_cast<const std::uint8_t*>(&state.nsaddr_list[i]);
    const std::size_t size = ipv6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    return {bytes, bytes + size};
}

// The cause an answer to the query with the given id tells: nullopt when
// answer is not a response to it (too short, another id, not a response).
std::optional<FailureCause> answerCause(std::span<const std::uint8_t> answer, std::uint16_t queryId)
{
    if (answer.size() < kHeaderBytes)
        return std::nullopt;
    const auto id = static_cast<std::uint16_t>(answer[0] << 8 | answer[1]);
    const bool isResponse = (answer[2] & 0x80) != 0;
    if (id != queryId || !isResponse)
        return std::nullopt;
    switch (answer[3] & 0x0F) {
    case kServFail:
        return FailureCause::ServerFailed;
    case kRefused:
        return FailureCause::Refused;
    default:
        return FailureCause::Unknown;
    }
}

// Sends query to the server and waits up to timeout for its answer; the
// cause it tells, or nullopt when none came.
std::optional<FailureCause> ask(const std::vector<std::uint8_t>& server,
                                std::span<const std::uint8_t> query, std::uint16_t queryId,
                                std::chrono::milliseconds timeout)
{
    const auto* address = reinterpret_cast<const sockaddr*>(server.data());
    const DatagramSocket socket(address->sa_family);
    if (socket.fd() < 0 ||
        ::connect(socket.fd(), address, static_cast<socklen_t>(server.size())) != 0 ||
        ::send(socket.fd(), query.data(), query.size(), 0) != static_cast<ssize_t>(query.size()))
        return std::nullopt;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + timeout;
    std::array<std::uint8_t, 512> answer{};
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd wait{socket.fd(), POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
            continue;
        const ssize_t got = ::recv(socket.fd(), answer.data(), answer.size(), 0);
        // Refused at the port (nothing listens there) is as good as silence,
        // but need not be waited for.
        if (got < 0)
            return std::nullopt;
        if (const std::optional<FailureCause> cause =
                answerCause(std::span(answer).first(static_cast<std::size_t>(got)), queryId))
            return cause;
    }
}

} // namespace

FailureDetail probeNameServers(const std::string& name, IpVersion ipVersion)
{
    ResolverState state;
    if (!state.ok())
        return {};
    // Without a name server line the resolver asks the local host, so there
    // is always one to ask.
    const int servers = state.get()->nscount;

    std::array<std::uint8_t, NS_PACKETSZ> query{};
    const int length = res_nmkquery(state.get(), ns_o_query, name.c_str(), ns_c_in,
                                    ipVersion == IpVersion::Ipv4 ? ns_t_a : ns_t_aaaa, nullptr, 0,
                                    nullptr, query.data(), static_cast<int>(query.size()));
    if (length < static_cast<int>(kHeaderBytes))
        return {};
    const auto queryId = static_cast<std::uint16_t>(query[0] << 8 | query[1]);

    const std::chrono::seconds timeout(std::max(state.get()->retrans, 1));
    const int attempts = std::max(state.get()->retry, 1);
    const auto start = std::chrono::steady_clock::now();
    for (int attempt = 0; attempt < attempts; ++attempt) {
        for (int i = 0; i < servers; ++i) {
            const std::optional<FailureCause> cause =
                ask(serverAddress(*state.get(), i),
                    std::span(query).first(static_cast<std::size_t>(length)), queryId, timeout);
            if (cause)
                return {*cause};
        }
    }
    const auto waited =
        std::chrono::round<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    return {FailureCause::NoAnswer, static_cast<int>(waited.count())};
}
