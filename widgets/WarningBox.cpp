// SPDX-License-Identifier: MIT
#include "widgets/WarningBox.h"

// Sets everything through the base constructor; callers must still show the box.
WarningBox::WarningBox(const QString& text, QWidget* parent)
    : QMessageBox(QMessageBox::Warning, QStringLiteral("Nimbrel"), text, QMessageBox::Ok, parent)
{}
