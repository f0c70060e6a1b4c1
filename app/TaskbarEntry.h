// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// Gives window, a top-level window, its own taskbar entry where the platform
// decides that per window (WS_EX_APPWINDOW on Windows); elsewhere the window
// manager already lists every top-level window. Call before it is shown.
void giveTaskbarEntry(QWidget& window);
