#include "tools_menu/ToolsPopup.h"

#include "ModalAnswer.h"
#include "TableTest.h"
#include "TempHome.h"
#include "main_dialog/CNimbrelDlg.h"
#include "platform/IconButton.h"
#include "resources/ResourceIds.h"
#include "tools_menu/CCustomMenu.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

// MenuConf.ini text with nrows = count and the sections Row 0 to
// Row sections-1; row i is "Tool i", started as /bin/sh with "-n <i> %val".
QByteArray MenuConf(int count, int sections)
{
    QByteArray text = "[Main]\nnrows=" + QByteArray::number(count) + "\n";
    for (int i = 0; i < sections; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "[Row " + n + "]\nCaption=Tool " + n + "\nApplication=/bin/sh\nParameters=-n " + n +
                " %val\n";
    }
    return text;
}

struct Launch
{
    QString program;
    QStringList arguments;
    bool operator==(const Launch&) const = default;
};

void PrintTo(const Launch& launch, std::ostream* out)
{
    *out << launch.program.toStdString() << ' ';
    PrintTo(launch.arguments, out);
}

class ToolsPopupTest : public ::testing::Test
{
protected:
    std::unique_ptr<CNimbrelDlg> start()
    {
        auto dialog = std::make_unique<CNimbrelDlg>();
        dialog->Create();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->SetToolLauncher(ToolLauncher(
            [this](const QString& program, const QStringList& arguments) {
                launched.append({program, arguments});
                return true;
            },
            [this](const QUrl& url) {
                launched.append({url.toString(), {}});
                return true;
            }));
        return dialog;
    }

    static void writeConf(CNimbrelDlg& dialog, const QByteArray& text)
    {
        QFile file(dialog.m_strMenuConfPath);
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
                              : action->text() + u'=' + QString::number(MenuCommandOf(action)));
        return result;
    }

    static IconButton* toolsButton(CNimbrelDlg& dialog, int id)
    {
        return qobject_cast<IconButton*>(dialog.GetDlgItem(id));
    }

    // Opens the popup from a "T" button as the user does and chooses the
    // item with this command id (0: dismisses it with Escape).
    static void choose(CNimbrelDlg& dialog, int buttonId, int commandId)
    {
        auto answer = WhenPopup([commandId](QMenu& menu) {
            if (commandId == 0) {
                QTest::keyClick(&menu, Qt::Key_Escape);
                return;
            }
            QAction* item = FindMenuCommand(menu, commandId);
            ASSERT_NE(item, nullptr);
            menu.setActiveAction(item);
            QTest::keyClick(&menu, Qt::Key_Return);
        });
        QTest::mouseClick(toolsButton(dialog, buttonId), Qt::LeftButton);
        EXPECT_TRUE(answer->answered());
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

void PrintTo(const PopupCase& row, std::ostream* out)
{
    *out << row.name;
}

class ToolsPopupItems : public ToolsPopupTest, public ::testing::WithParamInterface<PopupCase>
{
};

TEST_P(ToolsPopupItems, ListEntriesThenSeparatorAndCustomize)
{
    auto dialog = start();
    QFile::remove(dialog->m_strMenuConfPath);
    if (GetParam().conf)
        writeConf(*dialog, *GetParam().conf);

    const std::unique_ptr<QMenu> menu = dialog->BuildToolsPopup();
    EXPECT_EQ(items(*menu), GetParam().items);
    EXPECT_EQ(menu->parentWidget(), dialog.get());

    // The blue ball beside the entries, the gear beside "Customize".
    const QImage tool = dialog->m_bmpMenuTool.bitmap.toImage();
    const QImage gear = dialog->m_bmpMenuCustomize.bitmap.toImage();
    ASSERT_FALSE(tool.isNull());
    ASSERT_FALSE(gear.isNull());
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QImage& expected = MenuCommandOf(action) == ID_TOOLS_CUSTOMIZE ? gear : tool;
        EXPECT_EQ(action->icon().pixmap(expected.size()).toImage(), expected)
            << action->text().toStdString();
    }
}

QStringList Entries(int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result.append(QStringLiteral("Tool %1=%2").arg(i).arg(ID_TOOLS_ENTRY_FIRST + i));
    return result + QStringList{QStringLiteral("-"), QStringLiteral("Customize=32777")};
}

INSTANTIATE_TEST_SUITE_P(
    ToolsPopup, ToolsPopupItems,
    ::testing::Values(PopupCase{"NoFile", std::nullopt, Entries(0)},
                      PopupCase{"NoRows", MenuConf(0, 3), Entries(0)},
                      PopupCase{"ThreeRows", MenuConf(3, 5), Entries(3)},
                      PopupCase{"TwelveRowsShowSeven", MenuConf(12, 12), Entries(7)},
                      // Captions are shown as stored, an absent one as "Empty".
                      PopupCase{"CaptionsAsStored",
                                "[Main]\nnrows=2\n[Row 0]\nCaption=&Ping\n[Row 1]\n",
                                {QStringLiteral("&Ping=32778"), QStringLiteral("Empty=32779"),
                                 QStringLiteral("-"), QStringLiteral("Customize=32777")}}),
    CaseName());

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
    writeConf(*dialog, MenuConf(3, 3));
    // Shown in the fields only: the popup must take them in first.
    dialog->SetDlgItemText(IDC_IP_TEXT, QStringLiteral("192.0.2.7"));
    dialog->SetDlgItemText(IDC_HOST_TEXT, QStringLiteral("server1"));
    dialog->SetDlgItemText(IDC_INPUT, QStringLiteral("10.0.0.1"));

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
    writeConf(*dialog, MenuConf(1, 1));
    const QString hostile = QStringLiteral("-x a b; $(rm -rf ~) \"q\" 'r'");
    dialog->SetDlgItemText(IDC_HOST_TEXT, hostile);
    choose(*dialog, IDC_TOOLS_HOST, ID_TOOLS_ENTRY_FIRST);
    EXPECT_EQ(launched, (QList<Launch>{{QStringLiteral("/bin/sh"),
                                        {QStringLiteral("-n"), QStringLiteral("0"), hostile}}}));
}

TEST_F(ToolsPopupTest, DismissingThePopupDoesNothing)
{
    auto dialog = start();
    const QByteArray conf = MenuConf(3, 3);
    writeConf(*dialog, conf);
    choose(*dialog, IDC_TOOLS_INPUT, 0);
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QFile file(dialog->m_strMenuConfPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), conf);
}

TEST_F(ToolsPopupTest, CustomizeEditsTheWindowsFileAndTheNextPopupShowsTheChange)
{
    auto dialog = start();
    writeConf(*dialog, MenuConf(3, 3));
    auto customize = WhenModal<CCustomMenu>([&](CCustomMenu& menu) {
        EXPECT_EQ(menu.m_strMenuConfPath, dialog->m_strMenuConfPath);
        EXPECT_EQ(menu.parentWidget(), dialog.get());
        EXPECT_EQ(menu.m_List.GetItemCount(), 3);
        QTest::mouseClick(qobject_cast<QAbstractButton*>(menu.GetDlgItem(IDC_MENU_DELETE)),
                          Qt::LeftButton);
        QTest::mouseClick(menu.m_btnOK, Qt::LeftButton);
    });
    choose(*dialog, IDC_TOOLS_IP, ID_TOOLS_CUSTOMIZE);
    ASSERT_TRUE(customize->answered());
    EXPECT_TRUE(launched.isEmpty());

    const std::unique_ptr<QMenu> next = dialog->BuildToolsPopup();
    EXPECT_EQ(items(*next),
              (QStringList{QStringLiteral("Tool 1=32778"), QStringLiteral("Tool 2=32779"),
                           QStringLiteral("-"), QStringLiteral("Customize=32777")}));
}

} // namespace
