// SPDX-License-Identifier: MIT
#pragma once

// The messages between the window's LookupClient and its helper process
// nimbrel-resolver: requests on the helper's standard input, progress and
// results on its standard output.
//
// A message is a frame: its length N as 4 bytes (unsigned, big-endian, at
// most kMaxFrameBytes), then N bytes: a 1-byte kind and the kind's fields in
// this order. An int is 4 bytes (signed, big-endian); a text is its length as
// 4 bytes (unsigned, big-endian, at most kMaxTextBytes) and that many bytes
// of UTF-8.
//
//   kind 1, query     window -> helper  ipv (0: IPv4, 1: IPv6), query (a text
//                                       of at most 99 bytes, any bytes)
//   kind 2, progress  helper -> window  range, pos
//   kind 3, finished  helper -> window  range, pos, record count (0 to 15),
//                                       addresses found (the record count,
//                                       or more when that is 15), per record
//                                       its address and host name (texts),
//                                       ipText, hostText (texts)
//
// range and pos are the progress bar's latest range maximum and position, 0
// to 15, or -1 when the lookup has set none yet. The helper sends progress at
// most about once per frame and the finished message once per query, as its
// last word on that query.
//
// The stream is not trusted: a frame that is longer than kMaxFrameBytes, has
// an unknown kind, ends before its fields do or has bytes after them, or
// holds a number out of its range or a text that is not UTF-8 breaks the
// stream, and the reader reads nothing more from it.

#include "lookup/LookupResult.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

namespace LookupProtocol {

inline constexpr std::size_t kMaxFrameBytes = 256 * 1024;
inline constexpr std::size_t kMaxTextBytes = 4096;
inline constexpr std::size_t kMaxQueryBytes = 99;

struct Query
{
    int ipv = 0;
    std::string narrowQuery;

    friend bool operator==(const Query&, const Query&) = default;
};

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
};

using Message = std::variant<Query, Progress, Finished>;

// The frame for message. A text longer than kMaxTextBytes is cut to at most
// that many bytes at a character boundary; an ipv other than 0 goes as 1;
// addresses found go as the record count where they could not be more.
QByteArray encode(const Message& message);

// Splits a byte stream into messages, whatever pieces it arrives in.
class Reader
{
public:
    // Adds bytes read from the stream; ignored once the stream is broken.
    void append(QByteArrayView bytes);
    // The next whole message, or nothing when more bytes are needed or the
    // stream is broken.
    std::optional<Message> next();
    // Whether a malformed frame has been met.
    bool broken() const { return m_broken; }
    // Whether part of a frame is waiting for the rest of it.
    bool partial() const { return !m_buffer.isEmpty(); }

private:
    QByteArray m_buffer;
    bool m_broken = false;
};

} // namespace LookupProtocol
