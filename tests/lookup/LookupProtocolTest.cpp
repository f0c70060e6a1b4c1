// SPDX-License-Identifier: MIT
#include "lookup/LookupProtocol.h"

#include <gtest/gtest.h>

namespace {

using namespace LookupProtocol;

// Only slots 0 and 1 are filled, in step with recordCount and addressesFound. Keep the counts
// equal when changing this: a found count that does not fit the records comes back altered, and
// the comparison after decoding would fail.
LookupResult twoRecords()
{
    LookupResult result;
    result.recordCount = 2;
    result.addressesFound = 2;
    result.addresses[0] = QStringLiteral("192.0.2.1");
    // The ß takes two bytes in UTF-8, so the length in bytes differs from the length in
    // characters.
    result.hostNames[0] = QStringLiteral("straße.nimbrel.test");
    result.addresses[1] = QStringLiteral("192.0.2.2");
    // A leading byte-order mark is text like any other.
    result.hostNames[1] = QStringLiteral("\uFEFFbom.nimbrel.test");
    result.ipText = result.addresses[0];
    result.hostText = result.hostNames[0];
    return result;
}

// Compares field by field, so a failure names the field that differs. The addresses and host names
// are compared whole, so slots past recordCount must match too. A field added to LookupResult
// needs a line here, or its loss on the way goes unnoticed.
void expectSameResult(const LookupResult& a, const LookupResult& b)
{
    EXPECT_EQ(a.recordCount, b.recordCount);
    EXPECT_EQ(a.addressesFound, b.addressesFound);
    EXPECT_EQ(a.addresses, b.addresses);
    EXPECT_EQ(a.hostNames, b.hostNames);
    EXPECT_EQ(a.ipText, b.ipText);
    EXPECT_EQ(a.hostText, b.hostText);
}

TEST(LookupProtocol, EveryMessageComesBackWholeWhateverPiecesTheStreamArrivesIn)
{
    // The explicit length of 7 keeps the zero byte and the x after it: c, a, f, two bytes for é,
    // zero, x. Built from the bare literal, the string would end before the zero.
    const Query query{1, std::string("caf\xC3\xA9\0x", 7)};
    const Progress progress{15, 4};
    const Finished finished{{2, 2}, twoRecords()};
    const QByteArray stream = encode(query) + encode(progress) + encode(finished);

    // Single bytes split each number and text, threes cut without regard to field bounds, and the
    // full size delivers all three messages in one append.
    for (const qsizetype piece : {qsizetype(1), qsizetype(3), stream.size()}) {
        SCOPED_TRACE(piece);
        Reader reader;
        std::vector<Message> messages;
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            // The last piece may be short, and sliced() must stay inside the view, so the length
            // is capped at what is left.
            reader.append(QByteArrayView(stream).sliced(at, std::min(piece, stream.size() - at)));
            // One append can complete several messages, so the reader is drained before more bytes
            // go in.
            while (std::optional<Message> message = reader.next())
                messages.push_back(*message);
        }
        EXPECT_FALSE(reader.broken());
        EXPECT_FALSE(reader.partial());
        ASSERT_EQ(messages.size(), 3u);
        EXPECT_EQ(std::get<Query>(messages[0]), query);
        EXPECT_EQ(std::get<Progress>(messages[1]), progress);
        const auto& got = std::get<Finished>(messages[2]);
        EXPECT_EQ(got.progress, finished.progress);
        expectSameResult(got.result, finished.result);
    }
}

// Addresses left out travel only with all 15 records kept; fewer records
// were all there was.
TEST(LookupProtocol, AddressesFoundBeyondTheRecordsComeThroughOnlyWithFifteen)
{
    struct Row
    {
        int records;
        int foundSent;
        int foundRead;
    };
    // With 15 kept, 20 found stays 20 and 0 found is raised to 15; with 2 kept, 20 found drops to
    // 2. The malformed cases below expect the reader to refuse 2 found for 1 record, so the
    // correction belongs in encode().
    for (const Row& row : {Row{15, 20, 20}, Row{15, 0, 15}, Row{2, 20, 2}}) {
        LookupResult result;
        result.recordCount = row.records;
        result.addressesFound = row.foundSent;
        Reader reader;
        reader.append(encode(Finished{{}, result}));
        const std::optional<Message> message = reader.next();
        ASSERT_TRUE(message) << row.records << " " << row.foundSent;
        EXPECT_EQ(std::get<Finished>(*message).result.addressesFound, row.foundRead);
    }
}

TEST(LookupProtocol, TooLongTextsAndQueriesAreCutWhereTheyStillDecode)
{
    LookupResult result;
    // Two-byte characters, so a cut at the limit would fall inside one.
    result.ipText = QString(5000, QChar(0xE9));
    result.hostText = QStringLiteral("x");
    Reader reader;
    reader.append(encode(Finished{{}, result}));
    // Appended behind the long result on purpose: it can be read only if the frame length before
    // it matches the shortened text.
    reader.append(encode(Query{0, std::string(150, 'q')}));
    const std::optional<Message> finished = reader.next();
    ASSERT_TRUE(finished);
    // The 5000 characters would need 10000 bytes; 2048 of them fill exactly 4096, and
    // TextOver4096Bytes shows 4097 being refused.
    EXPECT_EQ(std::get<Finished>(*finished).result.ipText, QString(2048, QChar(0xE9)));
    const std::optional<Message> query = reader.next();
    ASSERT_TRUE(query);
    EXPECT_EQ(std::get<Query>(*query).narrowQuery, std::string(99, 'q'));
}

struct MalformedCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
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
    reader.append(QByteArray::fromHex(GetParam().hex));
    reader.append(encode(Progress{15, 1}));
    EXPECT_FALSE(reader.next());
    // A reader still waiting for bytes also returns nothing, so broken() is what tells refusal
    // from waiting.
    EXPECT_TRUE(reader.broken());
    EXPECT_FALSE(reader.next());
}

// A frame is a four-byte length, high byte first, then a kind byte and the fields, with the length
// counting the kind. Progress is kind 2 with two numbers: 1 + 4 + 4 = 9, so a length of 5 lacks a
// field and 10 has a byte too many.
INSTANTIATE_TEST_SUITE_P(
    Frames, LookupProtocolMalformed,
    ::testing::Values(
        MalformedCase{"Empty", "00000000"}, MalformedCase{"UnknownKind", "0000000109"},
        MalformedCase{"Oversized", "00040001"}, MalformedCase{"HugeLength", "ffffffff02"},
        MalformedCase{"ProgressFieldMissing", "000000050200000001"},
        MalformedCase{"BytesAfterTheFields", "0000000a020000000100000001ff"},
        MalformedCase{"PositionAboveFifteen", "00000009020000000f00000010"},
        MalformedCase{"RangeBelowMinusOne", "0000000902fffffffe00000001"},
        MalformedCase{"IpvNotZeroOrOne", "00000009010000000200000000"},
        MalformedCase{"QueryOver99Bytes", "00000009010000000000000064"},
        MalformedCase{"RecordCountSixteen", "0000000d03ffffffffffffffff00000010"},
        MalformedCase{"TextRunsPastTheFrame",
                      "0000001903ffffffffffffffff0000000000000000000000ff00000000"},
        MalformedCase{"TextNotUtf8",
                      "0000001a03ffffffffffffffff000000000000000000000001ff00000000"},
        MalformedCase{"TextOver4096Bytes",
                      "0000001903ffffffffffffffff00000000000000000000100100000000"},
        // One record, "a", with 0 or 2 addresses found: fewer than kept, or
        // some left out though there was room for them.
        MalformedCase{"FoundBelowTheRecords", "0000002203ffffffffffffffff00000001"
                                              "00000000000000016100000000000000000000000000"},
        MalformedCase{"FoundLeftOutBelowFifteen", "0000002203ffffffffffffffff00000001"
                                                  "00000002000000016100000000000000000000000000"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LookupProtocol, AFrameCutShortWaitsForItsRest)
{
    const QByteArray frame = encode(Progress{3, 2});
    Reader reader;
    // The frame has 4 + 9 = 13 bytes and 12 are given, so the length is known but the last number
    // is not complete.
    reader.append(frame.first(frame.size() - 1));
    EXPECT_FALSE(reader.next());
    EXPECT_FALSE(reader.broken());
    EXPECT_TRUE(reader.partial());
    reader.append(frame.last(1));
    EXPECT_TRUE(reader.next());
}

} // namespace
