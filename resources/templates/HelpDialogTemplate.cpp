// SPDX-License-Identifier: MIT
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

const DialogTemplate& helpDialogTemplate()
{
    // Built once, on the first call. The read-only text field has the dialog's own size, 303 by
    // 198, so a change to one size needs the same change to the other. Its text is empty in the
    // template.
    static const DialogTemplate dialog{IDD_HELP,
                                       QStringLiteral("Help"),
                                       {303, 198},
                                       8,
                                       DialogFrame::ToolWindow,
                                       {
                                           {IDC_HELP_TEXT,
                                            ControlKind::MultiLineEdit,
                                            {},
                                            {0, 0, 303, 198},
                                            ReadOnly | AutoHScroll | VScroll | Border | TabStop},
                                       }};
    return dialog;
}
