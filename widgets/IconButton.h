// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

// A push button that shows only its icon, centred, at the icon's own size:
// small buttons keep their image even where the style's padding would not
// leave room for it. Its tooltip shows only while it is enabled, as a native
// button's does.
class IconButton : public QPushButton
{
    Q_OBJECT

public:
    explicit IconButton(QWidget* parent = nullptr);

    // The image, or none when icon is null.
    void setImage(const QIcon& icon, QSize size);
    // A button that opens a menu is clicked as Space goes down, as it is by
    // Enter, not as Space comes up: a Wayland compositor grants a menu's
    // grab only to the key press that opened it.
    void setOpensMenu(bool opensMenu) { m_opensMenu = opensMenu; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool m_opensMenu = false;
};
