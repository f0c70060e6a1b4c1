#pragma once

#include "ini/IniFile.h"
#include "platform/CDialog.h"
#include "tools_menu/CListCtrlEx.h"
#include "tools_menu/ToolMenuEntry.h"

#include <QIcon>
#include <QList>
#include <QString>

class QPushButton;

// The Customize Menu Items dialog: lists the Tools-menu entries of
// MenuConf.ini (at most seven) and adds, edits, deletes and reorders them.
// The list is the only copy of the entries while the dialog runs: OK stores
// it in the file, Cancel (or Esc, or the close box) writes nothing.
//
// The opener sets m_strMenuConfPath and runs the dialog modally.
class CCustomMenu : public CDialog
{
    Q_OBJECT

public:
    explicit CCustomMenu(QWidget* parent = nullptr);
    ~CCustomMenu() override;

    QIcon m_hIcon;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QIcon m_hIconOK;
    QIcon m_hIconCancel;
    CListCtrlEx m_List;
    QString m_strMenuConfPath;
    IniFile m_iniMenuConf;

protected:
    const MessageMap& GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;

    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();

private:
    // The selected row; when there is none, tells the user so and gives -1.
    int findSelectedRow();
    void appendRow(const ToolMenuEntry& entry);
    QList<ToolMenuEntry> rows() const;
};
