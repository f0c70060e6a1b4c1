// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QPixmap>

// An icon resource turned into the image a popup-menu item shows beside its
// text.
struct MenuIconBitmap
{
    QIcon icon;
    QPixmap bitmap;
    int width = 0;
    int height = 0;

    // Loads icon resource id and renders it at its stored size; a missing
    // resource leaves a blank image.
    void load(int id);
    // Reads the icon's stored size into width and height; false when the
    // size cannot be read.
    bool readIconSize(int id);
    // Renders icon at width × height into bitmap.
    void renderBitmap();
};
