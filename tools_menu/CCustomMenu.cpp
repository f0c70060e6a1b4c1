/*
 * Lets the user rearrange the menu entries in a list before they are stored. OnInitDialog() reads
 * the file into m_List, the button handlers change that list, and OnOK() collects it with rows()
 * and writes it back. Adding and editing run a CAEApp dialog for the one entry. Which buttons are
 * enabled depends on the row and the count; OnItemChanged() works this out from the list's
 * notifications, and the handlers that add, delete or move a row finish by selecting one.
 */
#include "tools_menu/CCustomMenu.h"

#include "platform/AppMessageBox.h"
#include "platform/DataExchange.h"
#include "platform/Icons.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"
#include "tools_menu/ButtonImages.h"
#include "tools_menu/CAEApp.h"
#include "tools_menu/MenuConfig.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int kMaxRows = static_cast<int>(kMaxToolMenuEntries);

// The values are the list's column numbers, from 0 to 2, used both for creating the columns and
// for reading the cells.
enum Column { CaptionColumn, ApplicationColumn, ParametersColumn };

} // namespace

CCustomMenu::CCustomMenu(QWidget* parent) : CDialog(CustomizeMenuTemplate(), parent)
{
    m_hIcon = LoadIconResource(IDR_MAINFRAME);
    m_hIconOK = LoadIconResource(IDI_OK);
    m_hIconCancel = LoadIconResource(IDI_CANCEL);
}

CCustomMenu::~CCustomMenu() = default;

const MessageMap& CCustomMenu::GetMessageMap() const
{
    static const MessageMap map = {
        OnNotifyEntry(LVN_ITEMCHANGED, IDC_MENU_LIST, &CCustomMenu::OnItemChanged),
        OnCommandEntry(IDC_MENU_ADD, &CCustomMenu::OnAdd),
        OnCommandEntry(IDC_MENU_EDIT, &CCustomMenu::OnEdit),
        OnCommandEntry(IDC_MENU_DELETE, &CCustomMenu::OnDelete),
        OnCommandEntry(IDC_MENU_MOVE_UP, &CCustomMenu::OnMoveUp),
        OnCommandEntry(IDC_MENU_MOVE_DOWN, &CCustomMenu::OnMoveDown),
        OnCommandEntry(IDOK, &CCustomMenu::OnOK),
    };
    return map;
}

void CCustomMenu::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_MENU_LIST, m_List);
}

bool CCustomMenu::OnInitDialog()
{
    // The base call has to come first, since m_List and the buttons are attached through
    // DoDataExchange().
    CDialog::OnInitDialog();

    SetOkCancelImages(m_btnOK, m_hIconOK, m_btnCancel, m_hIconCancel);
    setWindowIcon(m_hIcon);
    // Centring over the opener is Qt's own placement of a dialog with a
    // parent when it is first shown.

    m_iniMenuConf.SetFileName(m_strMenuConfPath);

    m_List.SetReportStyle();
    m_List.InsertColumn(CaptionColumn, QStringLiteral("Caption"), 85);
    m_List.InsertColumn(ApplicationColumn, QStringLiteral("Application"), 95);
    m_List.InsertColumn(ParametersColumn, QStringLiteral("Parameters"), 100);

    const MenuConfRows stored = ReadMenuConfForCustomize(m_iniMenuConf);
    if (stored.count >= kMaxRows)
        EnableDlgItem(IDC_MENU_ADD, false);
    if (stored.count == 0) {
        for (int id : {IDC_MENU_EDIT, IDC_MENU_DELETE, IDC_MENU_MOVE_UP, IDC_MENU_MOVE_DOWN})
            EnableDlgItem(id, false);
    } else if (stored.count < 2) {
        EnableDlgItem(IDC_MENU_MOVE_UP, false);
        EnableDlgItem(IDC_MENU_MOVE_DOWN, false);
    }
    // Row 0 gets selected below, and the first row cannot move up, however many rows there are.
    EnableDlgItem(IDC_MENU_MOVE_UP, false);

    for (const ToolMenuEntry& entry : stored.rows)
        appendRow(entry);
    m_List.SelectItem(0);
    return true;
}

// Deliberately looks only at the row of this notification, whatever changed
// in it: a selection move notifies the row losing the selection and then the
// row gaining it, so the last one decides.
void CCustomMenu::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    // An NMLISTVIEW begins with its NMHDR, which is what makes this cast valid for
    // LVN_ITEMCHANGED.
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    const int row = change->iItem;
    const int count = m_List.GetItemCount();

    EnableDlgItem(IDC_MENU_ADD, count < kMaxRows);
    // A starting state that the cases below refine. With three rows, row 0 can only move down, row
    // 1 both ways and row 2 only up; a single row cannot move.
    for (int id : {IDC_MENU_EDIT, IDC_MENU_DELETE, IDC_MENU_MOVE_DOWN, IDC_MENU_MOVE_UP})
        EnableDlgItem(id, row != -1);
    if (row == 0) {
        if (count == 1) {
            EnableDlgItem(IDC_MENU_MOVE_DOWN, false);
            EnableDlgItem(IDC_MENU_MOVE_UP, false);
        } else if (count > 1) {
            EnableDlgItem(IDC_MENU_MOVE_UP, false);
            EnableDlgItem(IDC_MENU_MOVE_DOWN, true);
        }
    }
    // The count check keeps a single row, both first and last, from getting Move Up back. It also
    // keeps out row -1 of an empty list, where count - 1 is -1 too.
    if (row == count - 1 && count > 1) {
        EnableDlgItem(IDC_MENU_MOVE_UP, true);
        EnableDlgItem(IDC_MENU_MOVE_DOWN, false);
    }
    if (row > 0 && row < count - 1) {
        EnableDlgItem(IDC_MENU_MOVE_UP, true);
        EnableDlgItem(IDC_MENU_MOVE_DOWN, true);
    }
    *pResult = 0;
}

void CCustomMenu::OnAdd()
{
    CAEApp dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    // The count before appending is also the index of the new row, which is selected at the end.
    const int previousCount = m_List.GetItemCount();
    appendRow({dialog.m_strCaption, dialog.m_strApplication, dialog.m_strParameters});
    // With a limit of seven, the seventh entry arrives when the previous count is 6, and Add goes
    // off.
    if (previousCount >= kMaxRows - 1)
        EnableDlgItem(IDC_MENU_ADD, false);
    if (previousCount > 0)
        EnableDlgItem(IDC_MENU_MOVE_UP, true);
    EnableDlgItem(IDC_MENU_EDIT, true);
    EnableDlgItem(IDC_MENU_DELETE, true);
    m_List.SelectItem(previousCount);
}

void CCustomMenu::OnEdit()
{
    // findSelectedRow() has already told the user when nothing is selected, so the handlers just
    // return.
    const int row = findSelectedRow();
    if (row < 0)
        return;
    CAEApp dialog(this);
    dialog.m_strCaption = m_List.GetItemText(row, CaptionColumn);
    dialog.m_strApplication = m_List.GetItemText(row, ApplicationColumn);
    dialog.m_strParameters = m_List.GetItemText(row, ParametersColumn);
    // The list is changed only after OK, so cancelling leaves the row as it was.
    if (dialog.DoModal() != IDOK)
        return;
    m_List.SetItemText(row, CaptionColumn, dialog.m_strCaption);
    m_List.SetItemText(row, ApplicationColumn, dialog.m_strApplication);
    m_List.SetItemText(row, ParametersColumn, dialog.m_strParameters);
}

void CCustomMenu::OnDelete()
{
    const int row = findSelectedRow();
    if (row < 0)
        return;
    m_List.DeleteItem(row);
    const int count = m_List.GetItemCount();
    if (count < kMaxRows)
        EnableDlgItem(IDC_MENU_ADD, true);
    if (count == 0) {
        EnableDlgItem(IDC_MENU_EDIT, false);
        EnableDlgItem(IDC_MENU_DELETE, false);
    }
    // The selection goes to the row above the deleted one: deleting row 3 selects row 2. Deleting
    // row 0 keeps it at 0, where the next row has moved up.
    m_List.SelectItem(row == 0 ? 0 : row - 1);
}

void CCustomMenu::OnMoveUp()
{
    const int row = findSelectedRow();
    if (row < 0)
        return;
    m_List.MoveRow(row, row - 1);
    // For row 0 the target would be -1, so the selection is held at 0.
    m_List.SelectItem(row - 1 < 0 ? 0 : row - 1);
}

void CCustomMenu::OnMoveDown()
{
    const int row = findSelectedRow();
    if (row < 0)
        return;
    // The target is counted with the row still in its old place: to get from 1 to 2, the row goes
    // in front of row 3, hence the 2.
    m_List.MoveRow(row, row + 2);
    const int count = m_List.GetItemCount();
    // With four rows, moving row 1 selects 2, and moving row 2 selects 3, the last. Moving row 3
    // keeps the selection at 3 instead of running past the end.
    m_List.SelectItem(row + 2 < count ? row + 1 : count - 1);
}

void CCustomMenu::OnOK()
{
    // The rows are stored before the base class ends the dialog, into the file named in
    // OnInitDialog().
    WriteMenuConf(m_iniMenuConf, rows());
    CDialog::OnOK();
}

int CCustomMenu::findSelectedRow()
{
    int selected = -1;
    // Starting from -1 finds the first selected row, and each result is the start for the next. If
    // rows 1 and 3 are selected, the last one, 3, is returned.
    for (int row = m_List.GetNextSelectedItem(-1); row != -1; row = m_List.GetNextSelectedItem(row))
        selected = row;
    if (selected == -1)
        AfxMessageBox(QStringLiteral("Please select row."), MB_OK);
    return selected;
}

void CCustomMenu::appendRow(const ToolMenuEntry& entry)
{
    // Inserting at the current count appends. The other two cells can be filled only once the row
    // exists, at the index returned here.
    const int row = m_List.InsertItem(m_List.GetItemCount(), entry.caption);
    m_List.SetItemText(row, ApplicationColumn, entry.application);
    m_List.SetItemText(row, ParametersColumn, entry.parameters);
}

QList<ToolMenuEntry> CCustomMenu::rows() const
{
    QList<ToolMenuEntry> result;
    // Goes from top to bottom, so the order on screen becomes the order handed to WriteMenuConf().
    for (int row = 0; row < m_List.GetItemCount(); ++row) {
        result.append({m_List.GetItemText(row, CaptionColumn),
                       m_List.GetItemText(row, ApplicationColumn),
                       m_List.GetItemText(row, ParametersColumn)});
    }
    return result;
}
