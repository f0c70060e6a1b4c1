// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <initializer_list>

class QAccessibleEvent;

// Keeps assistive tools from being told of some changes of the widgets (and
// of their children, popups included) while it is alive: a screen reader
// queues every accessibility event an application sends, and with more than
// about fifty queued it drops the events of objects without the focus, an
// announcement's among them. Kept back are the changes a reader reads again
// when it gets to the widget, or hears in an announcement:
// - text changes with the caret moves they make, and being hidden;
// - becoming disabled (a disabled control takes no focus, and its becoming
//   enabled again is told, so a reader that looked meanwhile is put right);
// - any change of the enabled state of a widget that is not shown, such as
//   a closed drop-down list.
// Focus, value, name, description and show events still go out, and so does
// every event of other widgets.
//
// Scopes nest; they are made and ended on the GUI thread.
class UntoldChanges
{
public:
    explicit UntoldChanges(std::initializer_list<QWidget*> widgets);
    ~UntoldChanges();
    UntoldChanges(const UntoldChanges&) = delete;
    UntoldChanges& operator=(const UntoldChanges&) = delete;

    // Whether a scope alive now keeps event back.
    static bool keepsBack(const QAccessibleEvent& event);

private:
    QList<QPointer<QWidget>> m_widgets;
};
