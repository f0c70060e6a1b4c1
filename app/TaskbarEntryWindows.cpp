// SPDX-License-Identifier: MIT
#include "app/TaskbarEntry.h"

#include <QWidget>

#include <windows.h>

void giveTaskbarEntry(QWidget& window)
{
    // winId() creates the native window if it does not exist yet.
    const auto handle = reinterpret_cast<HWND>(window.winId());
    const LONG_PTR style = ::GetWindowLongPtrW(handle, GWL_EXSTYLE);
    ::SetWindowLongPtrW(handle, GWL_EXSTYLE, style | WS_EX_APPWINDOW);
}
