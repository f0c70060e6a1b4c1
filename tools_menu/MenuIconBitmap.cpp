// SPDX-License-Identifier: MIT
#include "tools_menu/MenuIconBitmap.h"

#include "widgets/Icons.h"

#include <QGuiApplication>

// Turns an icon resource into a pixmap: readIconSize must succeed first, because renderBitmap uses
// the width and height it stores.
void MenuIconBitmap::load(int id)
{
    icon = loadIconResource(id);
    if (readIconSize(id))
        renderBitmap();
}

bool MenuIconBitmap::readIconSize(int id)
{
    const QSize size = iconResourceSize(id);
    if (!size.isValid())
        return false;
    width = size.width();
    height = size.height();
    return true;
}

void MenuIconBitmap::renderBitmap()
{
    // At a ratio of 2, a 16 × 16 icon is rendered with up to 32 × 32 pixels.
    const qreal scale = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    bitmap = icon.pixmap(QSize(width, height), scale);
}
