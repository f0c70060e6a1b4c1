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

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
