#pragma once

#include <QIcon>
#include <QSize>

// Icons are resources of the program, numbered as the dialogs refer to them
// and drawn as SVG. A missing icon gives a null QIcon or an invalid size.
QIcon LoadIconResource(int id);
// The size the icon is drawn for, in pixels.
QSize IconResourceSize(int id);
