// SPDX-License-Identifier: MIT
#pragma once

#include "widgets/DialogBuilder.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>

// What the box or label with this id in dialog shows.
inline QString shownText(const QWidget& dialog, int id)
{
    if (auto* box = control<QLineEdit>(dialog, id))
        return box->text();
    return control<QLabel>(dialog, id)->text();
}
