// SPDX-License-Identifier: MIT
#include "tools_menu/ToolsPopup.h"

#include "MenuConfText.h"
#include "ModalAnswer.h"
#include "TableTest.h"
#include "TempHome.h"
#include "main_dialog/MainWindow.h"
#include "resources/ResourceIds.h"
#include "tools_menu/CustomizeMenuDialog.h"
#include "tools_menu/MenuIconBitmap.h"
#include "widgets/DialogBuilder.h"
#include "widgets/IconButton.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

// Row i is "Tool i", started as /bin/sh with "-n <i> %val".
QByteArray menuConf(int count, int sections)
{
    // %val stays as a literal marker in the stored text; the launch tests below expect the field's
    // value in its place.
    return menuConfText(count, sections, QStringLiteral("/bin/sh"), QStringLiteral("-n %1 %val"));
}

// One call of either launcher callback. A URL is recorded as the program with an empty argument
// list, so both kinds fit in one list and keep their order.
struct Launch
{
    QString program;
    QStringList arguments;
    // EXPECT_EQ on QList<Launch> needs this; it compares the program and then the arguments one by
    // one, so an argument split in two makes a launch unequal.
    bool operator==(const Launch&) const = default;
};

// GoogleTest finds this overload through the namespace of Launch, so it has to stay beside the
// struct; otherwise a failed comparison would not print as program and arguments.
void PrintTo(const Launch& launch, std::ostream* out)
{
    *out << launch.program.toStdString() << ' ';
    PrintTo(launch.arguments, out);
}

// Each test gets its own home folder and an empty launch list. Tests that drive the window call
// start(), write a MenuConf.ini, then use choose() to go through the popup; the result is read
// from launched or from a message box.
class ToolsPopupTest : public ::testing::Test
{
protected:
    // The returned window holds callbacks that capture this fixture, so it must not outlive the
    // test. EXPECT is used rather than ASSERT because ASSERT_* needs a function that returns void.
    std::unique_ptr<MainWindow> start()
    {
        auto dialog = std::make_unique<MainWindow>();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        // Both callbacks only record. No process is started and no URL is opened, whatever the
        // entry or the field's value says.
        dialog->setToolLauncher(ToolLauncher(
            [this](const QString& program, const QStringList& arguments) {
                launched.append({program, arguments});
                return ToolStartResult::ran();
            },
            [this](const QUrl& url) {
                launched.append({url.toString(), {}});
                return ToolStartResult::ran();
            }));
        return dialog;
    }

    // The window's MenuConf.ini, in the per-user data folder.
    QString confPath() const
    {
        return home.appDataPath() + QStringLiteral("/Caldrimo/Nimbrel/MenuConf.ini");
    }

    // Replaces the whole file. The QFile closes when the function returns, so the text is on disk
    // before a popup is opened. A failed ASSERT leaves only this helper; the calling test runs on,
    // already marked as failed.
    void writeConf(const QByteArray& text)
    {
        // Opening a file for writing does not create missing folders, and the home starts without
        // this one.
        QDir().mkpath(QFileInfo(confPath()).path());
        QFile file(confPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The popup's items as "caption=id", a separator as "-".
    static QStringList items(const QMenu& menu)
    {
        QStringList result;
        for (const QAction* action : menu.actions())
            result.append(action->isSeparator()
                              ? QStringLiteral("-")
                              : action->text() + u'=' + QString::number(menuCommandOf(action)));
        return result;
    }

    static IconButton* toolsButton(MainWindow& dialog, int id)
    {
        return control<IconButton>(dialog, id);
    }

    // Opens the popup from a "T" button as the user does and chooses the
    // item with this command id (0: dismisses it with Escape). Returns the
    // popup's items as items() gives them.
    static QStringList choose(MainWindow& dialog, int buttonId, int commandId)
    {
        QStringList shown;
        // The answer is set up before the click because answered() is checked straight after it:
        // the popup has to be handled while the click is still being processed.
        auto answer = whenPopup([commandId, &shown](QMenu& menu) {
            shown = items(menu);
            if (commandId == 0) {
                QTest::keyClick(&menu, Qt::Key_Escape);
                return;
            }
            QAction* item = findMenuCommand(menu, commandId);
            // A missing item ends only this lambda, with nothing chosen; the test is marked as
            // failed but choose() still returns the items.
            ASSERT_NE(item, nullptr);
            // Return triggers the active item, so the wanted one is made active first.
            menu.setActiveAction(item);
            QTest::keyClick(&menu, Qt::Key_Return);
        });
        QTest::mouseClick(toolsButton(dialog, buttonId), Qt::LeftButton);
        EXPECT_TRUE(answer->answered());
        return shown;
    }

    TempHome home;
    QList<Launch> launched;
};

struct PopupCase
{
    std::string name;
    std::optional<QByteArray> conf; // none: no MenuConf.ini at all
    QStringList items;
};

// Names the row in failure output instead of dumping the file text it carries.
void PrintTo(const PopupCase& row, std::ostream* out)
{
    *out << row.name;
}

// ToolsPopupTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ToolsPopupItems : public ToolsPopupTest, public ::testing::WithParamInterface<PopupCase>
{
};

TEST_P(ToolsPopupItems, ListEntriesThenSeparatorAndCustomize)
{
    if (GetParam().conf)
        writeConf(*GetParam().conf);
    // The popup is built straight from the path, with no main window and no launcher, so this test
    // covers only the menu's content.
    ToolsPopup popup(confPath());
    // Declared before the menu so that it is destroyed after it. The other way round, the owner
    // would delete its child menu and the unique_ptr would delete it again.
    QWidget owner;
    const std::unique_ptr<QMenu> menu = popup.build(&owner);
    EXPECT_EQ(items(*menu), GetParam().items);
    EXPECT_EQ(menu->parentWidget(), &owner);

    // The blue ball beside the entries, the gear beside "Customize", each
    // at its stored size.
    MenuIconBitmap toolImage;
    toolImage.load(IDI_MENU_TOOL);
    MenuIconBitmap gearImage;
    gearImage.load(IDI_MENU_CUSTOMIZE);
    EXPECT_EQ(QSize(toolImage.width, toolImage.height), QSize(14, 14));
    EXPECT_EQ(QSize(gearImage.width, gearImage.height), QSize(16, 16));
    const QImage tool = toolImage.bitmap.toImage();
    const QImage gear = gearImage.bitmap.toImage();
    // Two null images compare equal, so without these checks the loop below could pass with no
    // picture at all.
    ASSERT_FALSE(tool.isNull());
    ASSERT_FALSE(gear.isNull());
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QImage& expected = menuCommandOf(action) == ID_TOOLS_CUSTOMIZE ? gear : tool;
        // Asking for the picture at its stored size avoids a scaled copy, which would differ in
        // its pixels.
        EXPECT_EQ(action->icon().pixmap(expected.size()).toImage(), expected)
            << action->text().toStdString();
    }
}

// The expected list for rows made by menuConf: ids count up from the first entry id, and the
// separator and Customize are there even for no rows. entries(2) gives "Tool 0=32778", "Tool
// 1=32779", "-", "Customize=32777".
QStringList entries(int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result.append(QStringLiteral("Tool %1=%2").arg(i).arg(ID_TOOLS_ENTRY_FIRST + i));
    return result + QStringList{QStringLiteral("-"), QStringLiteral("Customize=32777")};
}

// The first argument of menuConf decides how many entries are expected, not the second: (0, 3)
// gives none and (3, 5) gives three. Twelve rows are cut to the first seven, ids 32778 to 32784.
INSTANTIATE_TEST_SUITE_P(
    ToolsPopup, ToolsPopupItems,
    ::testing::Values(PopupCase{"NoFile", std::nullopt, entries(0)},
                      PopupCase{"NoRows", menuConf(0, 3), entries(0)},
                      PopupCase{"ThreeRows", menuConf(3, 5), entries(3)},
                      PopupCase{"TwelveRowsShowSeven", menuConf(12, 12), entries(7)},
                      // Captions are shown as stored, an absent one as "Empty".
                      PopupCase{"CaptionsAsStored",
                                "[Main]\nnrows=2\n[Row 0]\nCaption=&Ping\n[Row 1]\n",
                                {QStringLiteral("&Ping=32778"), QStringLiteral("Empty=32779"),
                                 QStringLiteral("-"), QStringLiteral("Customize=32777")}}),
    CaseName());

// The button whose popup is opened, and the text that must arrive as the last argument.
struct LaunchCase
{
    std::string name;
    int button;
    QString value;
};

void PrintTo(const LaunchCase& row, std::ostream* out)
{
    *out << row.name;
}

class ToolsPopupLaunch : public ToolsPopupTest, public ::testing::WithParamInterface<LaunchCase>
{
};

TEST_P(ToolsPopupLaunch, StartsTheEntryWithTheValueOfTheFieldBesideTheButton)
{
    auto dialog = start();
    // Written after the window is already shown, so the entries can appear only if the file is
    // read when the popup opens.
    writeConf(menuConf(3, 3));
    // What the fields show is the value.
    control<QLineEdit>(*dialog, IDC_IP_TEXT)->setText(QStringLiteral("192.0.2.7"));
    // The three fields hold different values, so a button wired to the wrong field fails the
    // comparison.
    control<QLineEdit>(*dialog, IDC_HOST_TEXT)->setText(QStringLiteral("server1"));
    control<QComboBox>(*dialog, IDC_INPUT)->setEditText(QStringLiteral("10.0.0.1"));

    // The second entry is "Tool 1", whose stored "-n 1 %val" must arrive as three arguments, for
    // example "-n", "1", "server1".
    choose(*dialog, GetParam().button, ID_TOOLS_ENTRY_FIRST + 1);
    EXPECT_EQ(launched,
              (QList<Launch>{{QStringLiteral("/bin/sh"),
                              {QStringLiteral("-n"), QStringLiteral("1"), GetParam().value}}}));
}

INSTANTIATE_TEST_SUITE_P(ToolsPopup, ToolsPopupLaunch,
                         ::testing::Values(LaunchCase{"Address", IDC_TOOLS_IP, "192.0.2.7"},
                                           LaunchCase{"HostName", IDC_TOOLS_HOST, "server1"},
                                           LaunchCase{"Query", IDC_TOOLS_INPUT, "10.0.0.1"}),
                         CaseName());

TEST_F(ToolsPopupTest, AValueWithBlanksAndShellSyntaxArrivesAsOneArgument)
{
    auto dialog = start();
    writeConf(menuConf(1, 1));
    // Blanks, quotes and a command substitution would each change the argument list if the value
    // were split or passed through a shell; it must arrive unchanged, as the third argument.
    const QString hostile = QStringLiteral("-x a b; $(rm -rf ~) \"q\" 'r'");
    control<QLineEdit>(*dialog, IDC_HOST_TEXT)->setText(hostile);
    // It begins with "-": the user is asked first, and agrees.
    auto asked =
        whenModal<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    choose(*dialog, IDC_TOOLS_HOST, ID_TOOLS_ENTRY_FIRST);
    EXPECT_TRUE(asked->answered());
    EXPECT_EQ(launched, (QList<Launch>{{QStringLiteral("/bin/sh"),
                                        {QStringLiteral("-n"), QStringLiteral("0"), hostile}}}));
}

// A value that the program may take as an option (it begins with "-" and
// stands alone, with no "--" before it) is started only once the user has
// seen it and agreed; the answer No, or Esc, starts nothing.
TEST_F(ToolsPopupTest, AValueThatMayBeAnOptionIsStartedOnlyWhenTheUserAgrees)
{
    auto dialog = start();
    writeConf(menuConf(1, 1));
    const QString value = QStringLiteral("-oProxyCommand=touch x");
    control<QComboBox>(*dialog, IDC_INPUT)->setEditText(value);
    QString told;
    auto refused = whenModal<QMessageBox>([&told](QMessageBox& box) {
        told = box.text();
        // With No as the default, a hasty Enter starts nothing.
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
        box.button(QMessageBox::No)->click();
    });
    choose(*dialog, IDC_TOOLS_INPUT, ID_TOOLS_ENTRY_FIRST);
    EXPECT_TRUE(refused->answered());
    EXPECT_EQ(told, QStringLiteral("The value \"-oProxyCommand=touch x\" begins with \"-\", so "
                                   "/bin/sh may take it as an option rather than as the value. "
                                   "Start /bin/sh with it anyway?"));
    EXPECT_TRUE(launched.isEmpty());
}

// A launch that fails is told, over the window, with the application and
// the system's reason; nothing is started.
TEST_F(ToolsPopupTest, AFailedLaunchIsReported)
{
    auto dialog = start();
    // Puts a default launcher in place of the recording one, so that a real start is tried and
    // fails on the absent path.
    dialog->setToolLauncher(ToolLauncher());
    writeConf("[Main]\nnrows=1\n[Row 0]\nCaption=Gone\nApplication=/nonexistent/nimbrel-tool\n");
    QString message;
    auto box = whenModal<QMessageBox>([&message](QMessageBox& shown) {
        EXPECT_EQ(shown.icon(), QMessageBox::Warning);
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Nimbrel"));
        message = shown.text();
        shown.button(QMessageBox::Ok)->click();
    });
    choose(*dialog, IDC_TOOLS_INPUT, ID_TOOLS_ENTRY_FIRST);
    EXPECT_TRUE(box->answered());
    EXPECT_EQ(message,
              QStringLiteral(
                  "/nonexistent/nimbrel-tool could not be started: No such file or directory"));
}

TEST_F(ToolsPopupTest, DismissingThePopupDoesNothing)
{
    auto dialog = start();
    // Kept to show at the end that opening and dismissing the popup leaves the file unchanged,
    // byte for byte.
    const QByteArray conf = menuConf(3, 3);
    writeConf(conf);
    choose(*dialog, IDC_TOOLS_INPUT, 0);
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QFile file(confPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), conf);
}

TEST_F(ToolsPopupTest, CustomizeEditsTheWindowsFileAndTheNextPopupShowsTheChange)
{
    auto dialog = start();
    writeConf(menuConf(3, 3));
    auto customize = whenModal<CustomizeMenuDialog>([&](CustomizeMenuDialog& menu) {
        EXPECT_EQ(menu.parentWidget(), dialog.get());
        EXPECT_EQ(control<QTreeWidget>(menu, IDC_MENU_LIST)->topLevelItemCount(), 3);
        // No row is selected first; the list checked below shows that the deleted row is "Tool 0".
        QTest::mouseClick(control(menu, IDC_MENU_DELETE), Qt::LeftButton);
        QTest::mouseClick(control(menu, IDOK), Qt::LeftButton);
    });
    choose(*dialog, IDC_TOOLS_IP, ID_TOOLS_CUSTOMIZE);
    ASSERT_TRUE(customize->answered());
    EXPECT_TRUE(launched.isEmpty());

    // Ids follow the position in the menu, not the row's caption: with "Tool 0" gone, "Tool 1"
    // moves up to 32778.
    EXPECT_EQ(choose(*dialog, IDC_TOOLS_HOST, 0),
              (QStringList{QStringLiteral("Tool 1=32778"), QStringLiteral("Tool 2=32779"),
                           QStringLiteral("-"), QStringLiteral("Customize=32777")}));
}

// A click opens the popup at the pointer, which is on the button; Space (a
// key, or an assistive tool's press) opens it under the button even with the
// pointer far away.
struct PlacementCase
{
    std::string name;
    bool byKey;
};

void PrintTo(const PlacementCase& row, std::ostream* out)
{
    *out << row.name;
}

class ToolsPopupPlacement : public ToolsPopupTest,
                            public ::testing::WithParamInterface<PlacementCase>
{
};

TEST_P(ToolsPopupPlacement, OpensAtThePointerOnAClickAndUnderTheButtonFromAKey)
{
    auto dialog = start();
    writeConf(menuConf(1, 1));
    for (int id : {IDC_TOOLS_IP, IDC_TOOLS_HOST, IDC_TOOLS_INPUT}) {
        IconButton* button = toolsButton(*dialog, id);
        const QPoint onButton = button->mapToGlobal(QPoint(3, 2));
        // bottomRight() is the last pixel inside the screen: on a 1920 by 1080 screen at the
        // origin it is (1919, 1079), so the pointer goes to (1917, 1077).
        const QPoint farAway = button->screen()->geometry().bottomRight() - QPoint(2, 2);
        // The real pointer is moved before the press, to the very spot the click reports or far
        // from the button, so that the two ways of opening give different positions.
        QCursor::setPos(GetParam().byKey ? farAway : onButton);
        QPoint openedAt;
        auto answer = whenPopup([&openedAt](QMenu& menu) {
            openedAt = menu.pos();
            QTest::keyClick(&menu, Qt::Key_Escape);
        });
        if (GetParam().byKey) {
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
        } else {
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 2));
        }
        // Stops here if no popup came; openedAt would still be (0, 0) and the comparison would
        // mislead.
        ASSERT_TRUE(answer->answered());
        // The point just below the button's left edge: a button 20 pixels high covers rows 0 to
        // 19, so y = 20 is the first row under it.
        const QPoint expected =
            GetParam().byKey ? button->mapToGlobal(QPoint(0, button->height())) : onButton;
        EXPECT_EQ(openedAt, expected) << "button " << id;
    }
}

INSTANTIATE_TEST_SUITE_P(ToolsPopup, ToolsPopupPlacement,
                         ::testing::Values(PlacementCase{"Click", false},
                                           PlacementCase{"SpaceKey", true}),
                         CaseName());

} // namespace
