// SPDX-License-Identifier: MIT
#pragma once

#include "ini/IniFile.h"
#include "tools_menu/MenuIconBitmap.h"
#include "tools_menu/ToolLauncher.h"
#include "tools_menu/ToolMenuEntry.h"

#include <QString>

#include <array>
#include <memory>

class QAction;
class QMenu;
class QPoint;
class QWidget;

// The Tools popup beside the main window's fields: up to seven entries read
// from MenuConf.ini each time it opens, a separator and "Customize". An entry
// starts its application with the value of the field beside the button that
// opened the popup (after asking, when the value could be read as an
// option), or a message says why it could not; "Customize" opens the
// dialog that edits the entries.
class ToolsPopup
{
public:
    explicit ToolsPopup(const QString& menuConfPath);

    // What entries are started with (tests watch launches).
    void setLauncher(ToolLauncher launcher) { m_launcher = std::move(launcher); }

    // The popup filled from MenuConf.ini, ready to show, owned by parent as
    // its Qt parent: the entries' captions with the tool image, a separator
    // and "Customize" with its own image.
    std::unique_ptr<QMenu> build(QWidget* parent);

    // How the popup opens: nothing current (opened by the pointer), or its
    // first item current (opened by a key).
    enum class PopupStart { NoItemCurrent, FirstItemCurrent };

    // Shows the popup over owner at the screen position at and carries out
    // the user's choice with value, which is taken before the popup opens.
    void exec(QWidget* owner, const QPoint& at, const QString& value,
              PopupStart start = PopupStart::NoItemCurrent);

private:
    // Asks the user, over owner, whether to start entry with a value that it
    // may take as an option (see valueMayBeReadAsOption); true for yes.
    static bool confirmOptionLikeValue(QWidget* owner, const ToolMenuEntry& entry,
                                       const QString& value);
    // Tells the user, over owner, which application did not start and why.
    static void reportFailure(QWidget* owner, const ToolLaunchFailure& failure);

    QString m_menuConfPath;
    IniFile m_menuConf;
    MenuIconBitmap m_toolImage;
    MenuIconBitmap m_customizeImage;
    bool m_imagesLoaded = false;
    std::array<ToolMenuEntry, kMaxToolMenuEntries> m_entries;
    ToolLauncher m_launcher;
};

// The Tools popup as its menu resource holds it, before it is filled:
// entry slots with the placeholder texts "1" to "7" and the command ids
// 32778 to 32784, a separator, and "Customize" (32777). Each item's command
// id is its action's data.
std::unique_ptr<QMenu> loadToolsMenu(QWidget* parent);

// The item of menu with this command id, or null.
QAction* findMenuCommand(const QMenu& menu, int commandId);

// The command id of an item, or 0 for none (a separator, or no item: the
// popup was dismissed).
int menuCommandOf(const QAction* action);
