// The copy, paste and clear buttons beside the result boxes and the query
// box. They are disabled while a lookup runs, so they never meet the worker.

#include "main_dialog/CNimbrelDlg.h"
#include "main_dialog/ClipboardText.h"
#include "resources/ResourceIds.h"

// What the box shows right now is copied, whatever the members hold: a
// record, an error text or nothing.
void CNimbrelDlg::OnCopyIp()
{
    if (!UpdateData(true))
        return;
    PutTextOnClipboard(GetDlgItemText(IDC_IP_TEXT));
}

void CNimbrelDlg::OnCopyHost()
{
    if (!UpdateData(true))
        return;
    PutTextOnClipboard(GetDlgItemText(IDC_HOST_TEXT));
}

// The pasted text replaces the query whole: blanks and line breaks stay and
// the typing limit does not apply (a lookup uses the first 99 bytes). A paste
// never leaves the old query in place.
void CNimbrelDlg::OnPasteInput()
{
    UpdateData(true);
    QString text;
    m_strInput = GetClipboardText(text) ? text : QString();
    UpdateData(false);
}

// Only the query goes; the history list, the records and the result boxes
// stay as they are.
void CNimbrelDlg::OnClearInput()
{
    UpdateData(true);
    m_strInput.clear();
    UpdateData(false);
}
