// SPDX-License-Identifier: MIT
#include "main_dialog/SaveFailureNotice.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <cstdio>

void SaveFailureNotice::report(const QString& name, const QString& message)
{
    if (m_reported.contains(name))
        return;
    m_reported.insert(name);
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(message));
    auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(), message,
                                QMessageBox::Ok, m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}
