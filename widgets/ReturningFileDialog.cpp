// SPDX-License-Identifier: MIT
#include "widgets/ReturningFileDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QWindow>

#include <algorithm>

ReturningFileDialog::ReturningFileDialog(QWidget* parent) : QFileDialog(parent)
{
    // The keys come to windows that are no longer shown, which no filter of
    // a widget of this dialog sees.
    qApp->installEventFilter(this);
}

int ReturningFileDialog::exec()
{
    m_running = true;
    const int result = QFileDialog::exec();
    m_running = false;
    for (std::unique_ptr<QEvent>& key : m_heldKeys)
        handOver(std::move(key));
    m_heldKeys.clear();
    return result;
}

// Without a window manager the X server gives the keyboard of a window that
// goes to the root, and keys typed before the opener took it back were lost.
// A completion list the name field asked for as it closed would come up
// over the closed dialog and hold the keyboard.
void ReturningFileDialog::done(int result)
{
    const QList<QCompleter*> completers = findChildren<QCompleter*>();
    for (QCompleter* completer : completers) {
        completer->setWidget(nullptr);
        completer->popup()->hide();
    }
    parentWidget()->window()->activateWindow();
    QFileDialog::done(result);
}

bool ReturningFileDialog::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || isVisible() ||
        !isOwnWindow(watched))
        return false;
    std::unique_ptr<QEvent> key(event->clone());
    if (m_running)
        m_heldKeys.push_back(std::move(key));
    else
        handOver(std::move(key));
    return true;
}

// Posted, so it comes after what the code that ran the dialog does next.
void ReturningFileDialog::handOver(std::unique_ptr<QEvent> key)
{
    if (QWidget* target = parentWidget()->window()->focusWidget())
        QCoreApplication::postEvent(target, key.release());
}

// The dialog's window, or that of its completion list, which Qt makes a
// window of its own without a parent.
bool ReturningFileDialog::isOwnWindow(const QObject* object) const
{
    const auto* window = qobject_cast<const QWindow*>(object);
    if (window == nullptr)
        return false;
    if (window == windowHandle())
        return true;
    const QList<QCompleter*> completers = findChildren<QCompleter*>();
    return std::any_of(completers.cbegin(), completers.cend(),
                       [window](const QCompleter* completer) {
                           return completer->popup()->windowHandle() == window;
                       });
}
