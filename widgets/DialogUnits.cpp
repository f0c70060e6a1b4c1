// SPDX-License-Identifier: MIT
#include "widgets/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <cmath>

namespace {

// Multiplies and divides with rounding to the nearest integer.
int MulDiv(int number, int numerator, int denominator)
{
    return static_cast<int>(
        std::lround(static_cast<double>(number) * numerator / static_cast<double>(denominator)));
}

} // namespace

DialogBaseUnits DialogBaseUnitsForFont(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int alphabetWidth = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(alphabetWidth / 26 + 1) / 2, metrics.height()};
}

int DialogUnitsToPixelsX(int units, DialogBaseUnits base)
{
    return MulDiv(units, base.charWidth, 4);
}

int DialogUnitsToPixelsY(int units, DialogBaseUnits base)
{
    return MulDiv(units, base.charHeight, 8);
}

QRect DialogUnitsToPixels(const QRect& units, DialogBaseUnits base)
{
    const int left = DialogUnitsToPixelsX(units.x(), base);
    const int top = DialogUnitsToPixelsY(units.y(), base);
    const int right = DialogUnitsToPixelsX(units.x() + units.width(), base);
    const int bottom = DialogUnitsToPixelsY(units.y() + units.height(), base);
    return {left, top, right - left, bottom - top};
}
