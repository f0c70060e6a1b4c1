// SPDX-License-Identifier: MIT
#include "widgets/DialogUnits.h"

#include <QFont>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks dialog-unit rectangles against a table of expected pixels, one test per row, with base
// units given by hand so no installed font affects them. A separate test measures real fonts,
// checking only sign and growth.
struct Case
{
    const char* name;
    DialogBaseUnits base;
    QRect units;
    QRect pixels;
};

// A font whose letters average 7 px wide gives a base width of 7 (4 units)
// and a 13 px line 8 vertical units; edges round to the nearest pixel.
const Case kCases[] = {
    {"origin", {7, 13}, {0, 0, 4, 8}, {0, 0, 7, 13}},
    {"main button", {7, 13}, {175, 14, 61, 14}, {306, 23, 107, 23}},
    {"rounds each edge", {6, 13}, {1, 1, 1, 1}, {2, 2, 1, 1}},
    {"tiny arrow button", {6, 12}, {161, 45, 9, 8}, {242, 68, 13, 12}},
};

class DialogUnitsTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(DialogUnitsTest, ConvertsEdgesWithRounding)
{
    const Case& c = GetParam();
    // Width comes from the rounded edges, not from rounding the width itself: 1 unit at x 1 with
    // base 6 spans 1.5 to 3, so 2 to 3, giving 1 px where 1.5 alone would round to 2.
    EXPECT_EQ(dialogUnitsToPixels(c.units, c.base), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Rects, DialogUnitsTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) {
                             std::string name = param.param.name;
                             // GoogleTest allows no blanks in parameter names, and they must stay
                             // unique after this.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(DialogBaseUnits, FollowTheFontSize)
{
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPointSize(8);
    QFont large = small;
    large.setPointSize(16);
    const DialogBaseUnits a = dialogBaseUnitsForFont(small);
    const DialogBaseUnits b = dialogBaseUnitsForFont(large);
    EXPECT_GT(a.charWidth, 0);
    EXPECT_GT(a.charHeight, 0);
    EXPECT_GT(b.charWidth, a.charWidth);
    EXPECT_GT(b.charHeight, a.charHeight);
}

} // namespace
