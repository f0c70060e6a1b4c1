// SPDX-License-Identifier: MIT
#include "widgets/UpDownControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionSpinBox>
#include <QStylePainter>

// Turns presses on two stacked arrows, and Up or Down in the buddy, into stepped signals. A left
// press emits one step and starts m_repeat, whose timeouts emit more while m_pointer stays on the
// pressed arrow. m_pressedDelta holds the direction and is 0 when nothing is pressed; painting
// reads it to draw the sunken half.
UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    connect(&m_repeat, &QTimer::timeout, this, &UpDownControl::repeatStep);
}

void UpDownControl::setBuddy(QWidget* buddy, bool alignRight, bool arrowKeys)
{
    m_buddy = buddy;
    if (!buddy)
        return;
    if (alignRight) {
        const QRect b = buddy->geometry();
        // right() is the last pixel inside, hence the + 1. A buddy at x 10, 100 wide, with a
        // control 16 wide puts the control at 94 and leaves the buddy 84. Each such call narrows
        // the buddy again.
        setGeometry(b.right() + 1 - width(), b.top(), width(), b.height());
        buddy->resize(b.width() - width(), b.height());
    }
    if (arrowKeys)
        buddy->installEventFilter(this);
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event)
{
    // The filter stays on an earlier buddy, so the comparison makes that one's keys pass
    // untouched.
    if (watched == m_buddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            emit stepped(key == Qt::Key_Up ? -1 : +1);
            // The key ends here and does not reach the buddy.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int UpDownControl::deltaAt(const QPoint& position) const
{
    // With height 21, y 0 to 9 is up and 10 to 20 is down, the same split paintEvent draws.
    return position.y() < height() / 2 ? -1 : +1;
}

// The first step comes with the press; held longer than the style's
// threshold, the arrow repeats at the style's rate, as a spin box does.
void UpDownControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pointer = event->position().toPoint();
    m_pressedDelta = deltaAt(m_pointer);
    update();
    // The timer starts before the signal goes out, so a slot that disables the control stops it
    // through changeEvent.
    m_repeat.start(style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, this));
    emit stepped(m_pressedDelta);
}

void UpDownControl::mouseMoveEvent(QMouseEvent* event)
{
    m_pointer = event->position().toPoint();
}

void UpDownControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        stopRepeating();
}

void UpDownControl::changeEvent(QEvent* event)
{
    // A disabled widget gets no mouse release, so the repeat has to be stopped here.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        stopRepeating();
    QWidget::changeEvent(event);
}

// While held, only the pressed arrow under the pointer steps; moving off it
// pauses the repeat, as on a native spin control.
void UpDownControl::repeatStep()
{
    // The first timeout came after the longer threshold; from here on the timer runs at the repeat
    // rate.
    m_repeat.setInterval(style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, this));
    if (rect().contains(m_pointer) && deltaAt(m_pointer) == m_pressedDelta)
        emit stepped(m_pressedDelta);
}

void UpDownControl::stopRepeating()
{
    m_repeat.stop();
    m_pressedDelta = 0;
    update();
}

void UpDownControl::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    const int half = height() / 2;
    // An odd height gives the lower half the extra pixel.
    const QRect halves[] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    const QStyle::PrimitiveElement arrows[] = {QStyle::PE_IndicatorArrowUp,
                                               QStyle::PE_IndicatorArrowDown};
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        const bool pressed = m_pressedDelta == (i == 0 ? -1 : +1);
        button.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        painter.drawPrimitive(QStyle::PE_PanelButtonCommand, button);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[i].adjusted(2, 1, -2, -1);
        painter.drawPrimitive(arrows[i], arrow);
    }
}
