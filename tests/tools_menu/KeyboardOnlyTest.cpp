// SPDX-License-Identifier: MIT
// Every function of the window and its dialogs, reached and used from a
// fresh window by keys alone: Tab to the control, the keys a user presses,
// and what lands in the files.

#include "ModalAnswer.h"
#include "TableTest.h"
#include "TempHome.h"
#include "help/HelpDialog.h"
#include "ini/IniFile.h"
#include "main_dialog/MainWindow.h"
#include "resources/ResourceIds.h"
#include "tools_menu/CustomizeMenuDialog.h"
#include "tools_menu/MenuConfig.h"
#include "tools_menu/MenuItemDialog.h"
#include "widgets/DialogBuilder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

const QByteArray kThreeRows = "[Main]\nnrows=3\n"
                              "[Row 0]\nCaption=Ping\nApplication=ping\nParameters=%val\n"
                              "[Row 1]\nCaption=Trace\nApplication=traceroute\nParameters=%val\n"
                              "[Row 2]\nCaption=Whois\nApplication=whois\nParameters=%val\n";

// Presses key where a keyboard's key goes: to an open popup, else to the
// focused control of the modal window on top, else to the focused control.
// The offscreen platform has no window manager to make a window that opens,
// or that is uncovered, the active one; the test does that here.
QWidget* keyTarget()
{
    // Activation changes already queued (a closed popup hands the focus back
    // to its window) land first, so the target is not chosen from a state
    // about to change: a window shortcut works only in the active window.
    QCoreApplication::processEvents();
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return QApplication::focusWidget();
    if (!modal->isActiveWindow()) {
        modal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal)) << modal->metaObject()->className();
    }
    return modal->focusWidget() ? modal->focusWidget() : modal;
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = keyTarget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

// A dialog the keys should have closed is closed here, so a failure cannot
// leave the test waiting on it.
void expectClosed(QDialog& dialog)
{
    if (dialog.isVisible()) {
        ADD_FAILURE() << dialog.metaObject()->className() << " stayed open";
        dialog.reject();
    }
}

void type(const QString& text)
{
    QTest::keyClicks(keyTarget(), text);
}

class KeyboardOnlyTest : public ::testing::Test
{
protected:
    std::unique_ptr<MainWindow> start()
    {
        QDir().mkpath(QFileInfo(confPath()).path());
        QFile conf(confPath());
        EXPECT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(kThreeRows);
        conf.close();
        auto dialog = std::make_unique<MainWindow>();
        dialog->setUrlOpener([this](const QUrl& url) { opened.append(url.toString()); });
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    QString confPath() const
    {
        return home.appDataPath() + QStringLiteral("/Caldrimo/Nimbrel/MenuConf.ini");
    }

    // The stored Tools entries as captions.
    QStringList storedCaptions() const
    {
        IniFile ini;
        ini.setFileName(confPath());
        QStringList captions;
        for (const ToolMenuEntry& entry : readMenuConfForCustomize(ini))
            captions.append(entry.caption);
        return captions;
    }

    // Presses Tab until the control with this id has the focus; fails when
    // a whole round of the window's Tab stops does not reach it.
    static bool tabTo(QWidget& dialog, int id)
    {
        QWidget* target = control(dialog, id);
        for (int i = 0; i < 40; ++i) {
            QWidget* focused = QApplication::focusWidget();
            if (focused == target || target->isAncestorOf(focused))
                return true;
            press(Qt::Key_Tab);
        }
        return false;
    }

    // From the window, opens Customize by keys (the query's Tools button,
    // Space, the popup's last item) and runs use in it.
    void inCustomize(MainWindow& dialog, const std::function<void(CustomizeMenuDialog&)>& use)
    {
        ASSERT_TRUE(tabTo(dialog, IDC_TOOLS_INPUT));
        auto popup = whenPopup([](QMenu&) {
            press(Qt::Key_Up);
            press(Qt::Key_Return);
        });
        auto answer = whenModal<CustomizeMenuDialog>([&use](CustomizeMenuDialog& customize) {
            use(customize);
            if (customize.isVisible())
                press(Qt::Key_Return);
            expectClosed(customize);
        });
        press(Qt::Key_Space);
        ASSERT_TRUE(popup->answered());
        ASSERT_TRUE(answer->answered());
    }

    TempHome home;
    QStringList opened;
};

TEST_F(KeyboardOnlyTest, TheCheckedRadioButtonIsTheGroupsTabStopAndArrowsChooseTheMode)
{
    const QString settings = home.configPath() + QStringLiteral("/Caldrimo/Nimbrel.conf");
    auto dialog = start();
    auto* ipv4 = control<QRadioButton>(*dialog, IDC_IPV4);
    auto* ipv6 = control<QRadioButton>(*dialog, IDC_IPV6);
    ASSERT_TRUE(tabTo(*dialog, IDC_IPV4));

    press(Qt::Key_Right);
    EXPECT_TRUE(ipv6->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), ipv6);
    EXPECT_EQ(control<QLabel>(*dialog, IDC_QUERY_LABEL)->text(),
              QStringLiteral("IPv6 Address, Host or Comp. Name:"));
    EXPECT_EQ(QSettings(settings, QSettings::IniFormat).value(QStringLiteral("IPv")).toInt(), 1);

    // Tab leaves the group and comes back to the checked button only.
    press(Qt::Key_Backtab);
    EXPECT_NE(QApplication::focusWidget(), ipv4);
    EXPECT_NE(QApplication::focusWidget(), ipv6);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ipv6);
    press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), ipv4);

    ASSERT_TRUE(tabTo(*dialog, IDC_IPV6));
    press(Qt::Key_Left);
    EXPECT_TRUE(ipv4->isChecked());
    EXPECT_EQ(QSettings(settings, QSettings::IniFormat).value(QStringLiteral("IPv")).toInt(), 0);
}

struct CustomizeKeyCase
{
    std::string name;
    int key;
    Qt::KeyboardModifiers modifiers;
    int row;              // the row chosen with the arrows first
    QString typedCaption; // typed into Add/Edit when the key opens it
    QStringList stored;   // MenuConf.ini's captions after OK
};

void PrintTo(const CustomizeKeyCase& row, std::ostream* out)
{
    *out << row.name;
}

class CustomizeKeys : public KeyboardOnlyTest,
                      public ::testing::WithParamInterface<CustomizeKeyCase>
{
};

TEST_P(CustomizeKeys, PressTheRowButtons)
{
    const CustomizeKeyCase& c = GetParam();
    auto dialog = start();
    bool entryOpened = false;
    inCustomize(*dialog, [&](CustomizeMenuDialog&) {
        for (int i = 0; i < c.row; ++i)
            press(Qt::Key_Down);
        auto answer = whenModal<MenuItemDialog>([&](MenuItemDialog& entry) {
            entryOpened = true;
            press(Qt::Key_A, Qt::ControlModifier);
            type(c.typedCaption);
            press(Qt::Key_Return);
            expectClosed(entry);
        });
        press(c.key, c.modifiers);
    });
    EXPECT_EQ(entryOpened, !c.typedCaption.isEmpty());
    EXPECT_EQ(storedCaptions(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    KeyboardOnly, CustomizeKeys,
    ::testing::Values(
        CustomizeKeyCase{
            "InsertAdds", Qt::Key_Insert, {}, 0, "Dig", {"Ping", "Trace", "Whois", "Dig"}},
        CustomizeKeyCase{"F2Edits", Qt::Key_F2, {}, 1, "Route", {"Ping", "Route", "Whois"}},
        CustomizeKeyCase{"DeleteDeletes", Qt::Key_Delete, {}, 1, {}, {"Ping", "Whois"}},
        CustomizeKeyCase{
            "AltUpMovesUp", Qt::Key_Up, Qt::AltModifier, 2, {}, {"Ping", "Whois", "Trace"}},
        CustomizeKeyCase{
            "AltDownMovesDown", Qt::Key_Down, Qt::AltModifier, 0, {}, {"Trace", "Ping", "Whois"}}),
    CaseName());

// What Tab visits from the focused control, count presses, by caption (a
// button) or control id.
QStringList tabWalk(int count)
{
    QStringList visited;
    for (int i = 0; i < count; ++i) {
        press(Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        auto* button = qobject_cast<QPushButton*>(focused);
        visited.append(button ? button->text() : focused ? focused->objectName() : QString());
    }
    return visited;
}

// Every button of Customize is a Tab stop after the list, top to bottom;
// disabled buttons are passed over.
TEST_F(KeyboardOnlyTest, TabReachesEveryButtonOfCustomize)
{
    auto dialog = start();
    const QString list = QString::number(IDC_MENU_LIST);
    inCustomize(*dialog, [&](CustomizeMenuDialog&) {
        EXPECT_EQ(tabWalk(8),
                  QStringList({"Add", "Edit", "Delete", "Move Down", "OK", "Cancel", list, "Add"}));
        press(Qt::Key_Tab, Qt::ShiftModifier);
        press(Qt::Key_Down); // row 1: both moves are possible
        EXPECT_EQ(tabWalk(5), QStringList({"Add", "Edit", "Delete", "Move Up", "Move Down"}));
        press(Qt::Key_Escape);
    });
}

// Alt+B anywhere in Add/Edit Menu Item, and F4 in the application field
// only, press "...".
TEST_F(KeyboardOnlyTest, AltBAndF4InTheApplicationFieldPressTheBrowseButton)
{
    MenuItemDialog entry;
    int picks = 0;
    entry.setFilePicker([&picks](QWidget*, const QString&, const QString&) {
        ++picks;
        return QStringLiteral("/usr/bin/dig");
    });
    entry.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
    ASSERT_EQ(QApplication::focusWidget(), control(entry, IDC_ENTRY_CAPTION));

    press(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(entry.entry().application, QStringLiteral("/usr/bin/dig"));
    // The chosen path's field has the focus, in the active window.
    EXPECT_TRUE(entry.isActiveWindow());
    ASSERT_EQ(QApplication::focusWidget(), control(entry, IDC_ENTRY_APPLICATION));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    press(Qt::Key_F4);
    EXPECT_EQ(picks, 1);
    press(Qt::Key_Tab);
    press(Qt::Key_F4);
    EXPECT_EQ(picks, 2);
}

TEST_F(KeyboardOnlyTest, HelpTextIsReadByCaretLineAndPage)
{
    auto dialog = start();
    ASSERT_TRUE(tabTo(*dialog, IDC_HELP_LINK));
    int afterDown = -1;
    int afterPageDown = -1;
    int afterCtrlEnd = -1;
    int lines = 0;
    auto answer = whenModal<HelpDialog>([&](HelpDialog& help) {
        auto* text = control<QPlainTextEdit>(help, IDC_HELP_TEXT);
        lines = text->document()->blockCount();
        press(Qt::Key_Down);
        afterDown = text->textCursor().blockNumber();
        press(Qt::Key_PageDown);
        afterPageDown = text->textCursor().blockNumber();
        press(Qt::Key_End, Qt::ControlModifier);
        afterCtrlEnd = text->textCursor().blockNumber();
        press(Qt::Key_Escape);
        expectClosed(help);
    });
    press(Qt::Key_Space);
    ASSERT_TRUE(answer->answered());
    EXPECT_EQ(afterDown, 1);
    EXPECT_GT(afterPageDown, 10);
    EXPECT_EQ(afterCtrlEnd, lines - 1);
}

TEST_F(KeyboardOnlyTest, HomeLinkOpensWithSpace)
{
    auto dialog = start();
    ASSERT_TRUE(tabTo(*dialog, IDC_HOME_LINK));
    press(Qt::Key_Space);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.front().startsWith(QStringLiteral("https://caldrimo.example/nimbrel/")));
}

} // namespace
