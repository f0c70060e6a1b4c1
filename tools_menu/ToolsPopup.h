#pragma once

#include <memory>

class QAction;
class QMenu;
class QWidget;

// The Tools popup as its menu resource holds it, before it is filled:
// entry slots with the placeholder texts "1" to "7" and the command ids
// 32778 to 32784, a separator, and "Customize" (32777). Each item's command
// id is its action's data. CNimbrelDlg::BuildToolsPopup fills it from
// MenuConf.ini.
std::unique_ptr<QMenu> LoadToolsMenu(QWidget* parent);

// The item of menu with this command id, or null.
QAction* FindMenuCommand(const QMenu& menu, int commandId);

// The command id of an item, or 0 for none (a separator, or no item: the
// popup was dismissed).
int MenuCommandOf(const QAction* action);
