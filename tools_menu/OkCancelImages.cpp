// SPDX-License-Identifier: MIT
#include "tools_menu/OkCancelImages.h"

#include "resources/ResourceIds.h"
#include "widgets/DialogBuilder.h"
#include "widgets/Icons.h"

#include <QDialog>
#include <QPushButton>

// Finds each button by its id and gives it an icon, so the dialog's controls must exist before the
// call.
void setOkCancelImages(QDialog& dialog, qreal fontScale)
{
    // The product is rounded to whole numbers: a fontScale of 1.3 gives 20.8, hence 21.
    const QSize iconSize = QSize(16, 16) * fontScale;
    const std::pair<int, int> images[] = {{IDOK, IDI_OK}, {IDCANCEL, IDI_CANCEL}};
    for (const auto& [id, icon] : images) {
        auto* button = control<QPushButton>(dialog, id);
        button->setIcon(loadIconResource(icon));
        button->setIconSize(iconSize);
    }
}
