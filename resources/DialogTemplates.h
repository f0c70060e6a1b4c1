// SPDX-License-Identifier: MIT
#pragma once

#include "widgets/DialogTemplate.h"

// The program's dialogs, as data.
const DialogTemplate& MainDialogTemplate();      // 102
const DialogTemplate& HelpDialogTemplate();      // 143
const DialogTemplate& CustomizeMenuTemplate();   // 144
const DialogTemplate& AddEditMenuItemTemplate(); // 32784

// The address of the maker's home page, the href of the main window's link.
extern const char* const kHomePageUrl;
