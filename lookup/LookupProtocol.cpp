// SPDX-License-Identifier: MIT
#include "lookup/LookupProtocol.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace LookupProtocol {

namespace {

// These values go on the wire as the first body byte, so both ends must agree on them; changing
// one here changes the protocol.
enum Kind : std::uint8_t { kQuery = 1, kProgress = 2, kFinished = 3 };

// The length prefix; the length it carries does not count these bytes.
constexpr std::size_t kHeaderBytes = 4;

// Only a lookup that kept all it could may have left addresses out.
constexpr int maxAddressesFound(int recordCount)
{
    // With 7 records the count of addresses found must be exactly 7; with 15 it may be anything
    // from 15 up.
    return recordCount == LookupResult::kMaxRecords ? std::numeric_limits<std::int32_t>::max()
                                                    : recordCount;
}

void putUint(QByteArray& out, std::uint32_t value)
{
    // Highest byte first, whatever the machine's own byte order: 300 goes out as 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

void putInt(QByteArray& out, int value)
{
    // A negative value travels as its two's complement, so -1 becomes FF FF FF FF and intIn()
    // casts it back to -1.
    putUint(out, static_cast<std::uint32_t>(value));
}

void putBytes(QByteArray& out, QByteArrayView bytes)
{
    putUint(out, static_cast<std::uint32_t>(bytes.size()));
    out.append(bytes);
}

// Cut to kMaxTextBytes, never inside a UTF-8 sequence.
void putText(QByteArray& out, const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    if (static_cast<std::size_t>(utf8.size()) > kMaxTextBytes) {
        qsizetype end = static_cast<qsizetype>(kMaxTextBytes);
        // utf8[end] is the first byte to be dropped; while it is a continuation byte the cut would
        // split a character. A three-byte character starting at 4095 moves the cut from 4096 to
        // 4095 and is dropped whole.
        while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        utf8.truncate(end);
    }
    putBytes(out, utf8);
}

void putProgress(QByteArray& out, const Progress& progress)
{
    putInt(out, progress.range);
    putInt(out, progress.pos);
}

// Reads the fields of one frame; any read past the end or out of range
// leaves it failed, and every later read then fails too.
class FieldReader
{
public:
    explicit FieldReader(QByteArrayView frame) : m_frame(frame) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_frame.size(); }

    std::uint32_t uint()
    {
        // m_pos never passes the end, so the subtraction cannot go negative.
        if (!m_ok || m_frame.size() - m_pos < 4)
            return failed<std::uint32_t>();
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(m_frame[m_pos++]);
        return value;
    }

    int intIn(int min, int max)
    {
        // After a failed read this is 0, which may well lie in the range, so a returned value
        // means nothing until ok() has been checked.
        const auto value = static_cast<std::int32_t>(uint());
        if (value < min || value > max)
            return failed<int>();
        return value;
    }

    QByteArrayView bytes(std::size_t maxBytes)
    {
        const std::uint32_t size = uint();
        // The announced size is compared with what is left of the frame before slicing, since
        // sliced() requires a range inside the view.
        if (!m_ok || size > maxBytes || static_cast<std::size_t>(m_frame.size() - m_pos) < size)
            return failed<QByteArrayView>();
        // The view points into the reader's buffer, so callers copy or decode it before that
        // buffer changes.
        const QByteArrayView view = m_frame.sliced(m_pos, size);
        m_pos += size;
        return view;
    }

    QString text()
    {
        const QByteArrayView utf8 = bytes(kMaxTextBytes);
        // A leading BOM is part of the text sent, not a mark to drop.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
        // The decoder's call is lazy; storing it in a QString runs the conversion, which must
        // happen before hasError() can tell anything.
        QString decoded = decoder(utf8);
        if (decoder.hasError())
            return failed<QString>();
        return decoded;
    }

    Progress progress()
    {
        Progress progress;
        progress.range = intIn(-1, LookupResult::kMaxRecords);
        progress.pos = intIn(-1, LookupResult::kMaxRecords);
        return progress;
    }

private:
    // Returns an empty value instead of stopping the caller, so decodeFrame() can read all fields
    // in a row and check once at the end.
    template <typename T> T failed()
    {
        m_ok = false;
        return T();
    }

    QByteArrayView m_frame;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

std::optional<Message> decodeFrame(QByteArrayView frame)
{
    if (frame.isEmpty())
        return std::nullopt;
    FieldReader in(frame.sliced(1));
    Message message;
    switch (static_cast<unsigned char>(frame[0])) {
    case kQuery: {
        Query query;
        query.ipv = in.intIn(0, 1);
        query.narrowQuery = in.bytes(kMaxQueryBytes).toByteArray().toStdString();
        message = std::move(query);
        break;
    }
    case kProgress:
        message = in.progress();
        break;
    case kFinished: {
        Finished finished;
        finished.progress = in.progress();
        LookupResult& result = finished.result;
        result.recordCount = in.intIn(0, LookupResult::kMaxRecords);
        result.addressesFound = in.intIn(result.recordCount, maxAddressesFound(result.recordCount));
        // The ok() test ends the loop at the first bad record.
        for (int i = 0; in.ok() && i < result.recordCount; ++i) {
            result.addresses[i] = in.text();
            result.hostNames[i] = in.text();
        }
        result.ipText = in.text();
        result.hostText = in.text();
        message = std::move(finished);
        break;
    }
    default:
        return std::nullopt;
    }
    // Leftover bytes are refused as well as missing ones, so a frame has to match its kind's
    // layout exactly.
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return message;
}

} // namespace

QByteArray encode(const Message& message)
{
    QByteArray body;
    if (const auto* query = std::get_if<Query>(&message)) {
        body.append(static_cast<char>(kQuery));
        putInt(body, query->ipv == 0 ? 0 : 1);
        const std::string& bytes = query->narrowQuery;
        // The query is raw bytes, not necessarily UTF-8, so it is cut at a plain byte count.
        putBytes(body, QByteArrayView(bytes.data(), static_cast<qsizetype>(
                                                        std::min(bytes.size(), kMaxQueryBytes))));
    } else if (const auto* progress = std::get_if<Progress>(&message)) {
        body.append(static_cast<char>(kProgress));
        putProgress(body, *progress);
    } else {
        const auto& finished = std::get<Finished>(message);
        const LookupResult& result = finished.result;
        // The largest finished body is 17 bytes of kind and numbers plus 32 texts of up to 4 +
        // 4096 bytes, 131217 in all, which stays below kMaxFrameBytes.
        body.append(static_cast<char>(kFinished));
        putProgress(body, finished.progress);
        putInt(body, result.recordCount);
        putInt(body, std::clamp(result.addressesFound, result.recordCount,
                                maxAddressesFound(result.recordCount)));
        for (int i = 0; i < result.recordCount; ++i) {
            putText(body, result.addresses[i]);
            putText(body, result.hostNames[i]);
        }
        putText(body, result.ipText);
        putText(body, result.hostText);
    }
    QByteArray frame;
    frame.reserve(static_cast<qsizetype>(kHeaderBytes) + body.size());
    putUint(frame, static_cast<std::uint32_t>(body.size()));
    frame.append(body);
    return frame;
}

void Reader::append(QByteArrayView bytes)
{
    if (!m_broken)
        m_buffer.append(bytes);
}

// Gives at most one message per call, so a caller drains the buffer by calling until nothing comes
// back, then asks broken() whether the stream ended or just needs more bytes.
std::optional<Message> Reader::next()
{
    if (m_broken || static_cast<std::size_t>(m_buffer.size()) < kHeaderBytes)
        return std::nullopt;
    const std::uint32_t size = FieldReader(m_buffer).uint();
    // Refused as soon as its length is known, so an oversized frame is never
    // buffered.
    if (size > kMaxFrameBytes) {
        m_broken = true;
        m_buffer.clear();
        return std::nullopt;
    }
    // The header stays in the buffer and is read again on the next call. A progress frame is 4 + 9
    // bytes, so with 10 buffered this waits for 3 more.
    if (static_cast<std::size_t>(m_buffer.size()) < kHeaderBytes + size)
        return std::nullopt;
    std::optional<Message> message =
        decodeFrame(QByteArrayView(m_buffer).sliced(kHeaderBytes, size));
    // Removed only after decoding, because the frame was a view into this buffer; bytes of later
    // frames move to the front.
    m_buffer.remove(0, static_cast<qsizetype>(kHeaderBytes + size));
    if (!message) {
        m_broken = true;
        m_buffer.clear();
    }
    return message;
}

} // namespace LookupProtocol
