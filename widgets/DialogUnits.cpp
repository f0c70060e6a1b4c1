// SPDX-License-Identifier: MIT
#include "widgets/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <cmath>

namespace {

// Multiplies and divides with rounding to the nearest integer.
int mulDiv(int number, int numerator, int denominator)
{
    // The product is formed in double, so it cannot overflow int. Halves round away from zero: 5
    // units at width 6 give 7.5, hence 8.
    return static_cast<int>(
        std::lround(static_cast<double>(number) * numerator / static_cast<double>(denominator)));
}

} // namespace

DialogBaseUnits dialogBaseUnitsForFont(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int alphabetWidth = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing 52 letters by 26 gives twice the average; adding 1 before halving rounds it. A
    // width of 310 gives 11, then 6.
    return {(alphabetWidth / 26 + 1) / 2, metrics.height()};
}

int dialogUnitsToPixelsX(int units, DialogBaseUnits base)
{
    return mulDiv(units, base.charWidth, 4);
}

int dialogUnitsToPixelsY(int units, DialogBaseUnits base)
{
    return mulDiv(units, base.charHeight, 8);
}

QRect dialogUnitsToPixels(const QRect& units, DialogBaseUnits base)
{
    // Edges are rounded, not sizes, so controls that touch in units touch in pixels. At character
    // width 6, x 1 and width 1 span pixels 2 to 3.
    const int left = dialogUnitsToPixelsX(units.x(), base);
    const int top = dialogUnitsToPixelsY(units.y(), base);
    const int right = dialogUnitsToPixelsX(units.x() + units.width(), base);
    const int bottom = dialogUnitsToPixelsY(units.y() + units.height(), base);
    return {left, top, right - left, bottom - top};
}
