// SPDX-License-Identifier: MIT
#include "tools_menu/MenuIconBitmap.h"

#include "widgets/Icons.h"

#include <QGuiApplication>

void MenuIconBitmap::Load(int id)
{
    icon = LoadIconResource(id);
    if (ReadIconSize(id))
        RenderBitmap();
}

bool MenuIconBitmap::ReadIconSize(int id)
{
    const QSize size = IconResourceSize(id);
    if (!size.isValid())
        return false;
    width = size.width();
    height = size.height();
    return true;
}

void MenuIconBitmap::RenderBitmap()
{
    const qreal scale = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    bitmap = icon.pixmap(QSize(width, height), scale);
}
