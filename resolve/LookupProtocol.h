// SPDX-License-Identifier: MIT
#pragma once

// The messages between a LookupClient and its helper process
// nimbrel-resolver: queries on the helper's standard input, progress and
// results on its standard output.
//
// A message is a frame: its length N as 4 bytes (unsigned, big-endian, at
// most kMaxFrameBytes), then N bytes: a 1-byte kind and the kind's fields in
// this order. An int is 4 bytes (signed, big-endian); a text is its length as
// 4 bytes (unsigned, big-endian, at most kMaxTextBytes) and that many bytes
// of UTF-8.
//
//   kind 1, query     client -> helper  IP version (0: IPv4, 1: IPv6),
//                                       records to keep (0: all, up to
//                                       kMaxListedRecords), query (a text of
//                                       at most kMaxQueryBytes, any bytes)
//   kind 2, progress  helper -> client  range, pos
//   kind 3, finished  helper -> client  range, pos, status (LookupStatus, 0
//                                       to 4), resolver condition
//                                       (ResolverCondition, 0 to 5) and code,
//                                       failure cause (FailureCause, 0 to 3)
//                                       and seconds waited (0 or more), the
//                                       lookup's time in ms (0 or more),
//                                       record count (0 to kMaxListedRecords,
//                                       0 unless found), addresses found (the
//                                       record count or more), per record its
//                                       address, host name and whether that
//                                       is the address's own text (0 or 1)
//   kind 4, tagged    client -> helper  tag (0 or more), time limit in ms (0:
//           query                       none), then as a query
//   kind 5, tagged    helper -> client  tag, then as finished from status on
//           finished
//
// Queries run one after another, each answered by progress and its finished
// message before the next begins. Tagged queries run side by side (see
// TaggedLookups); each is answered by one tagged finished message with its
// tag, in the order they end, and by no progress; one that runs past its time
// limit, counted from when it began, is answered as TimedOut. A client that
// has many lookups to make and no progress bar to show uses them.
//
// range and pos are the progress bar's latest range maximum and position, 0
// to kMaxListedRecords, or -1 when the lookup has set none yet. The helper sends progress at
// most about once per frame and the finished message once per query, as its
// last word on that query.
//
// The stream is not trusted: a frame that is longer than kMaxFrameBytes, has
// an unknown kind, ends before its fields do or has bytes after them, or
// holds a number out of its range or a text that is not UTF-8 breaks the
// stream, and the reader reads nothing more from it.
//
// Plain C++ on purpose: the helper links neither Qt nor anything else it
// would have to load before its first query.

#include "resolve/LookupRequest.h"
#include "resolve/LookupResult.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace LookupProtocol {

// The longest name a resolver gives (NI_MAXHOST without its terminator).
inline constexpr std::size_t kMaxTextBytes = 1024;
// Room for the most records with the longest texts.
inline constexpr std::size_t kMaxFrameBytes = 9 * 1024 * 1024;
static_assert(kMaxFrameBytes > 64 + LookupResult::kMaxListedRecords * (3 * 4 + 2 * kMaxTextBytes));

struct Progress
{
    int range = -1;
    int pos = -1;

    friend bool operator==(const Progress&, const Progress&) = default;
};

struct Finished
{
    Progress progress;
    LookupResult result;

    friend bool operator==(const Finished&, const Finished&) = default;
};

struct TaggedRequest
{
    int tag = 0;
    LookupRequest request;
    int timeoutMs = 0; // none when 0

    friend bool operator==(const TaggedRequest&, const TaggedRequest&) = default;
};

struct TaggedFinished
{
    int tag = 0;
    LookupResult result;

    friend bool operator==(const TaggedFinished&, const TaggedFinished&) = default;
};

using Message = std::variant<LookupRequest, Progress, Finished, TaggedRequest, TaggedFinished>;

// The frame for message, appended to out. A text longer than kMaxTextBytes
// is cut to at most that many bytes at a character boundary, a query to
// kMaxQueryBytes; records go only with a found result, at most
// kMaxListedRecords, and addresses found (none without a found result)
// never below the record count.
void encode(const Message& message, std::string& out);
std::string encode(const Message& message);

// Splits a byte stream into messages, whatever pieces it arrives in.
class Reader
{
public:
    // Adds bytes read from the stream; ignored once the stream is broken.
    void append(std::string_view bytes);
    // The next whole message, or nothing when more bytes are needed or the
    // stream is broken.
    std::optional<Message> next();
    // Whether a malformed frame has been met.
    bool broken() const { return m_broken; }
    // Whether part of a frame is waiting for the rest of it.
    bool partial() const { return m_buffer.size() > m_start; }

private:
    std::string m_buffer;
    std::size_t m_start = 0; // where the unread bytes begin
    bool m_broken = false;
};

} // namespace LookupProtocol
