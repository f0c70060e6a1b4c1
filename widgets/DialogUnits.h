// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QtGlobal>

class QFont;

// The average character cell of a dialog font, from which dialog units are
// measured: one horizontal unit is a quarter of the average character width,
// one vertical unit an eighth of the character height.
struct DialogBaseUnits
{
    int charWidth;
    int charHeight;
};

// What a dialog's controls were placed with.
struct DialogMetrics
{
    DialogBaseUnits base;
    // The dialog font's size over the template's (1 where the template's
    // size stands, as on Windows). Pixel sizes that go with a template, such
    // as images and list columns, are meant at the template's size: they are
    // multiplied by it to keep their proportion to the text.
    qreal fontScale;
};

// Average width of the 52 Latin letters, rounded as the classic dialog
// manager does, and the font's full line height.
DialogBaseUnits dialogBaseUnitsForFont(const QFont& font);

// Converts a rectangle from dialog units to pixels, rounding each edge.
QRect dialogUnitsToPixels(const QRect& units, DialogBaseUnits base);
int dialogUnitsToPixelsX(int units, DialogBaseUnits base);
int dialogUnitsToPixelsY(int units, DialogBaseUnits base);
