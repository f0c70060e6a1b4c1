// SPDX-License-Identifier: MIT
#include "main_dialog/SaveFailureNotice.h"

#include "widgets/WarningBox.h"

#include <QCoreApplication>

#include <cstdio>

// Names are kept for the life of the object, so a later failure under the same name stays silent
// even if its message differs.
void SaveFailureNotice::report(const QString& name, const QString& message)
{
    if (m_reported.contains(name))
        return;
    m_reported.insert(name);
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(message));
    auto* box = new WarningBox(message, m_window);
    // The box deletes itself when closed, as report keeps no pointer to it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}
