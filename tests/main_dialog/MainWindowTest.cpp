// SPDX-License-Identifier: MIT
#include "main_dialog/MainWindow.h"

#include "TempHome.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"
#include "widgets/DialogBuilder.h"
#include "widgets/DialogUnits.h"
#include "widgets/DropDownComboBox.h"
#include "widgets/IconButton.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Opens the main window in a temporary home and checks what a user finds there: labels, radio
// buttons, tooltips, positions, focus order and the query list. start() stands for one start of
// the program, so calling it twice in a test plays a restart over the same files. The IPv4 or IPv6
// choice is followed through the label, the radio buttons and the settings file. ModeChoice and
// QueryDropDown run the same fixture over tables of cases, the latter writing a history file
// before the window opens.
const QString kTemplateLabel = QStringLiteral("IPv4 Addr., IPv6 Addr., Host or Comp. Name:");
const QString kIPv4Label = QStringLiteral("IPv4 Address, Host or Comp. Name:");
const QString kIPv6Label = QStringLiteral("IPv6 Address, Host or Comp. Name:");

// GoogleTest makes a new fixture object for each test, so each one begins with its own TempHome.
// The home is a member and the windows are locals of the test body, so a window is destroyed
// before its home.
class MainWindowTest : public ::testing::Test
{
protected:
    // Opens the window as a start of the program would, with commandLine as
    // the first query.
    std::unique_ptr<MainWindow> start(const QString& commandLine = {})
    {
        auto dialog = std::make_unique<MainWindow>();
        // The query is set before the window shows, and a start without a command line passes an
        // empty one.
        dialog->setQuery(commandLine);
        dialog->show();
        // ASSERT_TRUE would not compile here, since it returns without a value; a window that is
        // not exposed is recorded as a failure and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    QString settingsFile() const
    {
        return home.configPath() + QStringLiteral("/Caldrimo/Nimbrel.conf");
    }

    static QString label(MainWindow& dialog) { return text(dialog, IDC_QUERY_LABEL); }
    static QString text(MainWindow& dialog, int id) { return control<QLabel>(dialog, id)->text(); }
    static bool checked(MainWindow& dialog, int id)
    {
        return control<QRadioButton>(dialog, id)->isChecked();
    }
    static DropDownComboBox* queryBox(MainWindow& dialog)
    {
        return control<DropDownComboBox>(dialog, IDC_INPUT);
    }

    TempHome home;
};

TEST_F(MainWindowTest, FirstStartShowsTheTemplateLabelAndCreatesAnEmptySettingsKey)
{
    auto dialog = start();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Nimbrel (64-bit)"));
    EXPECT_EQ(label(*dialog), kTemplateLabel);
    EXPECT_TRUE(checked(*dialog, IDC_IPV4));
    EXPECT_FALSE(checked(*dialog, IDC_IPV6));
    ASSERT_TRUE(QFileInfo::exists(settingsFile()));
    // The file exists but holds no mode yet. The next start over that same file shows the IPv4
    // label in place of the template's, as SecondStartShowsTheIPv4Label checks.
    EXPECT_FALSE(QSettings(settingsFile(), QSettings::IniFormat).contains(QStringLiteral("IPv")));
    EXPECT_FALSE(control(*dialog, IDC_STOP)->isEnabled());
    EXPECT_EQ(text(*dialog, IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 0"));
    EXPECT_EQ(text(*dialog, IDC_RECORD_INDEX), QStringLiteral("Record: 0"));
    EXPECT_EQ(control<QProgressBar>(*dialog, IDC_PROGRESS)->maximum(), 15);
    // The first tab stop in template order, the IP Address box, has the focus.
    EXPECT_EQ(QApplication::focusWidget(), control(*dialog, IDC_IP_TEXT));
}

TEST_F(MainWindowTest, SecondStartShowsTheIPv4Label)
{
    // The returned window is not kept, so it is destroyed at the end of this statement, before the
    // second one is built.
    start();
    auto dialog = start();
    EXPECT_EQ(label(*dialog), kIPv4Label);
    EXPECT_TRUE(checked(*dialog, IDC_IPV4));
}

TEST_F(MainWindowTest, IPv6ChosenByTheUserSurvivesARestart)
{
    {
        // The block ends this window's life before the file is read and the next window opens, so
        // the choice can only come back from what was stored.
        auto dialog = start();
        QTest::mouseClick(control(*dialog, IDC_IPV6), Qt::LeftButton);
        EXPECT_EQ(label(*dialog), kIPv6Label);
        EXPECT_TRUE(checked(*dialog, IDC_IPV6));
    }
    EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("IPv")).toInt(),
              1);
    auto dialog = start();
    EXPECT_TRUE(checked(*dialog, IDC_IPV6));
    EXPECT_EQ(label(*dialog), kIPv6Label);

    // Going back to IPv4 must replace the stored 1 with 0, not merely change the label.
    QTest::mouseClick(control(*dialog, IDC_IPV4), Qt::LeftButton);
    EXPECT_EQ(label(*dialog), kIPv4Label);
    EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("IPv")).toInt(),
              0);
}

// However a radio button gets checked, the label and the stored mode follow;
// a click on the button already checked stores its mode again. Each starts
// from a first start: IPv4 checked, the template label and no stored mode.
struct ModeChoiceCase
{
    // Also used as the test's name, so it has to be unique in the table and made of letters and
    // digits.
    std::string name;
    // Performs the user's action on a window that is already open.
    std::function<void(MainWindow&)> choose;
    const char* label;
    // The value expected under the IPv key: 0 for IPv4, 1 for IPv6.
    int stored;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. Without it a failure would print the row as raw bytes.
void PrintTo(const ModeChoiceCase& row, std::ostream* out)
{
    *out << row.name;
}

class ModeChoice : public MainWindowTest, public ::testing::WithParamInterface<ModeChoiceCase>
{
};

TEST_P(ModeChoice, ChangesTheLabelAndStoresTheMode)
{
    auto dialog = start();
    // IPv4 is already checked at this point, so for the rows that choose IPv4 again the change
    // from this label is what shows that the window reacted.
    ASSERT_EQ(label(*dialog), kTemplateLabel);
    GetParam().choose(*dialog);
    EXPECT_EQ(label(*dialog), QLatin1String(GetParam().label));
    // The default of -1 tells a missing value from a stored 0. With toInt() on an absent key the
    // IPv4 rows would pass even if nothing had been written.
    EXPECT_EQ(
        QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("IPv"), -1).toInt(),
        GetParam().stored);
    EXPECT_EQ(checked(*dialog, IDC_IPV6), GetParam().stored == 1);
}

// Toggles a radio button through its accessibility interface, as a screen reader would, with no
// mouse or key event. A failed assertion leaves only this function; the calling test carries on
// and is still marked as failed.
void accessibleToggle(MainWindow& dialog, int id)
{
    QAccessibleInterface* radio = QAccessible::queryAccessibleInterface(control(dialog, id));
    ASSERT_NE(radio, nullptr);
    ASSERT_NE(radio->actionInterface(), nullptr);
    radio->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, ModeChoice,
    ::testing::Values(ModeChoiceCase{"ClickIPv6",
                                     [](MainWindow& d) {
                                         QTest::mouseClick(control(d, IDC_IPV6), Qt::LeftButton);
                                     },
                                     "IPv6 Address, Host or Comp. Name:", 1},
                      ModeChoiceCase{"ClickTheCheckedIPv4",
                                     [](MainWindow& d) {
                                         QTest::mouseClick(control(d, IDC_IPV4), Qt::LeftButton);
                                     },
                                     "IPv4 Address, Host or Comp. Name:", 0},
                      ModeChoiceCase{"SpaceOnTheCheckedIPv4",
                                     [](MainWindow& d) {
                                         control(d, IDC_IPV4)->setFocus();
                                         QTest::keyClick(control(d, IDC_IPV4), Qt::Key_Space);
                                     },
                                     "IPv4 Address, Host or Comp. Name:", 0},
                      ModeChoiceCase{"RightArrowFromIPv4",
                                     [](MainWindow& d) {
                                         // An arrow key moves from the focused radio button to its
                                         // neighbour in the group and checks it, so the focus is
                                         // put on IPv4 first.
                                         control(d, IDC_IPV4)->setFocus();
                                         QTest::keyClick(control(d, IDC_IPV4), Qt::Key_Right);
                                     },
                                     "IPv6 Address, Host or Comp. Name:", 1},
                      ModeChoiceCase{"AccessibleToggleOfIPv6",
                                     [](MainWindow& d) { accessibleToggle(d, IDC_IPV6); },
                                     "IPv6 Address, Host or Comp. Name:", 1},
                      ModeChoiceCase{"AccessibleToggleBackToIPv4",
                                     [](MainWindow& d) {
                                         // Leaves IPv4 first, so that the second toggle is a real
                                         // change and has to overwrite the stored 1 with 0.
                                         accessibleToggle(d, IDC_IPV6);
                                         accessibleToggle(d, IDC_IPV4);
                                     },
                                     "IPv4 Address, Host or Comp. Name:", 0}),
    [](const auto& row) { return row.param.name; });

TEST_F(MainWindowTest, StoredValueOtherThanZeroOrOneMeansIPv4)
{
    // This start creates the settings file and with it the folder, which QFile would not create.
    // Its window is gone before the file is rewritten.
    start();
    {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // QSettings keeps keys without a group under [General], so this line is read back as plain
        // IPv. The block closes the file before the next start reads it.
        file.write("[General]\nIPv=2\n");
    }
    auto dialog = start();
    EXPECT_TRUE(checked(*dialog, IDC_IPV4));
    EXPECT_EQ(label(*dialog), kIPv4Label);
}

TEST_F(MainWindowTest, CommandLineIsShownWholeAndNothingStarts)
{
    // The query is 12 + 150 = 162 characters long, well over the 99 that typing allows, so a
    // command line must not be cut by that limit. The quotes have to stay as well.
    const QString query = QStringLiteral("\"two words\" ") + QString(150, QLatin1Char('a'));
    auto dialog = start(query);
    EXPECT_EQ(queryBox(*dialog)->currentText(), query);
    EXPECT_FALSE(control(*dialog, IDC_STOP)->isEnabled());
    EXPECT_TRUE(control(*dialog, IDC_LOOKUP)->isEnabled());
    EXPECT_EQ(control<QLineEdit>(*dialog, IDC_IP_TEXT)->text(), QString());
}

TEST_F(MainWindowTest, TypingIntoTheQueryStopsAt99Characters)
{
    auto dialog = start();
    QLineEdit* edit = queryBox(*dialog)->lineEdit();
    edit->setFocus();
    // Of the 120 keys the last 21 must have no effect.
    QTest::keyClicks(edit, QString(120, QLatin1Char('q')));
    EXPECT_EQ(edit->text().size(), 99);
}

// The three Tools buttons share a tooltip; each is named by its field.
TEST_F(MainWindowTest, IconButtonsHaveTooltipsAndAccessibleNames)
{
    auto dialog = start();
    struct Tip
    {
        int id;
        const char* tip;
        const char* name;
    };
    const Tip tips[] = {{IDC_CLEAR_INPUT, "Clear", "Clear"},
                        {IDC_COPY_HOST, "Copy Host to Clipboard", "Copy Host to Clipboard"},
                        {IDC_COPY_IP, "Copy IP to Clipboard", "Copy IP to Clipboard"},
                        {IDC_PASTE_INPUT, "Paste", "Paste"},
                        {IDC_CLEAR_HISTORY, "Clear History", "Clear History"},
                        {IDC_STOP, "Cancel", "Stop"},
                        {IDC_TOOLS_IP, "Tools", "Tools for IP address"},
                        {IDC_TOOLS_HOST, "Tools", "Tools for host name"},
                        {IDC_TOOLS_INPUT, "Tools", "Tools for query"}};
    for (const auto& [id, tip, name] : tips) {
        QWidget* button = control(*dialog, id);
        EXPECT_EQ(button->toolTip(), QLatin1String(tip)) << id;
        EXPECT_EQ(button->accessibleName(), QLatin1String(name)) << id;
        // Each id in the table has to belong to an IconButton, as the result of the cast is used
        // directly.
        EXPECT_FALSE(qobject_cast<IconButton*>(button)->icon().isNull()) << id;
    }
    for (int id : {IDC_LOOKUP, IDC_IPV4, IDC_IPV6})
        EXPECT_TRUE(control(*dialog, id)->toolTip().isEmpty()) << id;
}

TEST_F(MainWindowTest, EveryControlSitsAtItsTemplatePlace)
{
    auto dialog = start();
    for (const ControlTemplate& placed : mainDialogTemplate().controls) {
        // Ids of zero or less do not name a control that could be looked up. The IP Address box
        // and its arrows share one template place and are compared after the loop.
        if (placed.id <= 0 || placed.kind == ControlKind::DropDownCombo ||
            placed.kind == ControlKind::UpDown || placed.id == IDC_IP_TEXT)
            continue;
        // Radio buttons sit in their group; the place counts in the window.
        QWidget* widget = control(*dialog, placed.id);
        // The expected pixels come from the window's own base units, so the comparison holds
        // whatever font the window uses.
        EXPECT_EQ(QRect(widget->mapTo(dialog.get(), QPoint(0, 0)), widget->size()),
                  dialogUnitsToPixels(placed.rect, dialog->baseUnits()))
            << placed.id;
    }
    // The spin arrows take the right end of the IP Address box.
    const QRect ipBox = dialogUnitsToPixels({10, 45, 137, 14}, dialog->baseUnits());
    EXPECT_EQ(control(*dialog, IDC_RECORD_SPIN)->geometry().right(), ipBox.right());
    EXPECT_EQ(control(*dialog, IDC_IP_TEXT)->geometry().left(), ipBox.left());
    EXPECT_LT(control(*dialog, IDC_IP_TEXT)->geometry().right(),
              control(*dialog, IDC_RECORD_SPIN)->geometry().left());
}

// Esc ends the window as a dialog's Cancel would.
TEST_F(MainWindowTest, EscClosesTheWindow)
{
    auto dialog = start();
    QLineEdit* edit = queryBox(*dialog)->lineEdit();
    edit->setFocus();
    // The key goes to the edit inside the query box, so it has to travel up from there to the
    // window.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

// The main window is the application's own window, not a dialog: the window
// manager gives it a taskbar entry and never makes it transient for another.
TEST_F(MainWindowTest, IsAnApplicationWindowWithAMinimiseBox)
{
    auto dialog = start();
    EXPECT_EQ(dialog->windowType(), Qt::Window);
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(dialog->parentWidget(), nullptr);
}

TEST_F(MainWindowTest, ConstructionSetsUpTheDataFolder)
{
    // The window is never shown: the constructor alone has to create the folder.
    MainWindow dialog;
    const QString folder = home.appDataPath() + QStringLiteral("/Caldrimo/Nimbrel");
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// Tab visits the template's tab stops in template order: each link once, the
// radio pair once (at its checked button) and the disabled Stop button never.
TEST_F(MainWindowTest, TabVisitsTheTabStopsInTemplateOrder)
{
    auto dialog = start();
    // IDC_IP_TEXT stands at both ends, so the last step checks that Tab wraps round to the start.
    // Only IDC_IPV4 appears from the radio pair, because a first start has it checked.
    const int order[] = {IDC_IP_TEXT,    IDC_HOME_LINK,   IDC_HOST_TEXT,     IDC_IPV4,
                         IDC_COPY_IP,    IDC_COPY_HOST,   IDC_CLEAR_INPUT,   IDC_PASTE_INPUT,
                         IDC_LOOKUP,     IDC_INPUT,       IDC_CLEAR_HISTORY, IDC_TOOLS_IP,
                         IDC_TOOLS_HOST, IDC_TOOLS_INPUT, IDC_HELP_LINK,     IDC_IP_TEXT};
    ASSERT_EQ(QApplication::focusWidget(), control(*dialog, order[0]));
    for (int id : order) {
        QWidget* focused = QApplication::focusWidget();
        // A control may be made of several widgets, with the focus on an inner one, so an ancestor
        // of the focused widget counts too.
        EXPECT_TRUE(focused == control(*dialog, id) || control(*dialog, id)->isAncestorOf(focused))
            << "expected " << id << ", got " << focused->objectName().toStdString();
        // Moves the focus on for the next round; the press after the last entry is not checked.
        QTest::keyClick(focused, Qt::Key_Tab);
    }
}

struct DropDownCase
{
    const char* name;
    int stored;
};

class QueryDropDown : public MainWindowTest, public ::testing::WithParamInterface<DropDownCase>
{
};

// The list shows every stored query at once, up to all ten, without
// scrolling.
TEST_P(QueryDropDown, ShowsEveryStoredQueryWithoutScrolling)
{
    // The history has to be in place before start(), so the folder is made here rather than left
    // to the window.
    const QString historyPath =
        home.appDataPath() + QStringLiteral("/Caldrimo/Nimbrel/History.ini");
    QDir().mkpath(QFileInfo(historyPath).path());
    {
        QFile file(historyPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // With four stored queries this writes nrec=4 and the entries ind-0=query0 to
        // ind-3=query3.
        file.write("[main]\nnrec=" + QByteArray::number(GetParam().stored) + "\n[History]\n");
        for (int i = 0; i < GetParam().stored; ++i)
            file.write("ind-" + QByteArray::number(i) + "=query" + QByteArray::number(i) + "\n");
    }
    auto dialog = start();
    DropDownComboBox* combo = queryBox(*dialog);
    // Four pixels from the right edge is the arrow of the box; a click further left would land in
    // the edit and open no list.
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 4, combo->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }));
    QAbstractItemView* view = combo->view();
    // Shows that the file was read in full, and makes sure there is a last row to look at below.
    ASSERT_EQ(combo->count(), GetParam().stored);
    // visualRect() uses the viewport's coordinates, so the last row, number 9 of ten, must lie
    // wholly inside the viewport's rectangle. A scroll bar maximum of 0 then confirms that nothing
    // is left to scroll to.
    const QRect last = view->visualRect(view->model()->index(combo->count() - 1, 0));
    EXPECT_TRUE(view->viewport()->rect().contains(last)) << "last row at " << last.y();
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
    // Closes the list, so that no popup is still open when the window is destroyed.
    QTest::keyClick(view, Qt::Key_Escape);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, QueryDropDown,
                         ::testing::Values(DropDownCase{"one", 1}, DropDownCase{"four", 4},
                                           DropDownCase{"ten", 10}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
