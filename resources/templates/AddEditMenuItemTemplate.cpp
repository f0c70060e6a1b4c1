// SPDX-License-Identifier: MIT
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

const DialogTemplate& addEditMenuItemTemplate()
{
    // Built on the first call and shared by reference from then on. Rectangles are left, top,
    // width and height: the application field ends at 5 + 138 = 143, and the browse button runs
    // from 145 to 165, inside the width of 169. The literals 1 and 2 equal IDOK and IDCANCEL. A
    // label with the number -1 that captions a field ends with that field's number, so renumbering
    // a field through its constant keeps the two together. The hint at the bottom captions no
    // field and names none.
    static const DialogTemplate dialog{
        IDD_ADD_EDIT_APP,
        QStringLiteral("Add/Edit Menu Item"),
        {169, 124},
        8,
        DialogFrame::Plain,
        {
            {1, ControlKind::DefaultPushButton, QStringLiteral("OK"), {28, 106, 50, 14}},
            {2, ControlKind::PushButton, QStringLiteral("Cancel"), {83, 106, 50, 14}},
            {IDC_ENTRY_CAPTION, ControlKind::Edit, {}, {5, 15, 102, 14}, Border | TabStop},
            {-1,
             ControlKind::StaticText,
             QStringLiteral("Caption:"),
             {6, 5, 126, 8},
             NoStyle,
             IDC_ENTRY_CAPTION},
            {-1,
             ControlKind::StaticText,
             QStringLiteral("Custom Application:"),
             {6, 35, 78, 8},
             NoStyle,
             IDC_ENTRY_APPLICATION},
            {IDC_ENTRY_APPLICATION,
             ControlKind::Edit,
             {},
             {5, 45, 138, 14},
             Border | TabStop | AutoHScroll},
            {IDC_ENTRY_BROWSE, ControlKind::PushButton, QStringLiteral("..."), {145, 45, 20, 14}},
            {-1,
             ControlKind::StaticText,
             QStringLiteral("Parameters:"),
             {6, 65, 78, 8},
             NoStyle,
             IDC_ENTRY_PARAMETERS},
            {IDC_ENTRY_PARAMETERS,
             ControlKind::Edit,
             {},
             {5, 75, 138, 14},
             Border | TabStop | AutoHScroll},
            {-1,
             ControlKind::StaticText,
             QStringLiteral("Use %val as value in Edit Box"),
             {6, 91, 163, 8}},
        }};
    return dialog;
}
