// SPDX-License-Identifier: MIT
#include "lookup/LookupThreadProc.h"

#include "lookup/LookupReporter.h"
#include "lookup/LookupResult.h"
#include "lookup/Resolver.h"
#include "lookup/ReverseLookupPool.h"
#include "lookup/SocketHeaders.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The longest IPv6 address text a record may hold, terminator excluded; a
// longer one (a scoped address with a long zone) counts as not produced.
constexpr std::size_t kMaxIpv6TextLength = 45;

QString widen(const std::optional<std::string>& text)
{
    return text ? QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())) : QString();
}

void fail(LookupResult& result, const QString& text)
{
    result.ipText = text;
    result.hostText = text;
}

// One record's reverse lookup: the record's slot and the call that finds its
// name (nothing when none is found).
struct ReverseLookup
{
    int slot = 0;
    std::function<std::optional<std::string>()> find;
};

// Runs the lookups side by side on the pool and stores each name in its own
// record's slot, so the records keep the resolver's order. lookups is in slot
// order; the n-th lookup to finish reports the position of the n-th record in
// that order, so the bar counts the lookups finished so far and ends where
// one lookup after another would have left it.
void reverseAll(const std::vector<ReverseLookup>& lookups, LookupResult& result,
                ReverseLookupPool& pool, LookupReporter& reporter)
{
    std::array<std::optional<std::string>, LookupResult::kMaxRecords> names;
    std::size_t reported = 0;
    pool.run(
        lookups.size(), [&](std::size_t i) { names[lookups[i].slot] = lookups[i].find(); },
        [&](std::size_t finished) {
            while (reported < finished)
                reporter.setPos(lookups[reported++].slot + 1);
            reporter.flush();
        });
    for (const ReverseLookup& lookup : lookups)
        result.hostNames[lookup.slot] = widen(names[lookup.slot]);
}

void runIpv4(const std::string& query, LookupResult& result, Resolver& resolver,
             LookupReporter& reporter, ReverseLookupPool& pool)
{
    const Resolver::HostEntry host = resolver.hostByName(query);
    if (host.error) {
        fail(result, resolverErrorText(*host.error));
        return;
    }

    reporter.setPos(0);
    reporter.setRange(LookupResult::kMaxRecords);

    result.addressesFound = static_cast<int>(host.addresses.size());
    // The reverse phase works from these, never from the host entry.
    std::array<Resolver::Ipv4Address, LookupResult::kMaxRecords> numeric{};
    for (std::size_t i = 0; i < host.addresses.size() && i < numeric.size(); ++i) {
        const Resolver::Ipv4Address& address = host.addresses[i];
        const int n = static_cast<int>(i);
        result.addresses[i] = widen(resolver.addressToText(AF_INET, address));
        result.recordCount = n + 1;
        numeric[i] = address;
        reporter.setPos(n + 1);
    }

    reporter.setPos(LookupResult::kMaxRecords);
    reporter.setPos(0);
    reporter.setRange(result.recordCount);

    std::vector<ReverseLookup> lookups;
    for (int j = 0; j < result.recordCount; ++j) {
        // The address goes through its text and back, as the resolver's own
        // parser sees it; 255.255.255.255 and anything unparsable come back
        // as "no address" and get no reverse lookup and no progress step.
        const std::optional<std::string> text = resolver.addressToText(AF_INET, numeric[j]);
        const std::optional<std::vector<std::uint8_t>> parsed =
            text ? resolver.textToAddress(AF_INET, *text) : std::nullopt;
        const bool noAddress =
            !parsed || parsed->size() != 4 ||
            std::all_of(parsed->begin(), parsed->end(), [](std::uint8_t b) { return b == 0xFF; });
        if (noAddress) {
            result.hostNames[j].clear();
            continue;
        }
        Resolver::Ipv4Address back;
        std::copy(parsed->begin(), parsed->end(), back.begin());
        lookups.push_back({j, [&resolver, back] { return resolver.hostByAddress(back); }});
    }
    reverseAll(lookups, result, pool, reporter);

    result.ipText = result.addresses[0];
    result.hostText = result.hostNames[0];
}

// The text of one IPv6 entry in the form the system gives it, with the zone
// as "%<scope>" when the address has one; nothing when it cannot be made.
std::optional<std::string> ipv6EntryText(const Resolver::AddressInfoEntry& entry,
                                         Resolver& resolver)
{
    if (entry.sockaddr.size() < sizeof(sockaddr_in6))
        return std::nullopt;
    sockaddr_in6 socketAddress;
    std::memcpy(&socketAddress, entry.sockaddr.data(), sizeof socketAddress);

    std::array<std::uint8_t, 16> bytes;
    std::memcpy(bytes.data(), &socketAddress.sin6_addr, bytes.size());
    std::optional<std::string> text = resolver.addressToText(AF_INET6, bytes);
    if (!text)
        return std::nullopt;
    if (socketAddress.sin6_scope_id != 0)
        *text += '%' + std::to_string(socketAddress.sin6_scope_id);
    if (text->size() > kMaxIpv6TextLength)
        return std::nullopt;
    return text;
}

void runIpv6(const std::string& query, LookupResult& result, Resolver& resolver,
             LookupReporter& reporter, ReverseLookupPool& pool)
{
    if (!resolver.supportsIpv6()) {
        fail(result, ipv6NotSupportedText());
        return;
    }

    const Resolver::AddressInfo info = resolver.addressInfo(query);

    result.recordCount = 0;
    reporter.setPos(0);
    reporter.setRange(LookupResult::kMaxRecords);

    if (!info.error) {
        result.addressesFound = static_cast<int>(
            std::ranges::count(info.entries, AF_INET6, &Resolver::AddressInfoEntry::family));
        int n = 0;
        for (const Resolver::AddressInfoEntry& entry : info.entries) {
            if (n == LookupResult::kMaxRecords)
                break;
            if (entry.family != AF_INET6)
                continue;
            const QString text = widen(ipv6EntryText(entry, resolver));
            if (n == 0)
                result.ipText = text;
            result.addresses[n] = text;
            ++n;
            result.recordCount = n;
            // One step ahead of the records stored, as the bar has always
            // moved here, but never past its range.
            reporter.setPos(std::min(n + 1, LookupResult::kMaxRecords));
        }
    }

    reporter.setPos(LookupResult::kMaxRecords);

    if (info.error) {
        fail(result, resolverErrorText(*info.error));
        return;
    }

    reporter.setPos(0);
    reporter.setRange(result.recordCount);
    std::vector<ReverseLookup> lookups;
    for (int j = 0; j < result.recordCount; ++j) {
        // A text that does not parse back (an empty one, or one with a zone)
        // gets an empty host name but still its progress step: the reverse
        // lookup is only ever made with this record's own address.
        const std::optional<std::vector<std::uint8_t>> parsed =
            resolver.textToAddress(AF_INET6, result.addresses[j].toStdString());
        if (parsed && parsed->size() == 16) {
            Resolver::Ipv6Address address;
            std::copy(parsed->begin(), parsed->end(), address.begin());
            lookups.push_back({j, [&resolver, address] { return resolver.nameInfo(address); }});
        } else {
            lookups.push_back({j, [] { return std::optional<std::string>(); }});
        }
    }
    reverseAll(lookups, result, pool, reporter);
    if (result.recordCount > 0)
        result.hostText = result.hostNames[0];
    reporter.setPos(result.recordCount);
}

} // namespace

void LookupThreadProc(const LookupRequest& request, LookupResult& result, Resolver& resolver,
                      LookupReporter& reporter, ReverseLookupPool& pool)
{
    if (request.ipv == 0)
        runIpv4(request.narrowQuery, result, resolver, reporter, pool);
    else
        runIpv6(request.narrowQuery, result, resolver, reporter, pool);
    reporter.done();
}
