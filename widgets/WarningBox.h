// SPDX-License-Identifier: MIT
#pragma once

#include <QMessageBox>

// The program's warning: its text, a warning icon and OK, titled with the
// program's name as the user knows it (the executable's lower-case name is
// what QCoreApplication::applicationName() gives).
class WarningBox : public QMessageBox
{
    Q_OBJECT

public:
    WarningBox(const QString& text, QWidget* parent);
};
