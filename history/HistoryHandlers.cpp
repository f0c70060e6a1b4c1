// The query box's history: loaded when the window opens, extended by every
// lookup started, offered in the drop-down list and cleared by the Clear
// History button. The file format lives in HistoryFile.

#include "history/HistoryFile.h"
#include "main_dialog/CNimbrelDlg.h"
#include "platform/DropDownComboBox.h"

void CNimbrelDlg::LoadHistory()
{
    m_History = ReadHistoryFile(m_iniHistory);
}

void CNimbrelDlg::RecordQuery()
{
    PromoteQuery(m_History, m_strInput);
    WriteHistoryFile(m_iniHistory, m_History);
}

// The list shows what History.ini holds at this moment (another window may
// have written it), never m_History.
void CNimbrelDlg::OnHistoryDropDown()
{
    UpdateData(true);
    const QString typed = m_strInput;
    m_cmbInput->clear();
    m_cmbInput->addItems(HistoryListItems(m_iniHistory));
    // Filling an empty box selects its first item; until the user picks
    // one, none is selected and the text being typed stands.
    m_cmbInput->setCurrentIndex(-1);
    m_strInput = typed;
    UpdateData(false);
}

void CNimbrelDlg::OnHistorySelChange()
{
    UpdateData(true);
    const int selected = m_cmbInput->currentIndex();
    if (selected < 0)
        return;
    m_strInput = m_cmbInput->itemText(selected);
    UpdateData(false);
}

void CNimbrelDlg::OnClearHistory()
{
    m_History.clear();
    ClearHistoryFile(m_iniHistory);
}
