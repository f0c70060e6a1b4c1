// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/Resolver.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

// A resolver whose every answer a test sets beforehand, which logs every call
// and which can hold callers inside a call until the test releases them, as a
// name server that never answers would. Safe to call from several threads.
class ScriptedResolver final : public Resolver
{
public:
    enum class Call { HostByName, HostByAddress, AddressInfo, NameInfo, ExplainFailure };

    // Answers. Addresses and texts not listed: hostByAddress and nameInfo
    // find no name; addressToText and textToAddress work as the system's do.
    void setHostEntry(HostEntry entry);
    void setReverseName(const Ipv4Address& address, std::string name);
    void setAddressInfo(AddressInfo info);
    void setNameInfo(const Ipv6Address& address, std::string name);
    void setIpv6Supported(bool supported);
    void setFailureDetail(FailureDetail detail);
    // addressToText fails for this address (4 or 16 bytes).
    void failTextFor(std::vector<std::uint8_t> address);
    // textToAddress fails for this text.
    void failParseOf(std::string text);

    // From now on every call of this kind blocks until release().
    void blockIn(Call call);
    // From now on the call logged as line (see calls()) blocks until
    // release().
    void blockCall(std::string line);
    // Lets every blocked and future call of the blocked kind through.
    void release();
    // Waits until at least count callers are blocked; false on time-out.
    bool waitUntilBlocked(int count, int timeoutMs = 5000);
    // Waits until at least count calls have been made; false on time-out.
    bool waitUntilCalls(std::size_t count, int timeoutMs = 5000);

    // One line per call, in order: "hostByName <name>", "hostByAddress
    // <dotted>", "addressInfo <name>", "nameInfo <text>", "explainFailure
    // <name> <4 or 6>".
    std::vector<std::string> calls() const;

    HostEntry hostByName(const std::string& name) override;
    std::optional<std::string> hostByAddress(const Ipv4Address& address) override;
    AddressInfo addressInfo(const std::string& name) override;
    std::optional<std::string> addressToText(int family,
                                             std::span<const std::uint8_t> address) override;
    std::optional<std::vector<std::uint8_t>> textToAddress(int family,
                                                           const std::string& text) override;
    std::optional<std::string> nameInfo(const Ipv6Address& address) override;
    bool supportsIpv6() override;
    FailureDetail explainFailure(const std::string& name, IpVersion ipVersion) override;
    void prepareThread() override;
    // How many threads prepareThread() was called on.
    std::size_t preparedThreads() const;

    // An IPv6 socket address entry as getaddrinfo returns one.
    static AddressInfoEntry ipv6Entry(const std::string& text, std::uint32_t scope = 0);
    // An entry of another family (an IPv4 socket address).
    static AddressInfoEntry ipv4Entry(const std::string& text);
    static Ipv4Address ipv4(const std::string& text);
    static Ipv6Address ipv6(const std::string& text);

private:
    void enter(Call call, std::string line);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    HostEntry m_hostEntry;
    std::map<Ipv4Address, std::string> m_reverseNames;
    AddressInfo m_addressInfo;
    std::map<Ipv6Address, std::string> m_nameInfo;
    bool m_ipv6 = true;
    FailureDetail m_failureDetail;
    std::set<std::vector<std::uint8_t>> m_failText;
    std::set<std::string> m_failParse;
    std::set<Call> m_blocked;
    std::set<std::string> m_blockedLines;
    int m_waiting = 0;
    std::vector<std::string> m_calls;
    std::set<std::thread::id> m_prepared;
};
