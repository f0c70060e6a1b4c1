// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QStringList>

// Collects what the program's windows announce to screen readers, in order,
// while it lives: each time an announcement appears, its text.
class Announcements : public QObject
{
public:
    Announcements();

    // Everything announced so far, once no announcement waits to appear,
    // and empties the list.
    QStringList take();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList m_heard;
};
