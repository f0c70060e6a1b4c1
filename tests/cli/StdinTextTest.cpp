// SPDX-License-Identifier: MIT
// Standard input in the encodings Windows tools write: a mark decides, and
// without one a line that is not UTF-8 is in the system's code page. Each
// input is fed whole and in pieces of every small size, as pipes split it.

#include "cli/StdinText.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace {

#ifdef Q_OS_WIN
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

struct EncodingCase
{
    const char* name;
    QByteArray input;
    QStringList lines;
};

QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

const QString kText = QStringLiteral("b\u00fcch.example\r\n\u65e5\u672c.test\r\n\U0001F600.test");
const QStringList kLines{QStringLiteral("b\u00fcch.example"), QStringLiteral("\u65e5\u672c.test"),
                         QStringLiteral("\U0001F600.test")};

// The lines transcoded from input fed in pieces of pieceSize bytes (all of
// it at once for 0), each decoded as nimbrel-lookup decodes its lines.
QStringList linesOf(const QByteArray& input, qsizetype pieceSize)
{
    StdinTranscoder transcoder;
    QByteArray utf8;
    const qsizetype step = pieceSize > 0 ? pieceSize : qMax<qsizetype>(input.size(), 1);
    for (qsizetype at = 0; at < input.size(); at += step)
        utf8 += transcoder.take(QByteArrayView(input).sliced(at, qMin(step, input.size() - at)));
    utf8 += transcoder.finish();
    QStringList lines;
    for (const QByteArray& line : utf8.split('\n'))
        lines << decodeStdinLine(line).remove(u'\r');
    return lines;
}

class StdinEncoding : public ::testing::TestWithParam<EncodingCase>
{
};

TEST_P(StdinEncoding, GivesTheLinesAsWritten)
{
    for (const qsizetype pieceSize : {0, 1, 2, 3, 5})
        EXPECT_EQ(linesOf(GetParam().input, pieceSize), GetParam().lines)
            << "pieces of " << pieceSize;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StdinEncoding,
    ::testing::Values(EncodingCase{"Utf16LeWithMark", "\xFF\xFE" + utf16(kText, false), kLines},
                      EncodingCase{"Utf16BeWithMark", "\xFE\xFF" + utf16(kText, true), kLines},
                      EncodingCase{"Utf8WithMark", "\xEF\xBB\xBF" + kText.toUtf8(), kLines},
                      EncodingCase{"Utf8WithoutMark", kText.toUtf8(), kLines},
                      EncodingCase{"MarkOnly", "\xFF\xFE", {QString()}},
                      EncodingCase{"ShorterThanAMark", "a", {QStringLiteral("a")}},
                      // Windows 1252, as a file from an older editor or cmd's echo in a
                      // Western console; only Windows has a code page to read it in. The
                      // UTF-8 line after it is read as UTF-8 all the same.
                      EncodingCase{"Cp1252WithoutMark",
                                   "b\xFC"
                                   "ch.example\r\n\xE2\x82\xAC.test",
                                   {kWindows ? QStringLiteral("b\u00fcch.example")
                                             : QStringLiteral("b\ufffdch.example"),
                                    QStringLiteral("\u20ac.test")}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
