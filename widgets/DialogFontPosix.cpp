// SPDX-License-Identifier: MIT
#include "widgets/DialogFont.h"

#include <QFontInfo>
#include <QGuiApplication>

namespace {

// The size templates give the dialog font at when they mean it at its usual
// size.
constexpr qreal kUsualTemplatePointSize = 8;

} // namespace

QFont dialogFont(int templatePointSize)
{
    QFont font = QGuiApplication::font();
    // A theme may give the font in pixels; the size it is drawn at then says
    // how large it is.
    const qreal desktopSize =
        font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    font.setPointSizeF(desktopSize * templatePointSize / kUsualTemplatePointSize);
    return font;
}
