// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

// A pair of spin arrows that steps something beside it. It keeps no value of
// its own: pressing an arrow reports a step of -1 (up) or +1 (down) at once
// and keeps reporting steps while the arrow is held, as a native spin control
// does; so does Up/Down in its buddy when arrow keys are on.
class UpDownControl : public QWidget
{
    Q_OBJECT

public:
    explicit UpDownControl(QWidget* parent = nullptr);

    // Attaches the control to its buddy; with alignRight it moves to the
    // buddy's right edge and the buddy gives up that much width.
    void setBuddy(QWidget* buddy, bool alignRight, bool arrowKeys);
    QWidget* buddy() const { return m_buddy; }
    // Reports one step, as a press of an arrow does (an assistive tool's
    // increase and decrease come here).
    void step(int delta) { emit stepped(delta); }

signals:
    void stepped(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int deltaAt(const QPoint& position) const;
    void repeatStep();
    void stopRepeating();

    QPointer<QWidget> m_buddy;
    QTimer m_repeat;
    QPoint m_pointer; // where the held button is, in this control
    int m_pressedDelta = 0;
};
