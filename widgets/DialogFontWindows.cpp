// SPDX-License-Identifier: MIT
#include "widgets/DialogFont.h"

#include <QFontDatabase>

QFont dialogFont(int templatePointSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // The template's size replaces the system font's own; the family stays.
    font.setPointSize(templatePointSize);
    return font;
}
