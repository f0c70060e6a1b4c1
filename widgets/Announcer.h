// SPDX-License-Identifier: MIT
#pragma once

#include <QTimer>
#include <QWidget>

// Says a short text to a screen reader without moving the focus: an
// invisible notification that appears with the text as its name. Readers
// speak a notification as it appears, wherever the focus is; a description
// or name change of the focused control is not carried with its text by
// every toolkit, so it is not relied on.
//
// The text appears a moment after the last announce(), so that it comes
// after the burst of changes that usually goes with it (a reader may drop
// events from a flood) and only the last of quick successive texts is
// spoken. Each text that appears is spoken once, also when it repeats.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);

    // An empty text says nothing and takes back a text not yet said.
    void announce(const QString& text);
    // A text waits to appear.
    bool pending() const { return m_delay.isActive(); }

private:
    void appear();

    QTimer m_delay;
    QString m_text;
};
