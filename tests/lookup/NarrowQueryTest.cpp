// SPDX-License-Identifier: MIT
#include "lookup/NarrowQuery.h"

#include <gtest/gtest.h>

namespace {

struct NarrowCase
{
    const char* name;
    QString query;
    std::string expected;
};

class NarrowQueryCases : public ::testing::TestWithParam<NarrowCase>
{
};

TEST_P(NarrowQueryCases, GivesTheResolverBytes)
{
    EXPECT_EQ(narrowQuery(GetParam().query), GetParam().expected);
}

const QString kHundredAscii = QString(100, u'a');
// 98 ASCII letters and a two-byte character: a label far too long for an
// internationalized name, so it goes as UTF-8, and the cut at 99 bytes must
// not split the last character.
const QString kLongNonAscii = QString(98, u'a') + QStringLiteral("\u00e9");

INSTANTIATE_TEST_SUITE_P(
    Queries, NarrowQueryCases,
    ::testing::Values(
        NarrowCase{"AsciiName", QStringLiteral("www.nimbrel.test"), "www.nimbrel.test"},
        NarrowCase{"Empty", QString(), ""},
        NarrowCase{"AddressLiteral", QStringLiteral("2001:db8::1"), "2001:db8::1"},
        NarrowCase{"InternationalName", QStringLiteral("b\u00fccher.example"),
                   "xn--bcher-kva.example"},
        NarrowCase{"InternationalNameUpperCase", QStringLiteral("B\u00dcCHER.example"),
                   "xn--bcher-kva.example"},
        // Nontransitional: the sharp s stays itself instead of becoming "ss".
        NarrowCase{"SharpS", QStringLiteral("fa\u00df.example"), "xn--fa-hia.example"},
        NarrowCase{"AsciiCutAt99", kHundredAscii, std::string(99, 'a')},
        NarrowCase{"Utf8CutAtCharacter", kLongNonAscii, std::string(98, 'a')},
        NarrowCase{"EmbeddedNulEnds", QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("def"),
                   "abc"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(NarrowQuery, UnconvertibleNameGoesAsUtf8)
{
    // A space is not allowed in a domain name, so the conversion refuses.
    EXPECT_EQ(narrowQuery(QStringLiteral("b\u00fc cher")), "b\xc3\xbc cher");
}

} // namespace
