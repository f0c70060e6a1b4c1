#pragma once

#include "platform/CDialog.h"

#include <QString>

// Moves values between a dialog's controls and its members.
// m_bSaveAndValidate true: controls into members; false: members into controls.
class CDataExchange
{
public:
    CDataExchange(CDialog* dialog, bool saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
    {}

    const bool m_bSaveAndValidate;
    CDialog* const m_pDlgWnd;
};

// The control's whole text and value.
void DDX_Text(CDataExchange* pDX, int id, QString& value);

// The index of the selected button of the radio group starting at firstId,
// -1 when none is selected; setting selects that button and clears the rest.
void DDX_Radio(CDataExchange* pDX, int firstId, int& value);

// Binds control to the dialog's control with this id, once.
template <class Control> void DDX_Control(CDataExchange* pDX, int id, Control*& control)
{
    if (!control)
        control = qobject_cast<Control*>(pDX->m_pDlgWnd->GetDlgItem(id));
}
