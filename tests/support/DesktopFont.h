// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QFont>

// The desktop's interface font, as the platform theme hands it to the
// application, set to font for the life of this object; the font before
// comes back after it.
class DesktopFont
{
public:
    explicit DesktopFont(const QFont& font) : m_saved(QApplication::font())
    {
        QApplication::setFont(font);
    }
    ~DesktopFont() { QApplication::setFont(m_saved); }
    DesktopFont(const DesktopFont&) = delete;
    DesktopFont& operator=(const DesktopFont&) = delete;

private:
    QFont m_saved;
};

// The sizes a desktop's interface font is commonly set to, from small to
// large.
inline constexpr int kDesktopFontSizes[] = {9, 11, 14, 18};
