// SPDX-License-Identifier: MIT
#include "Announcements.h"

#include "EventPump.h"
#include "widgets/Announcer.h"

#include <QApplication>
#include <QEvent>

#include <utility>

// Installed on the application, the filter sees events for its objects before they do, so the
// QApplication must exist first.
Announcements::Announcements()
{
    QApplication::instance()->installEventFilter(this);
}

QStringList Announcements::take()
{
    pumpUntil([] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (const Announcer* announcer : window->findChildren<Announcer*>()) {
                if (announcer->pending())
                    return false;
            }
        }
        return true;
    });
    // Hands over the list and leaves it empty, so the next call returns only later announcements.
    return std::exchange(m_heard, {});
}

// The text is read as the announcer is shown; the base class's false lets the event go on.
bool Announcements::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* announcer = qobject_cast<Announcer*>(watched))
            m_heard.append(announcer->accessibleName());
    }
    return QObject::eventFilter(watched, event);
}
