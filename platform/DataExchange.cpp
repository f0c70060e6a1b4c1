/*
 * Copies text and radio choices between a dialog's controls and variables, in the direction set by
 * the exchange object's flag.
 */
#include "platform/DataExchange.h"

#include "platform/WindowText.h"

#include <QAbstractButton>

void DDX_Text(CDataExchange* pDX, int id, QString& value)
{
    QWidget* control = pDX->m_pDlgWnd->GetDlgItem(id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        value = GetWindowText(control);
    else if (GetWindowText(control) != value)
        SetWindowText(control, value);
}

void DDX_Radio(CDataExchange* pDX, int firstId, int& value)
{
    const auto group = pDX->m_pDlgWnd->RadioGroup(firstId);
    if (pDX->m_bSaveAndValidate) {
        // Stays -1 when no button is checked; with the second of three checked it becomes 1.
        value = -1;
        for (size_t i = 0; i < group.size(); ++i) {
            if (group[i]->isChecked())
                value = static_cast<int>(i);
        }
        return;
    }
    for (size_t i = 0; i < group.size(); ++i) {
        // Exclusivity would refuse to clear the last checked button.
        const bool exclusive = group[i]->autoExclusive();
        group[i]->setAutoExclusive(false);
        // A value outside the group, such as -1, clears each button.
        group[i]->setChecked(static_cast<int>(i) == value);
        group[i]->setAutoExclusive(exclusive);
    }
}
