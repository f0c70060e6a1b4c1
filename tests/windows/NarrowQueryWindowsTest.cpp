// SPDX-License-Identifier: MIT
// Windows' IdnToAscii maps the sharp s to "ss" (transitional processing),
// where libidn2's nontransitional processing keeps it.

#include "lookup/NarrowQuery.h"

#include <gtest/gtest.h>

TEST(NarrowQueryWindows, SharpSBecomesSs)
{
    EXPECT_EQ(narrowQuery(QStringLiteral("fa\u00df.example")), "fass.example");
}
