// SPDX-License-Identifier: MIT
#include "tools_menu/ToolsPopup.h"

#include "resources/ResourceIds.h"
#include "tools_menu/CustomizeMenuDialog.h"
#include "tools_menu/MenuConfig.h"
#include "tools_menu/OptionLikeValue.h"
#include "widgets/WarningBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>

// Builds the Tools popup afresh for each showing, runs it and acts on the item chosen. The command
// id stored in each action's data ties the steps together: loadToolsMenu sets it, findMenuCommand
// looks items up by it, and exec turns the chosen id back into an index into m_entries. Because
// build refills m_entries, such an index fits only the menu built last.
ToolsPopup::ToolsPopup(const QString& menuConfPath) : m_menuConfPath(menuConfPath)
{
    m_menuConf.setFileName(menuConfPath);
}

std::unique_ptr<QMenu> ToolsPopup::build(QWidget* parent)
{
    // Drawn when a menu first opens, not while the window starts.
    if (!m_imagesLoaded) {
        m_toolImage.load(IDI_MENU_TOOL);
        m_customizeImage.load(IDI_MENU_CUSTOMIZE);
        m_imagesLoaded = true;
    }
    std::unique_ptr<QMenu> menu = loadToolsMenu(parent);
    const QIcon toolImage(m_toolImage.bitmap);
    // The lookups here are not checked for null: loadToolsMenu has just added an item for each id
    // asked for.
    findMenuCommand(*menu, ID_TOOLS_CUSTOMIZE)->setIcon(QIcon(m_customizeImage.bitmap));
    for (int id = ID_TOOLS_ENTRY_FIRST; id <= ID_TOOLS_ENTRY_LAST; ++id)
        findMenuCommand(*menu, id)->setIcon(toolImage);

    const std::size_t count = readMenuConfForPopup(m_menuConf, m_entries);
    // With 3 entries read, items 0 to 2 take their captions and items 3 to 6 go, which leaves
    // three entries, the separator and "Customize".
    for (std::size_t j = 0; j < kMaxToolMenuEntries; ++j) {
        QAction* item = findMenuCommand(*menu, ID_TOOLS_ENTRY_FIRST + static_cast<int>(j));
        if (j < count) {
            item->setText(m_entries[j].caption);
        } else {
            menu->removeAction(item);
            // removeAction only takes the item off the menu; without the delete it would live on
            // as the menu's child.
            delete item;
        }
    }
    return menu;
}

void ToolsPopup::exec(QWidget* owner, const QPoint& at, const QString& value, PopupStart start)
{
    int command = 0;
    {
        // The menu lives only in this block, so it is gone before a message box, a dialog or a
        // program starts. The entries stay in m_entries.
        const std::unique_ptr<QMenu> menu = build(owner);
        // As a native menu opened by a key does: its first item is current,
        // so a screen reader speaks it and Enter takes it. The menu moves
        // there as for the Down key, which tells assistive tools.
        if (start == PopupStart::FirstItemCurrent) {
            // Posted, not sent, because the menu is not open yet: the event loop inside exec
            // delivers it. The event queue owns and deletes the event.
            QCoreApplication::postEvent(
                menu.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
        }
        command = menuCommandOf(menu->exec(at));
    }
    if (command >= ID_TOOLS_ENTRY_FIRST && command <= ID_TOOLS_ENTRY_LAST) {
        // The ids run without gaps in slot order, so command 32780 less 32778 gives entry 2, the
        // third.
        const ToolMenuEntry& entry =
            m_entries[static_cast<std::size_t>(command - ID_TOOLS_ENTRY_FIRST)];
        if (valueMayBeReadAsOption(entry.parameters, value) &&
            !confirmOptionLikeValue(owner, entry, value))
            return;
        const std::optional<ToolLaunchFailure> failure = m_launcher.launch(entry, value);
        if (failure)
            reportFailure(owner, *failure);
    } else if (command == ID_TOOLS_CUSTOMIZE) {
        CustomizeMenuDialog customize(m_menuConfPath, owner);
        customize.exec();
        // Where no window manager hands the activation back, the keys and a
        // screen reader would stay with the closed dialog.
        owner->activateWindow();
    }
}

bool ToolsPopup::confirmOptionLikeValue(QWidget* owner, const ToolMenuEntry& entry,
                                        const QString& value)
{
    // The two-argument arg fills both places in one pass, so a "%2" inside the value is not
    // replaced by the application.
    WarningBox box(QStringLiteral("The value \"%1\" begins with \"-\", so %2 may take it as an "
                                  "option rather than as the value. Start %2 with it anyway?")
                       .arg(value, entry.application),
                   owner);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Enter pressed without reading must not start the program, so No is the default.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void ToolsPopup::reportFailure(QWidget* owner, const ToolLaunchFailure& failure)
{
    WarningBox box(
        QStringLiteral("%1 could not be started: %2").arg(failure.application, failure.reason),
        owner);
    box.exec();
}

std::unique_ptr<QMenu> loadToolsMenu(QWidget* parent)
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

QAction* findMenuCommand(const QMenu& menu, int commandId)
{
    for (QAction* action : menu.actions()) {
        if (menuCommandOf(action) == commandId)
            return action;
    }
    return nullptr;
}

int menuCommandOf(const QAction* action)
{
    // An action that was given no data yields 0 too, as an invalid QVariant converts to 0.
    return action && !action->isSeparator() ? action->data().toInt() : 0;
}
