// SPDX-License-Identifier: MIT
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

const DialogTemplate& customizeMenuTemplate()
{
    // Built once, on the first call. The list ends at 6 + 192 = 198, and the buttons share a
    // column from 204 to 254. The five that act on the list are 14 high and 16 apart, from 4 to
    // 68; OK follows at 84, so another button there means moving OK and Cancel.
    static const DialogTemplate dialog{
        IDD_CUSTOMIZE_MENU,
        QStringLiteral("Customize Menu Items"),
        {262, 125},
        8,
        DialogFrame::Plain,
        {
            {1, ControlKind::DefaultPushButton, QStringLiteral("OK"), {204, 84, 50, 16}},
            {2, ControlKind::PushButton, QStringLiteral("Cancel"), {204, 102, 50, 16}},
            {IDC_MENU_LIST, ControlKind::ListView, {}, {6, 6, 192, 111}, Border | TabStop},
            {IDC_MENU_ADD, ControlKind::PushButton, QStringLiteral("Add"), {204, 4, 50, 14}},
            {IDC_MENU_EDIT, ControlKind::PushButton, QStringLiteral("Edit"), {204, 20, 50, 14}},
            {IDC_MENU_DELETE, ControlKind::PushButton, QStringLiteral("Delete"), {204, 36, 50, 14}},
            {IDC_MENU_MOVE_UP,
             ControlKind::PushButton,
             QStringLiteral("Move Up"),
             {204, 52, 50, 14}},
            {IDC_MENU_MOVE_DOWN,
             ControlKind::PushButton,
             QStringLiteral("Move Down"),
             {204, 68, 50, 14}},
        }};
    return dialog;
}
