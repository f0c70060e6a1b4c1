// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

// The font a dialog template names (the platform's dialog font, at 8 points
// where that is its usual size), as this platform draws dialogs. On Windows
// that is the system's dialog font family at the template's size. Elsewhere
// it is the desktop's interface font, which the platform theme hands the
// application, at the desktop's size: a template at 8 points gets exactly
// that font, so dialog units, and every window with them, grow with the
// desktop's text, and the dialogs' text matches the menus'.
QFont dialogFont(int templatePointSize);

// Whether dialogFont stands in for the font the templates were laid out
// with: everywhere but on Windows. A stand-in's texts may need more room
// than its average letter gives them.
#ifdef Q_OS_WIN
inline constexpr bool kDialogFontStandsIn = false;
#else
inline constexpr bool kDialogFontStandsIn = true;
#endif
