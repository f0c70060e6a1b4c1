// SPDX-License-Identifier: MIT
#pragma once

#include <QSet>
#include <QString>

class QWidget;

// Tells the user that a file or setting could not be saved, once per file
// and run: a save that runs with every lookup (the history) must not nag at
// each one. The message box is not modal, so lookups go on behind it; the
// message also goes to standard error for a session without a screen.
class SaveFailureNotice
{
public:
    explicit SaveFailureNotice(QWidget* window) : m_window(window) {}

    // name tells the file or setting apart from the others; message is the
    // text the user reads.
    void report(const QString& name, const QString& message);

private:
    QWidget* m_window;
    QSet<QString> m_reported;
};
