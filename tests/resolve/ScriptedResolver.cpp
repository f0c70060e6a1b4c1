// SPDX-License-Identifier: MIT
#include "ScriptedResolver.h"

#include "resolve/SystemResolver.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

// Answers lookups from values set beforehand and can hold chosen calls until release(). A lookup
// first passes through enter(), which logs a line, wakes whoever is waiting and blocks if its kind
// or its line is marked; afterwards it locks again and copies the scripted answer. One mutex
// guards all the state, and one condition variable serves both the held calls and the tests
// waiting for them. Conversions between address and text are not logged or held: they go to
// SystemResolver unless told to fail.
void ScriptedResolver::setHostEntry(HostEntry entry)
{
    const std::lock_guard lock(m_mutex);
    m_hostEntry = std::move(entry);
}

void ScriptedResolver::setReverseName(const Ipv4Address& address, std::string name)
{
    const std::lock_guard lock(m_mutex);
    m_reverseNames[address] = std::move(name);
}

void ScriptedResolver::setAddressInfo(AddressInfo info)
{
    const std::lock_guard lock(m_mutex);
    m_addressInfo = std::move(info);
}

void ScriptedResolver::setNameInfo(const Ipv6Address& address, std::string name)
{
    const std::lock_guard lock(m_mutex);
    m_nameInfo[address] = std::move(name);
}

void ScriptedResolver::setIpv6Supported(bool supported)
{
    const std::lock_guard lock(m_mutex);
    m_ipv6 = supported;
}

// Matches on the bytes alone; the address family is not compared.
void ScriptedResolver::failTextFor(std::vector<std::uint8_t> address)
{
    const std::lock_guard lock(m_mutex);
    m_failText.insert(std::move(address));
}

void ScriptedResolver::failParseOf(std::string text)
{
    const std::lock_guard lock(m_mutex);
    m_failParse.insert(std::move(text));
}

// Holds only calls that reach enter() after this, so it has to be set before the lookup starts.
void ScriptedResolver::blockIn(Call call)
{
    const std::lock_guard lock(m_mutex);
    m_blocked.insert(call);
}

// The line must equal the logged text exactly, such as "hostByName q" or "explainFailure q 4".
void ScriptedResolver::blockCall(std::string line)
{
    const std::lock_guard lock(m_mutex);
    m_blockedLines.insert(std::move(line));
}

void ScriptedResolver::release()
{
    {
        // The inner scope drops the lock before the wake-up, so woken calls need not wait for it.
        // Clearing both sets frees every held call and lets later ones through.
        const std::lock_guard lock(m_mutex);
        m_blocked.clear();
        m_blockedLines.clear();
    }
    m_changed.notify_all();
}

// Counts calls held at this moment, and gives false if fewer than count are held when the time
// runs out.
bool ScriptedResolver::waitUntilBlocked(int count, int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_waiting >= count; });
}

// Counts calls logged so far, including those that have returned, since the log never shrinks.
bool ScriptedResolver::waitUntilCalls(std::size_t count, int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_calls.size() >= count; });
}

std::vector<std::string> ScriptedResolver::calls() const
{
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

void ScriptedResolver::enter(Call call, std::string line)
{
    std::unique_lock lock(m_mutex);
    const auto blocked = [&] { return m_blocked.contains(call) || m_blockedLines.contains(line); };
    const bool blocks = blocked();
    // Copied rather than moved, because blocked() still reads line while the call is held.
    m_calls.push_back(line);
    // Comes before m_waiting goes up, yet a waiting test sees the new number: the lock is not
    // given up until the wait below.
    m_changed.notify_all();
    if (!blocks)
        return;
    ++m_waiting;
    // Every new call also signals m_changed, so the condition is checked again at each wake-up.
    m_changed.wait(lock, [&] { return !blocked(); });
    --m_waiting;
}

Resolver::HostEntry ScriptedResolver::hostByName(const std::string& name)
{
    enter(Call::HostByName, "hostByName " + name);
    // enter() has released the lock by now. An entry set while the call was held is therefore the
    // one returned.
    const std::lock_guard lock(m_mutex);
    return m_hostEntry;
}

std::optional<std::string> ScriptedResolver::hostByAddress(const Ipv4Address& address)
{
    // Uses SystemResolver and not this class's own conversion, so failTextFor() cannot change what
    // is logged.
    enter(Call::HostByAddress,
          "hostByAddress " + SystemResolver().addressToText(AF_INET, address).value_or("?"));
    const std::lock_guard lock(m_mutex);
    const auto found = m_reverseNames.find(address);
    if (found == m_reverseNames.end())
        return std::nullopt;
    return found->second;
}

Resolver::AddressInfo ScriptedResolver::addressInfo(const std::string& name)
{
    enter(Call::AddressInfo, "addressInfo " + name);
    const std::lock_guard lock(m_mutex);
    return m_addressInfo;
}

std::optional<std::string> ScriptedResolver::addressToText(int family,
                                                           std::span<const std::uint8_t> address)
{
    {
        const std::lock_guard lock(m_mutex);
        // An empty result stands for a failed conversion, and the lock is dropped before the real
        // one runs.
        if (m_failText.contains(std::vector<std::uint8_t>(address.begin(), address.end())))
            return std::nullopt;
    }
    return SystemResolver().addressToText(family, address);
}

std::optional<std::vector<std::uint8_t>> ScriptedResolver::textToAddress(int family,
                                                                         const std::string& text)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_failParse.contains(text))
            return std::nullopt;
    }
    return SystemResolver().textToAddress(family, text);
}

std::optional<std::string> ScriptedResolver::nameInfo(const Ipv6Address& address)
{
    enter(Call::NameInfo,
          "nameInfo " + SystemResolver().addressToText(AF_INET6, address).value_or("?"));
    const std::lock_guard lock(m_mutex);
    const auto found = m_nameInfo.find(address);
    if (found == m_nameInfo.end())
        return std::nullopt;
    return found->second;
}

bool ScriptedResolver::supportsIpv6()
{
    const std::lock_guard lock(m_mutex);
    return m_ipv6;
}

// Packs the address into the raw bytes of a sockaddr_in6, the form getaddrinfo gives, with the
// port left at 0 and the scope set as asked.
Resolver::AddressInfoEntry ScriptedResolver::ipv6Entry(const std::string& text, std::uint32_t scope)
{
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    const Ipv6Address bytes = ipv6(text);
    std::memcpy(&address.sin6_addr, bytes.data(), bytes.size());
    address.sin6_scope_id = scope;
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&address);
    return {AF_INET6, std::vector<std::uint8_t>(raw, raw + sizeof address)};
}

Resolver::AddressInfoEntry ScriptedResolver::ipv4Entry(const std::string& text)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    const Ipv4Address bytes = ipv4(text);
    std::memcpy(&address.sin_addr, bytes.data(), bytes.size());
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&address);
    return {AF_INET, std::vector<std::uint8_t>(raw, raw + sizeof address)};
}

// Throws on bad text, so a mistyped address stops a test at once instead of giving it unset bytes.
Resolver::Ipv4Address ScriptedResolver::ipv4(const std::string& text)
{
    Ipv4Address address;
    if (inet_pton(AF_INET, text.c_str(), address.data()) != 1)
        throw std::invalid_argument("not an IPv4 address: " + text);
    return address;
}

Resolver::Ipv6Address ScriptedResolver::ipv6(const std::string& text)
{
    Ipv6Address address;
    if (inet_pton(AF_INET6, text.c_str(), address.data()) != 1)
        throw std::invalid_argument("not an IPv6 address: " + text);
    return address;
}

void ScriptedResolver::setFailureDetail(FailureDetail detail)
{
    const std::lock_guard lock(m_mutex);
    m_failureDetail = detail;
}

// Gives the same detail for every name and version; only the log line tells them apart.
FailureDetail ScriptedResolver::explainFailure(const std::string& name, IpVersion ipVersion)
{
    enter(Call::ExplainFailure,
          "explainFailure " + name + (ipVersion == IpVersion::Ipv4 ? " 4" : " 6"));
    const std::lock_guard lock(m_mutex);
    return m_failureDetail;
}

// Keeps thread ids in a set, so a thread that prepares twice counts once. The id of a finished
// thread may be used again, in which case two threads count as one.
void ScriptedResolver::prepareThread()
{
    const std::lock_guard lock(m_mutex);
    m_prepared.insert(std::this_thread::get_id());
}

std::size_t ScriptedResolver::preparedThreads() const
{
    const std::lock_guard lock(m_mutex);
    return m_prepared.size();
}
