// SPDX-License-Identifier: MIT
#pragma once

#include "widgets/DialogTemplate.h"

// The program's dialogs, as data.
const DialogTemplate& mainDialogTemplate();      // 102
const DialogTemplate& helpDialogTemplate();      // 143
const DialogTemplate& customizeMenuTemplate();   // 144
const DialogTemplate& addEditMenuItemTemplate(); // 32784

// The address of the maker's home page, the href of the main window's link.
extern const char* const kHomePageUrl;
