// SPDX-License-Identifier: MIT
#include "widgets/UntoldChanges.h"

#include <QAccessible>

#include <algorithm>
#include <vector>

namespace {

// Filters Qt's accessibility events through one update handler, installed while at least one scope
// lives. Each scope registers the address of its own widget list here and takes it out when it
// ends. The handler drops an event if its kind is one to keep back and its widget lies within a
// listed one; others go on to the earlier handler or to Qt.
std::vector<const QList<QPointer<QWidget>>*> g_scopes;
QAccessible::UpdateHandler g_previousHandler = nullptr;

// Qt sends an enabled-state change after the widget has changed.
bool isUntoldChange(const QAccessibleEvent& event, const QWidget& widget)
{
    switch (event.type()) {
    case QAccessible::StateChanged: {
        QAccessible::State enabledOnly;
        enabledOnly.disabled = true;
        // changedStates() marks which flags changed, not their new values, so the widget itself is
        // asked. An event that changes another flag as well goes out.
        return static_cast<const QAccessibleStateChangeEvent&>(event).changedStates() ==
                   enabledOnly &&
               (!widget.isEnabled() || !widget.isVisible());
    }
    case QAccessible::TextCaretMoved:
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::ObjectHide:
        return true;
    default:
        return false;
    }
}

// Follows parents across windows too, so a combo box's hidden list counts as
// part of the box.
bool isWithin(const QWidget* widget, const QWidget* root)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget == root)
            return true;
    }
    return false;
}

void tellUnlessKeptBack(QAccessibleEvent* event)
{
    if (UntoldChanges::keepsBack(*event))
        return;
    if (g_previousHandler) {
        g_previousHandler(event);
        return;
    }
    // Qt hands an event to the platform's bridge only with no handler set.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    // Without this, filtering would end after the first event passed on.
    QAccessible::installUpdateHandler(&tellUnlessKeptBack);
}

} // namespace

UntoldChanges::UntoldChanges(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets)
        m_widgets.append(widget);
    if (g_scopes.empty())
        g_previousHandler = QAccessible::installUpdateHandler(&tellUnlessKeptBack);
    g_scopes.push_back(&m_widgets);
}

UntoldChanges::~UntoldChanges()
{
    // Found by address, so scopes may end in any order; the last one restores the earlier handler.
    g_scopes.erase(std::find(g_scopes.begin(), g_scopes.end(), &m_widgets));
    if (g_scopes.empty())
        QAccessible::installUpdateHandler(g_previousHandler);
}

bool UntoldChanges::keepsBack(const QAccessibleEvent& event)
{
    const auto* widget = qobject_cast<const QWidget*>(event.object());
    // Events whose object is no widget, or that have none, go out.
    if (!widget || !isUntoldChange(event, *widget))
        return false;
    return std::any_of(g_scopes.begin(), g_scopes.end(), [widget](const auto* scope) {
        return std::any_of(scope->begin(), scope->end(), [widget](const QPointer<QWidget>& root) {
            // The QPointer is null once its widget is deleted, and such an entry matches nothing.
            return root && isWithin(widget, root);
        });
    });
}
