// SPDX-License-Identifier: MIT
#include "tools_menu/ButtonImages.h"

#include "widgets/DialogBuilder.h"
#include "widgets/Icons.h"
#include "resources/ResourceIds.h"

#include <QDialog>
#include <QPushButton>

void SetOkCancelImages(QDialog& dialog)
{
    constexpr QSize kButtonIconSize(16, 16);
    const std::pair<int, int> images[] = {{IDOK, IDI_OK}, {IDCANCEL, IDI_CANCEL}};
    for (const auto& [id, icon] : images) {
        // The dialog must hold a push button under each of the two ids, because the pointer is
        // used directly in the lines that follow.
        auto* button = Control<QPushButton>(dialog, id);
        button->setIcon(LoadIconResource(icon));
        button->setIconSize(kButtonIconSize);
    }
}
