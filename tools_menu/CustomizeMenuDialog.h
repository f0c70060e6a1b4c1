// SPDX-License-Identifier: MIT
#pragma once

#include "ini/IniFile.h"
#include "tools_menu/ToolMenuEntry.h"

#include <QDialog>
#include <QList>

#include <array>

class Announcer;
class QPushButton;
class QTreeWidget;
class QItemSelection;

// The Customize Menu Items dialog: lists the Tools-menu entries of
// MenuConf.ini (at most seven) and adds, edits, deletes and reorders them.
// The list is the only copy of the entries while the dialog runs: OK stores
// its changes in the file, Cancel (or Esc, or the close box) writes nothing.
class CustomizeMenuDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CustomizeMenuDialog(const QString& menuConfPath, QWidget* parent = nullptr);

    // Stores the list in MenuConf.ini and closes the dialog.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpList(qreal fontScale);
    void fitColumns();
    void showStoredRows();
    void connectControls();
    void addKeys();

    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void updateButtonsForRow(int row);
    void add();
    void edit();
    void remove();
    void moveUp();
    void moveDown();
    void announcePosition(int row);

    // The selected row; when there is none, tells the user so and gives -1.
    int selectedRowOrWarn();
    void selectRow(int row);
    void insertRow(int row, const ToolMenuEntry& entry);
    // Takes a row out without reporting a change of selection: the caller
    // decides what to select next.
    ToolMenuEntry takeRow(int row);
    ToolMenuEntry rowEntry(int row) const;
    int rowCount() const;

    IniFile m_menuConf;
    // The rows as read when the dialog opened: OK keeps what another window
    // saved since (see writeMenuConf).
    QList<ToolMenuEntry> m_shownRows;
    QTreeWidget* m_list = nullptr;
    // The template's column widths at the dialog's font: no column is
    // narrower.
    std::array<int, 3> m_templateWidths{};
    QPushButton* m_addButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_moveUpButton = nullptr;
    QPushButton* m_moveDownButton = nullptr;
    Announcer* m_announcer = nullptr;
};
