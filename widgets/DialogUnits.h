// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

class QFont;

// The average character cell of a dialog font, from which dialog units are
// measured: one horizontal unit is a quarter of the average character width,
// one vertical unit an eighth of the character height.
struct DialogBaseUnits
{
    int charWidth;
    int charHeight;
};

// Average width of the 52 Latin letters, rounded as the classic dialog
// manager does, and the font's full line height.
DialogBaseUnits DialogBaseUnitsForFont(const QFont& font);

// Converts a rectangle from dialog units to pixels, rounding each edge.
QRect DialogUnitsToPixels(const QRect& units, DialogBaseUnits base);
int DialogUnitsToPixelsX(int units, DialogBaseUnits base);
int DialogUnitsToPixelsY(int units, DialogBaseUnits base);
