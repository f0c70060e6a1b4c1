// SPDX-License-Identifier: MIT
// The floor for the window's start-up: a plain dialog holding the main
// window's controls, built from the same template, with no history, no
// settings, no icons and no lookup helper. Esc closes it and ends the
// program, as it does the window. Run by bench/startup-bench.py.

#include "resources/DialogTemplates.h"
#include "widgets/DialogBuilder.h"

#include <QApplication>
#include <QDialog>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QDialog dialog;
    buildDialog(dialog, mainDialogTemplate());
    dialog.setWindowTitle(QStringLiteral("Bare dialog"));
    QObject::connect(&dialog, &QDialog::finished, &application, &QCoreApplication::quit);
    dialog.show();
    return QApplication::exec();
}
