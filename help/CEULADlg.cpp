#include "help/CEULADlg.h"

#include "platform/DataExchange.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

CEULADlg::CEULADlg(QWidget* parent) : CDialog(HelpDialogTemplate(), parent)
{}

CEULADlg::~CEULADlg() = default;

const MessageMap& CEULADlg::GetMessageMap() const
{
    static const MessageMap map = {
        OnCommandEntry(IDOK, &CEULADlg::OnOK),
        OnControlEntry(EN_SETFOCUS, IDC_HELP_TEXT, &CEULADlg::OnSetFocusText),
    };
    return map;
}

void CEULADlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HELP_TEXT, m_editText);
    DDX_Text(pDX, IDC_HELP_TEXT, m_strText);
}

// The window has no push button for Enter to press, and the read-only box
// does not take Enter itself, so Enter is the OK command here as it is in
// any dialog without a default button.
void CEULADlg::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        SendCommand(IDOK);
        return;
    }
    CDialog::keyPressEvent(event);
}

// Whatever was selected before, the text gets the focus unselected.
void CEULADlg::OnSetFocusText()
{
    if (!m_editText)
        return;
    QTextCursor cursor = m_editText->textCursor();
    cursor.clearSelection();
    m_editText->setTextCursor(cursor);
}
