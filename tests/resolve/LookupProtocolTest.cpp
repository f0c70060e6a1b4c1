// SPDX-License-Identifier: MIT
#include "resolve/LookupProtocol.h"

#include "resolve/Utf8.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

using namespace LookupProtocol;

// Checks the byte stream that carries lookup requests, progress and results. The tests encode
// messages, append the bytes to a Reader and call next() to take them out again. Values outside
// the limits are brought within them by encode(), while the same excess in a hand-written frame
// breaks the Reader for good, so the malformed frames are kept as hex and pass through here
// instead of encode(). The last test covers the UTF-8 repair of texts, with the expected output of
// each ill-formed input spelt out.
std::string fromHex(const char* hex)
{
    return QByteArray::fromHex(hex).toStdString();
}

// Twenty addresses found but three records kept, so the two counts must travel separately. The
// second record has its address as its host name and its flag set. The byte strings are split in
// two because a hex escape swallows every hex digit after it: without the break, \x9F followed by
// "e" would be read as one longer escape.
LookupResult threeRecords()
{
    LookupResult result;
    result.status = LookupStatus::Found;
    result.addressesFound = 20;
    result.elapsedMs = 12;
    // A leading byte-order mark is text like any other.
    result.records = {{"192.0.2.1", "stra\xC3\x9F"
                                    "e.nimbrel.test"},
                      {"2001:db8::1", "2001:db8::1", true},
                      {"192.0.2.2", "\xEF\xBB\xBF"
                                    "bom.nimbrel.test"}};
    return result;
}

LookupResult failedWith(ResolverError error)
{
    LookupResult result;
    result.status = LookupStatus::ResolverFailed;
    result.error = error;
    return result;
}

TEST(LookupProtocol, EveryMessageComesBackWholeWhateverPiecesTheStreamArrivesIn)
{
    // The explicit length 7 counts c, a, f, the two bytes of the accented letter, a zero byte and
    // x. Without it the string would end at the zero byte and the test would not show that a query
    // may contain one.
    const LookupRequest query{IpVersion::Ipv6, std::string("caf\xC3\xA9\0x", 7), 0};
    const Progress progress{4096, 4};
    const Finished finished{{2, 2}, threeRecords()};
    const Finished failure{{15, 15}, failedWith({ResolverCondition::Other, -10})};
    // Gives the failure cause its seconds waited (10) and the result its elapsed milliseconds
    // (10012), so a mix-up of the two would show in the comparison.
    LookupResult explained = failedWith({ResolverCondition::TryAgain, 2});
    explained.detail = {FailureCause::NoAnswer, 10};
    explained.elapsedMs = 10012;
    const Finished explainedFailure{{15, 15}, explained};
    LookupResult noIpv6;
    noIpv6.status = LookupStatus::NoAddressOfVersion;
    const Finished none{{0, 0}, noIpv6};
    // The largest signed 32-bit tag; taggedFailure below uses 0, the smallest one, as a negative
    // tag breaks the stream.
    const TaggedRequest taggedQuery{2147483647, query, 1500};
    const TaggedFinished taggedFound{7, threeRecords()};
    const TaggedFinished taggedFailure{0, failedWith({ResolverCondition::HostNotFound, 1})};
    const std::vector<Message> sent = {query,       progress,      finished,
                                       failure,     none,          taggedQuery,
                                       taggedFound, taggedFailure, explainedFailure};
    // All messages go back to back into one string, so the Reader has to find each boundary
    // itself.
    std::string stream;
    for (const Message& message : sent)
        encode(message, stream);

    // One byte at a time stops inside every length and field, three never keeps step with
    // four-byte fields, and the full size delivers all the messages in one append.
    for (const std::size_t piece : {std::size_t(1), std::size_t(3), stream.size()}) {
        SCOPED_TRACE(piece);
        Reader reader;
        std::vector<Message> messages;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            // The last piece may be shorter, since substr stops at the end of the stream.
            reader.append(std::string_view(stream).substr(at, piece));
            // A loop and not a single call, because one append can complete several messages; with
            // one-byte pieces it mostly gives nothing.
            while (std::optional<Message> message = reader.next())
                messages.push_back(*message);
        }
        // Matching messages alone would not reveal stray bytes after the last frame, so the Reader
        // must also hold no unfinished one.
        EXPECT_FALSE(reader.broken());
        EXPECT_FALSE(reader.partial());
        EXPECT_EQ(messages, sent);
    }
}

// Addresses found are never fewer than the records kept, which are at most
// the most a lookup keeps. Only a found result carries records.
TEST(LookupProtocol, RecordsAndAddressesFoundGoOnlyWhereTheyCanBe)
{
    // The first three fields describe the result that is encoded, the last two what the Reader
    // must give back.
    struct Row
    {
        LookupStatus status;
        std::size_t records;
        int foundSent;
        std::size_t recordsRead;
        int foundRead;
    };
    // Fifteen records sent with 0 addresses found come back with 15, as the count is raised to the
    // records kept. Of 4097 records 4096 survive, while the count stays 4097. A failure sent with
    // two records comes back with none and a count of 0.
    const Row rows[] = {
        {LookupStatus::Found, 15, 20, 15, 20},      {LookupStatus::Found, 15, 0, 15, 15},
        {LookupStatus::Found, 2, 20, 2, 20},        {LookupStatus::Found, 4097, 4097, 4096, 4097},
        {LookupStatus::ResolverFailed, 2, 2, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.records << " " << row.foundSent);
        LookupResult result;
        result.status = row.status;
        // Default records are enough here, since only their number matters.
        result.records.resize(row.records);
        result.addressesFound = row.foundSent;
        Reader reader;
        reader.append(encode(Finished{{}, result}));
        const std::optional<Message> message = reader.next();
        ASSERT_TRUE(message);
        const LookupResult& read = std::get<Finished>(*message).result;
        EXPECT_EQ(read.records.size(), row.recordsRead);
        EXPECT_EQ(read.addressesFound, row.foundRead);
    }
}

TEST(LookupProtocol, TooLongTextsAndQueriesAreCutWhereTheyStillDecode)
{
    LookupResult result;
    result.status = LookupStatus::Found;
    result.addressesFound = 1;
    // Two-byte characters, so a cut at the limit would fall inside one.
    std::string twoByte;
    for (int i = 0; i < 5000; ++i)
        twoByte += "\xC3\xA9";
    result.records = {{twoByte, "x"}};
    Reader reader;
    reader.append(encode(Finished{{}, result}));
    reader.append(encode(LookupRequest{IpVersion::Ipv4, std::string(150, 'q')}));
    const std::optional<Message> finished = reader.next();
    ASSERT_TRUE(finished);
    // Ten thousand bytes go in and the first 1024 come out, which is 512 whole two-byte
    // characters.
    EXPECT_EQ(std::get<Finished>(*finished).result.records.at(0).address, twoByte.substr(0, 1024));
    const std::optional<Message> query = reader.next();
    ASSERT_TRUE(query);
    // Of 150 characters 99 remain, the most a query may hold; a frame that announces 100 is
    // refused below.
    EXPECT_EQ(std::get<LookupRequest>(*query).narrowQuery, std::string(99, 'q'));
}

// One bad frame. The name becomes part of the test's name, so it may hold only letters, digits and
// underscores. The hex is the whole frame: a four-byte length, most significant byte first, that
// counts the kind byte and the fields, then those bytes. A progress frame has length 9: one byte
// of kind and two four-byte numbers.
struct MalformedCase
{
    const char* name;
    const char* hex;
};

class LookupProtocolMalformed : public ::testing::TestWithParam<MalformedCase>
{
};

// Each breaks the stream for good: a valid message after it is not read.
TEST_P(LookupProtocolMalformed, BreaksTheStream)
{
    Reader reader;
    reader.append(fromHex(GetParam().hex));
    // A good frame follows the bad one, so a Reader that skipped ahead to the next frame would
    // hand it out and fail the test.
    reader.append(encode(Progress{15, 1}));
    // Must fail at once even when only a length has come: 00900001 is refused for its size, not
    // treated as a frame whose rest is still on its way.
    EXPECT_FALSE(reader.next());
    EXPECT_TRUE(reader.broken());
    EXPECT_FALSE(reader.next());
}

// A finished frame: kind 03, range and pos -1, status, condition, code,
// failure cause, seconds waited, ms, record count, addresses found, then per
// record its texts and its flag.
INSTANTIATE_TEST_SUITE_P(
    Frames, LookupProtocolMalformed,
    ::testing::Values(
        MalformedCase{"Empty", "00000000"}, MalformedCase{"UnknownKind", "0000000109"},
        MalformedCase{"Oversized", "00900001"}, MalformedCase{"HugeLength", "ffffffff02"},
        MalformedCase{"ProgressFieldMissing", "000000050200000001"},
        MalformedCase{"BytesAfterTheFields", "0000000a020000000100000001ff"},
        MalformedCase{"PositionAboveTheMostRecords", "00000009020000100000001001"},
        MalformedCase{"RangeBelowMinusOne", "0000000902fffffffe00000001"},
        // A query: kind 01, IP version, records to keep, an empty query.
        MalformedCase{"IpVersionNotZeroOrOne", "0000000d01000000020000000f00000000"},
        MalformedCase{"RecordsToKeepAboveTheMost", "0000000d01000000000000100100000000"},
        MalformedCase{"QueryOver99Bytes", "0000000d01000000000000000f00000064"},
        // A tagged query: kind 04, tag, time limit, then as a query.
        MalformedCase{"NegativeTag", "0000001504ffffffff00000000000000000000000f00000000"},
        MalformedCase{"NegativeTimeLimit", "000000150400000001ffffffff000000000000000f00000000"},
        MalformedCase{"TaggedQueryCutShort", "00000009040000000000000000"},
        MalformedCase{"RecordCountAboveTheMost",
                      "0000002903ffffffffffffffff0000000000000005"
                      "000000000000000000000000000000000000100100001001"},
        MalformedCase{"StatusOnlyAClientGives", "0000002903ffffffffffffffff0000000500000005"
                                                "000000000000000000000000000000000000000000000000"},
        MalformedCase{"ConditionPastOther", "0000002903ffffffffffffffff0000000200000006"
                                            "000000000000000000000000000000000000000000000000"},
        MalformedCase{"CausePastNoAnswer", "0000002903ffffffffffffffff0000000200000001"
                                           "000000000000000400000000000000000000000000000000"},
        MalformedCase{"NegativeTime", "0000002903ffffffffffffffff000000020000000100000000000000"
                                      "0000000000ffffffff0000000000000000"},
        MalformedCase{"RecordsWithAFailure",
                      "0000003603ffffffffffffffff000000020000000500000000000000"
                      "00000000000000000000000001000000010000000161000000000000"
                      "0000"},
        MalformedCase{"TextRunsPastTheFrame",
                      "0000003503ffffffffffffffff000000000000000500000000000000"
                      "0000000000000000000000000100000001000000ff00000000000000"
                      "00"},
        MalformedCase{"TextNotUtf8", "0000003603ffffffffffffffff000000000000000500000000000000"
                                     "000000000000000000000000010000000100000001ff000000000000"
                                     "0000"},
        MalformedCase{"TextOver1024Bytes",
                      "0000003503ffffffffffffffff000000000000000500000000000000"
                      "00000000000000000000000001000000010000040100000000000000"
                      "00"},
        // One record, "a", with no addresses found: fewer than kept.
        MalformedCase{"FoundBelowTheRecords",
                      "0000003603ffffffffffffffff000000000000000500000000000000"
                      "00000000000000000000000001000000000000000161000000000000"
                      "0000"},
        MalformedCase{"HostIsAddressNotZeroOrOne",
                      "0000003603ffffffffffffffff000000000000000500000000000000"
                      "00000000000000000000000001000000010000000161000000000000"
                      "0002"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LookupProtocol, AFrameCutShortWaitsForItsRest)
{
    const std::string frame = encode(Progress{3, 2});
    Reader reader;
    // A progress frame is 13 bytes with its length, so 12 arrive here. Being short is no error:
    // partial() reports it, broken() stays false, and the last byte completes the message.
    reader.append(std::string_view(frame).substr(0, frame.size() - 1));
    EXPECT_FALSE(reader.next());
    EXPECT_FALSE(reader.broken());
    EXPECT_TRUE(reader.partial());
    reader.append(std::string_view(frame).substr(frame.size() - 1));
    EXPECT_TRUE(reader.next());
}

// What a resolver gives goes on the stream as UTF-8: whatever is not is
// replaced, one U+FFFD for each part that could have begun a character.
TEST(Utf8, IllFormedBytesAreReplacedAndWellFormedOnesKept)
{
    const std::string kFffd = "\xEF\xBF\xBD";
    struct Row
    {
        const char* name;
        std::string bytes;
        std::string valid;
    };
    // A sequence that starts well and is cut gives one replacement for all its bytes, as E2 82
    // does. A byte that cannot begin or continue a character gives one of its own: C0 never starts
    // one, and A0 may not follow ED, nor 90 follow F4, so those rows get one replacement per byte.
    const Row rows[] = {
        {"ascii", "host.nimbrel.test", "host.nimbrel.test"},
        {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"lone continuation", "a\x80z", "a" + kFffd + "z"},
        {"cut sequence", "a\xE2\x82", "a" + kFffd},
        {"cut then ascii", "\xE2\x82z", kFffd + "z"},
        {"overlong", "\xC0\xAF", kFffd + kFffd},
        {"surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
        {"above U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
        {"latin-1",
         "stra\xDF"
         "e",
         "stra" + kFffd + "e"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(validUtf8(row.bytes), row.valid);
        // Text counts as valid exactly when the repair leaves it unchanged, which ties the two
        // functions together; the line after checks that repaired text needs no second repair.
        EXPECT_EQ(isValidUtf8(row.bytes), row.bytes == row.valid);
        EXPECT_TRUE(isValidUtf8(row.valid));
    }
}

} // namespace
