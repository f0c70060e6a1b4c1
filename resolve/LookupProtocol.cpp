// SPDX-License-Identifier: MIT
#include "resolve/LookupProtocol.h"

#include "resolve/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace LookupProtocol {

namespace {

// The byte after the length, which tells decodeFrame() what fields to expect. Both ends must use
// the same numbers.
enum Kind : std::uint8_t {
    kQuery = 1,
    kProgress = 2,
    kFinished = 3,
    kTaggedQuery = 4,
    kTaggedFinished = 5
};

// Size of the length field that starts a frame; the length counts the kind byte and the fields but
// not itself.
constexpr std::size_t kHeaderBytes = 4;
constexpr int kMostRecords = static_cast<int>(LookupResult::kMaxListedRecords);
constexpr int kMaxInt = std::numeric_limits<std::int32_t>::max();
// The statuses a helper sends: all but HelperFailed, which only a client
// gives.
constexpr int kLastSentStatus = static_cast<int>(LookupStatus::TimedOut);
// Upper bounds for turning a received number into its enum. An enumerator added after the one
// named here is refused by readResult() until the constant names it.
constexpr int kLastCondition = static_cast<int>(ResolverCondition::Other);
constexpr int kLastCause = static_cast<int>(FailureCause::NoAnswer);

// Writes the highest byte first, whatever the host's byte order: 258 becomes 0, 0, 1, 2.
void putUint(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// Negative numbers travel as two's complement: -1 is sent as four 0xFF bytes, and
// FieldReader::intIn() casts it back.
void putInt(std::string& out, int value)
{
    putUint(out, static_cast<std::uint32_t>(value));
}

void putBytes(std::string& out, std::string_view bytes)
{
    putUint(out, static_cast<std::uint32_t>(bytes.size()));
    out += bytes;
}

void putText(std::string& out, std::string_view utf8)
{
    // Cut before writing, because FieldReader::text() fails the whole frame when a text is longer
    // than kMaxTextBytes.
    putBytes(out, cutAtCharacter(utf8, kMaxTextBytes));
}

// Both values must already lie within -1 to kMostRecords, the range FieldReader::progress()
// accepts.
void putProgress(std::string& out, const Progress& progress)
{
    putInt(out, progress.range);
    putInt(out, progress.pos);
}

void putRequest(std::string& out, const LookupRequest& request)
{
    putInt(out, request.ipVersion == IpVersion::Ipv4 ? 0 : 1);
    putInt(out, std::clamp(request.maxRecords, 0, kMostRecords));
    // The query is read back as plain bytes without a UTF-8 check, so it may be cut at any byte.
    putBytes(out, std::string_view(request.narrowQuery).substr(0, kMaxQueryBytes));
}

void putResult(std::string& out, const LookupResult& result)
{
    // Records go out only with a Found status; readResult() refuses a count above 0 for any other.
    const bool found = result.status == LookupStatus::Found;
    const int count = found ? std::min(static_cast<int>(result.records.size()), kMostRecords) : 0;
    putInt(out, static_cast<int>(result.status));
    putInt(out, static_cast<int>(result.error.condition));
    putInt(out, result.error.code);
    putInt(out, static_cast<int>(result.detail.cause));
    putInt(out, std::max(result.detail.waitedSeconds, 0));
    putInt(out, std::max(result.elapsedMs, 0));
    putInt(out, count);
    // Raised to at least the number of records sent, which is the reader's lower bound: 3 records
    // with addressesFound 0 are written as 3.
    putInt(out, found ? std::max(result.addressesFound, count) : 0);
    for (int i = 0; i < count; ++i) {
        const LookupRecord& record = result.records[static_cast<std::size_t>(i)];
        putText(out, record.address);
        putText(out, record.hostName);
        putInt(out, record.hostIsAddress ? 1 : 0);
    }
}

// Reads the fields of one frame; any read past the end or out of range
// leaves it failed, and every later read then fails too.
class FieldReader
{
public:
    // Keeps a view and copies nothing, so the frame's bytes must outlive the reader.
    explicit FieldReader(std::string_view frame) : m_frame(frame) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_frame.size(); }

    std::uint32_t uint()
    {
        if (!m_ok || m_frame.size() - m_pos < 4)
            return failed<std::uint32_t>();
        std::uint32_t value = 0;
        // The unsigned char cast stops a byte such as 0xFF from being sign-extended over the bits
        // already read.
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(m_frame[m_pos++]);
        return value;
    }

    // Gives 0 after a failure, which can also be a valid value, so callers must consult ok()
    // before trusting what they read.
    int intIn(int min, int max)
    {
        const auto value = static_cast<std::int32_t>(uint());
        if (value < min || value > max)
            return failed<int>();
        return value;
    }

    std::string_view bytes(std::size_t maxBytes)
    {
        const std::uint32_t size = uint();
        // Compares size with the bytes left rather than adding it to m_pos, so a huge size cannot
        // overflow the sum.
        if (!m_ok || size > maxBytes || m_frame.size() - m_pos < size)
            return failed<std::string_view>();
        const std::string_view view = m_frame.substr(m_pos, size);
        m_pos += size;
        return view;
    }

    std::string text()
    {
        const std::string_view utf8 = bytes(kMaxTextBytes);
        if (!isValidUtf8(utf8))
            return failed<std::string>();
        return std::string(utf8);
    }

    Progress progress()
    {
        Progress progress;
        progress.range = intIn(-1, kMostRecords);
        progress.pos = intIn(-1, kMostRecords);
        return progress;
    }

private:
    // Returns a zero or empty value so that a caller can read all its fields in a row and check
    // ok() once at the end.
    template <typename T> T failed()
    {
        m_ok = false;
        return T();
    }

    std::string_view m_frame;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

// Reads the fields in the order putRequest() writes them; the two must change together.
LookupRequest readRequest(FieldReader& in)
{
    LookupRequest request;
    request.ipVersion = in.intIn(0, 1) == 0 ? IpVersion::Ipv4 : IpVersion::Ipv6;
    request.maxRecords = in.intIn(0, kMostRecords);
    request.narrowQuery = std::string(in.bytes(kMaxQueryBytes));
    return request;
}

LookupResult readResult(FieldReader& in)
{
    LookupResult result;
    result.status = static_cast<LookupStatus>(in.intIn(0, kLastSentStatus));
    result.error.condition = static_cast<ResolverCondition>(in.intIn(0, kLastCondition));
    // Any 32-bit value is allowed here, negative ones included, so there is no range to check.
    result.error.code = static_cast<std::int32_t>(in.uint());
    result.detail.cause = static_cast<FailureCause>(in.intIn(0, kLastCause));
    result.detail.waitedSeconds = in.intIn(0, kMaxInt);
    result.elapsedMs = in.intIn(0, kMaxInt);
    const int count = in.intIn(0, result.status == LookupStatus::Found ? kMostRecords : 0);
    // Only a found result counts addresses, as the writer has it.
    result.addressesFound = in.intIn(count, result.status == LookupStatus::Found ? kMaxInt : 0);
    // Checking ok() ends the loop at the first bad record instead of adding empty ones up to
    // count.
    for (int i = 0; in.ok() && i < count; ++i) {
        LookupRecord record;
        record.address = in.text();
        record.hostName = in.text();
        record.hostIsAddress = in.intIn(0, 1) == 1;
        result.records.push_back(std::move(record));
    }
    return result;
}

int readCount(FieldReader& in)
{
    return in.intIn(0, kMaxInt);
}

std::optional<Message> decodeFrame(std::string_view frame)
{
    if (frame.empty())
        return std::nullopt;
    FieldReader in(frame.substr(1));
    Message message;
    switch (static_cast<unsigned char>(frame[0])) {
    case kQuery:
        message = readRequest(in);
        break;
    case kProgress:
        message = in.progress();
        break;
    case kFinished: {
        const Progress progress = in.progress();
        message = Finished{progress, readResult(in)};
        break;
    }
    case kTaggedQuery: {
        const int tag = readCount(in);
        // The timeout precedes the request in the frame but is the last member of TaggedRequest,
        // so it must be read before the braces call readRequest().
        const int timeoutMs = readCount(in);
        message = TaggedRequest{tag, readRequest(in), timeoutMs};
        break;
    }
    case kTaggedFinished: {
        const int tag = readCount(in);
        message = TaggedFinished{tag, readResult(in)};
        break;
    }
    default:
        return std::nullopt;
    }
    // Bytes left over fail the frame just as missing ones do, so a field added to a kind must be
    // added to its reader as well.
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return message;
}

} // namespace

// Appends one frame and leaves what out already holds untouched, so several messages can share a
// buffer.
void encode(const Message& message, std::string& out)
{
    const std::size_t header = out.size();
    putUint(out, 0); // the length, filled in below
    std::visit(
        [&out](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, LookupRequest>) {
                out += static_cast<char>(kQuery);
                putRequest(out, m);
            } else if constexpr (std::is_same_v<T, Progress>) {
                out += static_cast<char>(kProgress);
                putProgress(out, m);
            } else if constexpr (std::is_same_v<T, Finished>) {
                out += static_cast<char>(kFinished);
                putProgress(out, m.progress);
                putResult(out, m.result);
            } else if constexpr (std::is_same_v<T, TaggedRequest>) {
                out += static_cast<char>(kTaggedQuery);
                putInt(out, m.tag);
                putInt(out, m.timeoutMs);
                putRequest(out, m.request);
            } else {
                // A new Message alternative without a branch above stops the build here.
                static_assert(std::is_same_v<T, TaggedFinished>);
                out += static_cast<char>(kTaggedFinished);
                putInt(out, m.tag);
                putResult(out, m.result);
            }
        },
        message);
    std::string length;
    // Known only once the body is written. A progress frame takes 4 + 1 + 8 = 13 bytes, so its
    // length field holds 9.
    putUint(length, static_cast<std::uint32_t>(out.size() - header - kHeaderBytes));
    out.replace(header, kHeaderBytes, length);
}

std::string encode(const Message& message)
{
    std::string frame;
    encode(message, frame);
    return frame;
}

// Takes bytes split at any point. Once the stream is broken they are dropped, since reading does
// not resume.
void Reader::append(std::string_view bytes)
{
    if (m_broken)
        return;
    // What has been read goes before the buffer grows, so it never holds
    // more than one frame and the last piece.
    m_buffer.erase(0, m_start);
    m_start = 0;
    m_buffer += bytes;
}

// Gives at most one message per call, so call it until it returns empty after each append(). Empty
// means that more bytes are needed or that the stream is broken.
std::optional<Message> Reader::next()
{
    if (m_broken || m_buffer.size() - m_start < kHeaderBytes)
        return std::nullopt;
    const std::string_view unread = std::string_view(m_buffer).substr(m_start);
    const std::uint32_t size = FieldReader(unread).uint();
    // Refused as soon as its length is known, so an oversized frame is never
    // buffered.
    if (size > kMaxFrameBytes) {
        m_broken = true;
        m_buffer.clear();
        m_start = 0;
        return std::nullopt;
    }
    // m_start has not moved, so the next call reads the same header again once more bytes have
    // come.
    if (unread.size() < kHeaderBytes + size)
        return std::nullopt;
    // The message holds its own copies of the strings, so it stays valid when m_buffer is cleared
    // or grows.
    std::optional<Message> message = decodeFrame(unread.substr(kHeaderBytes, size));
    m_start += kHeaderBytes + size;
    // A frame that does not decode ends the stream too, and whatever followed it is discarded.
    if (!message) {
        m_broken = true;
        m_buffer.clear();
        m_start = 0;
    }
    return message;
}

} // namespace LookupProtocol
