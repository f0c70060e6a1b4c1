#pragma once

#include <QString>

inline constexpr unsigned MB_OK = 0;

// The application's message box: a warning icon, an OK button and the
// application's name as caption. Returns when the user has closed it.
void AfxMessageBox(const QString& text, unsigned type = MB_OK);
