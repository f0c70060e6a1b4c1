// SPDX-License-Identifier: MIT
#include "resolve/LookupRun.h"

#include "resolve/LookupReporter.h"
#include "resolve/LookupResult.h"
#include "resolve/Resolver.h"
#include "resolve/ReverseLookupPool.h"
#include "resolve/SocketHeaders.h"
#include "resolve/Utf8.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>

namespace {

// The longest IPv6 address text a record may hold, terminator excluded; a
// longer one (a scoped address with a long zone) counts as not produced.
constexpr std::size_t kMaxIpv6TextLength = 45;

// What a resolver gave, as a record's text: nothing becomes empty, and bytes
// that are not UTF-8 are replaced rather than passed on.
std::string resolverText(const std::optional<std::string>& text)
{
    return text ? validUtf8(*text) : std::string();
}

LookupResult failed(ResolverError error)
{
    LookupResult result;
    result.status = LookupStatus::ResolverFailed;
    result.error = error;
    return result;
}

// One record's reverse lookup: the record's index and the call that finds
// its name (nothing when none is found).
struct ReverseLookup
{
    std::size_t record = 0;
    std::function<std::optional<std::string>()> find;
};

// Runs the lookups side by side on the pool and stores each name in its own
// record, so the records keep the resolver's order. lookups is in record
// order; the n-th lookup to finish reports the position of the n-th record
// in that order, so the bar counts the lookups finished so far and ends
// where one lookup after another would have left it.
void reverseAll(const std::vector<ReverseLookup>& lookups, LookupResult& result,
                ReverseLookupPool& pool, LookupReporter& reporter)
{
    std::vector<std::optional<std::string>> names(result.records.size());
    std::size_t reported = 0;
    pool.run(
        lookups.size(), [&](std::size_t i) { names[lookups[i].record] = lookups[i].find(); },
        [&](std::size_t finished) {
            while (reported < finished)
                reporter.setPos(static_cast<int>(lookups[reported++].record) + 1);
            reporter.flush();
        });
    for (const ReverseLookup& lookup : lookups)
        result.records[lookup.record].hostName = resolverText(names[lookup.record]);
}

// How many records request keeps.
std::size_t recordLimit(const LookupRequest& request)
{
    return request.maxRecords == LookupRequest::kAllRecords || request.maxRecords < 0
               ? LookupResult::kMaxListedRecords
               : std::min(static_cast<std::size_t>(request.maxRecords),
                          LookupResult::kMaxListedRecords);
}

// The forward phase's progress range: the records kept, and never less than
// the window's LookupResult::kMaxRecords.
int forwardRange(std::size_t limit)
{
    return static_cast<int>(std::max(limit, LookupResult::kMaxRecords));
}

LookupResult runIpv4(const LookupRequest& request, Resolver& resolver, LookupReporter& reporter,
                     ReverseLookupPool& pool)
{
    const Resolver::HostEntry host = resolver.hostByName(request.narrowQuery);
    if (host.error)
        return failed(*host.error);

    const std::size_t limit = recordLimit(request);
    reporter.setPos(0);
    reporter.setRange(forwardRange(limit));

    LookupResult result;
    result.status = LookupStatus::Found;
    result.addressesFound = static_cast<int>(host.addresses.size());
    // The reverse phase works from these, never from the host entry.
    const std::size_t kept = std::min(host.addresses.size(), limit);
    for (std::size_t i = 0; i < kept; ++i) {
        result.records.push_back(
            {resolverText(resolver.addressToText(AF_INET, host.addresses[i])), {}});
        reporter.setPos(static_cast<int>(i) + 1);
    }

    reporter.setPos(forwardRange(limit));
    reporter.setPos(0);
    reporter.setRange(static_cast<int>(kept));

    std::vector<ReverseLookup> lookups;
    for (std::size_t j = 0; j < kept; ++j) {
        // The address goes through its text and back, as the resolver's own
        // parser sees it; 255.255.255.255 and anything unparsable come back
        // as "no address" and get no reverse lookup and no progress step.
        const std::optional<std::string> text = resolver.addressToText(AF_INET, host.addresses[j]);
        const std::optional<std::vector<std::uint8_t>> parsed =
            text ? resolver.textToAddress(AF_INET, *text) : std::nullopt;
        const bool noAddress =
            !parsed || parsed->size() != 4 ||
            std::all_of(parsed->begin(), parsed->end(), [](std::uint8_t b) { return b == 0xFF; });
        if (noAddress)
            continue;
        Resolver::Ipv4Address back;
        std::copy(parsed->begin(), parsed->end(), back.begin());
        lookups.push_back({j, [&resolver, back] { return resolver.hostByAddress(back); }});
    }
    reverseAll(lookups, result, pool, reporter);
    return result;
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

LookupResult runIpv6(const LookupRequest& request, Resolver& resolver, LookupReporter& reporter,
                     ReverseLookupPool& pool)
{
    LookupResult result;
    if (!resolver.supportsIpv6()) {
        result.status = LookupStatus::Ipv6Unsupported;
        return result;
    }

    const Resolver::AddressInfo info = resolver.addressInfo(request.narrowQuery);

    const std::size_t limit = recordLimit(request);
    const int range = forwardRange(limit);
    reporter.setPos(0);
    reporter.setRange(range);

    if (!info.error) {
        result.addressesFound = static_cast<int>(
            std::ranges::count(info.entries, AF_INET6, &Resolver::AddressInfoEntry::family));
        for (const Resolver::AddressInfoEntry& entry : info.entries) {
            if (result.records.size() == limit)
                break;
            if (entry.family != AF_INET6)
                continue;
            result.records.push_back({resolverText(ipv6EntryText(entry, resolver)), {}});
            // One step ahead of the records stored, as the bar has always
            // moved here, but never past its range.
            reporter.setPos(std::min(static_cast<int>(result.records.size()) + 1, range));
        }
    }

    reporter.setPos(range);

    if (info.error)
        return failed(*info.error);
    result.status = result.records.empty() ? LookupStatus::NoAddressOfVersion : LookupStatus::Found;

    const int count = static_cast<int>(result.records.size());
    reporter.setPos(0);
    reporter.setRange(count);
    std::vector<ReverseLookup> lookups;
    for (std::size_t j = 0; j < result.records.size(); ++j) {
        // A text that does not parse back (an empty one, or one with a zone)
        // gets an empty host name but still its progress step: the reverse
        // lookup is only ever made with this record's own address.
        const std::optional<std::vector<std::uint8_t>> parsed =
            resolver.textToAddress(AF_INET6, result.records[j].address);
        if (parsed && parsed->size() == 16) {
            Resolver::Ipv6Address address;
            std::copy(parsed->begin(), parsed->end(), address.begin());
            lookups.push_back({j, [&resolver, address] { return resolver.nameInfo(address); }});
        } else {
            lookups.push_back({j, [] { return std::optional<std::string>(); }});
        }
    }
    reverseAll(lookups, result, pool, reporter);
    // An address without a name comes back as its own text, which no name
    // can be.
    for (LookupRecord& record : result.records)
        record.hostIsAddress = !record.hostName.empty() &&
                               resolver.textToAddress(AF_INET6, record.hostName).has_value();
    reporter.setPos(count);
    return result;
}

// The forward lookup's failure, with what the name servers say of it when
// the resolver only knows that they failed.
void addFailureDetail(const LookupRequest& request, Resolver& resolver, LookupResult& result)
{
    if (result.status != LookupStatus::ResolverFailed)
        return;
    const ResolverCondition condition = result.error.condition;
    if (condition == ResolverCondition::TryAgain || condition == ResolverCondition::NoRecovery)
        result.detail = resolver.explainFailure(request.narrowQuery, request.ipVersion);
}

} // namespace

void runLookup(const LookupRequest& request, Resolver& resolver, LookupReporter& reporter,
               ReverseLookupPool& pool)
{
    const auto start = std::chrono::steady_clock::now();
    LookupResult result = request.ipVersion == IpVersion::Ipv4
                              ? runIpv4(request, resolver, reporter, pool)
                              : runIpv6(request, resolver, reporter, pool);
    addFailureDetail(request, resolver, result);
    result.elapsedMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
    reporter.done(result);
}
