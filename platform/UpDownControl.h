#pragma once

#include <QPointer>
#include <QWidget>

// A pair of spin arrows that steps something beside it. It keeps no value of
// its own: each press of an arrow, or of Up/Down in its buddy when arrow keys
// are on, reports a step of -1 (up) or +1 (down).
class UpDownControl : public QWidget
{
    Q_OBJECT

public:
    explicit UpDownControl(QWidget* parent = nullptr);

    // Attaches the control to its buddy; with alignRight it moves to the
    // buddy's right edge and the buddy gives up that much width.
    void SetBuddy(QWidget* buddy, bool alignRight, bool arrowKeys);
    QWidget* Buddy() const { return m_buddy; }

signals:
    void deltaPos(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int deltaAt(const QPoint& position) const;

    QPointer<QWidget> m_buddy;
    int m_pressedDelta = 0;
};
