// The Tools popup of the main window: the three "T" buttons open it beside
// their fields, an entry starts its application with the field's value, and
// "Customize" opens the dialog that edits the entries.

#include "tools_menu/ToolsPopup.h"

#include "main_dialog/CNimbrelDlg.h"
#include "resources/ResourceIds.h"
#include "tools_menu/CCustomMenu.h"
#include "tools_menu/MenuConfig.h"

#include <QCursor>
#include <QMenu>

namespace {

// The field whose text "%val" stands for, by the button beside it.
QString ValueBesideButton(const CNimbrelDlg& dialog, int buttonId)
{
    switch (buttonId) {
    case IDC_TOOLS_IP:
        return dialog.m_ipText;
    case IDC_TOOLS_HOST:
        return dialog.m_hostText;
    case IDC_TOOLS_INPUT:
        return dialog.m_strInput;
    default:
        return {};
    }
}

} // namespace

std::unique_ptr<QMenu> LoadToolsMenu(QWidget* parent)
{
    auto menu = std::make_unique<QMenu>(parent);
    for (int id = ID_TOOLS_ENTRY_FIRST; id <= ID_TOOLS_ENTRY_LAST; ++id) {
        QAction* entry = menu->addAction(QString::number(id - ID_TOOLS_ENTRY_FIRST + 1));
        entry->setData(id);
    }
    menu->addSeparator();
    menu->addAction(QStringLiteral("Customize"))->setData(ID_TOOLS_CUSTOMIZE);
    return menu;
}

QAction* FindMenuCommand(const QMenu& menu, int commandId)
{
    for (QAction* action : menu.actions()) {
        if (MenuCommandOf(action) == commandId)
            return action;
    }
    return nullptr;
}

int MenuCommandOf(const QAction* action)
{
    return action && !action->isSeparator() ? action->data().toInt() : 0;
}

std::unique_ptr<QMenu> CNimbrelDlg::BuildToolsPopup()
{
    std::unique_ptr<QMenu> menu = LoadToolsMenu(this);
    const QIcon toolImage(m_bmpMenuTool.bitmap);
    FindMenuCommand(*menu, ID_TOOLS_CUSTOMIZE)->setIcon(QIcon(m_bmpMenuCustomize.bitmap));
    for (int id = ID_TOOLS_ENTRY_FIRST; id <= ID_TOOLS_ENTRY_LAST; ++id)
        FindMenuCommand(*menu, id)->setIcon(toolImage);

    const std::size_t count = ReadMenuConfForPopup(m_iniMenuConf, m_ToolEntries);
    for (std::size_t j = 0; j < kMaxToolMenuEntries; ++j) {
        QAction* item = FindMenuCommand(*menu, ID_TOOLS_ENTRY_FIRST + static_cast<int>(j));
        if (j < count) {
            item->setText(m_ToolEntries[j].caption);
        } else {
            menu->removeAction(item);
            delete item;
        }
    }
    return menu;
}

void CNimbrelDlg::SetToolLauncher(ToolLauncher launcher)
{
    m_toolLauncher = std::move(launcher);
}

void CNimbrelDlg::OnToolsButton(int id)
{
    UpdateData(true);
    // Taken now: a lookup ending while the popup is open must not change
    // the value the user saw when pressing the button.
    const QString value = ValueBesideButton(*this, id);
    const QPoint at = QCursor::pos();

    int command = 0;
    {
        const std::unique_ptr<QMenu> menu = BuildToolsPopup();
        command = MenuCommandOf(menu->exec(at));
    }

    if (command >= ID_TOOLS_ENTRY_FIRST && command <= ID_TOOLS_ENTRY_LAST) {
        m_toolLauncher.Launch(
            m_ToolEntries[static_cast<std::size_t>(command - ID_TOOLS_ENTRY_FIRST)], value);
    } else if (command == ID_TOOLS_CUSTOMIZE) {
        // The main window is the owner Customize runs over.
        CCustomMenu customize(this);
        customize.m_strMenuConfPath = m_strMenuConfPath;
        customize.DoModal();
    }
}
