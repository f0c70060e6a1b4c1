// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QSize>

// Icons are resources of the program, numbered as the dialogs refer to them
// and drawn as SVG. A missing icon gives a null QIcon or an invalid size.
// Parts an SVG paints in currentColor are drawn in the application palette's
// button-text colour (disabled: its disabled button-text colour), so dark
// glyphs stay visible on a dark theme.
QIcon loadIconResource(int id);
// The size the icon is drawn for, in pixels.
QSize iconResourceSize(int id);
