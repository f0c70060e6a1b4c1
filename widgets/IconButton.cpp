// SPDX-License-Identifier: MIT
#include "widgets/IconButton.h"

#include <QEvent>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

IconButton::IconButton(QWidget* parent) : QPushButton(parent)
{}

// Qt shows tooltips on disabled widgets too.
bool IconButton::event(QEvent* event)
{
    // Returning true keeps the event from QPushButton, which would show the tip; one still on
    // screen is taken down.
    if (event->type() == QEvent::ToolTip && !isEnabled()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QPushButton::event(event);
}

void IconButton::keyPressEvent(QKeyEvent* event)
{
    if (m_opensMenu && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        // A held Space repeats its press; the repeats are swallowed, so the menu button clicks
        // once.
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// The press has clicked already.
void IconButton::keyReleaseEvent(QKeyEvent* event)
{
    if (m_opensMenu && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier)
        return;
    QPushButton::keyReleaseEvent(event);
}

void IconButton::setImage(const QIcon& icon, QSize size)
{
    setIcon(icon);
    setIconSize(size);
    update();
}

void IconButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws only the button's bevel; the image is painted separately below, so the
    // style's padding cannot shrink it.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    if (icon().isNull())
        return;
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    // The pixmap is requested for the screen's pixel ratio, while the target stays in logical
    // pixels: at ratio 2, a 16 by 16 icon is drawn from up to 32 by 32 pixels.
    const QPixmap pixmap = icon().pixmap(iconSize(), devicePixelRatio(), mode);
    QRect target(QPoint(), iconSize());
    target.moveCenter(rect().center());
    // A pressed button shifts its image one pixel right and down.
    if (isDown())
        target.translate(1, 1);
    painter.drawPixmap(target, pixmap);
}
