// SPDX-License-Identifier: MIT
#include "Announcements.h"
#include "DesktopFont.h"
#include "MenuConfText.h"
#include "ModalAnswer.h"
#include "TableTest.h"
#include "TempHome.h"
#include "ini/IniFile.h"
#include "resources/ResourceIds.h"
#include "tools_menu/CustomizeMenuDialog.h"
#include "tools_menu/MenuConfig.h"
#include "tools_menu/MenuItemDialog.h"
#include "widgets/DialogBuilder.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>

namespace {

// Row i holds "Tool i", "/opt/tool<i>" and "-<i> -- %val".
QByteArray menuConf(int count, int sections)
{
    return menuConfText(count, sections, QStringLiteral("/opt/tool%1"),
                        QStringLiteral("-%1 -- %val"));
}

// The row of menuConf() as the list shows it: "caption|application|parameters".
QString storedRow(int i)
{
    // Each "%1" takes the number, while "%val" stays as it is because no digit follows its percent
    // sign: 2 gives "Tool 2|/opt/tool2|-2 -- %val".
    return QStringLiteral("Tool %1|/opt/tool%1|-%1 -- %val").arg(i);
}

// The indexes name rows by the number they were written with, in the order expected on screen, so
// {1, 0, 2} means the first two have changed places.
QStringList storedRows(std::initializer_list<int> indexes)
{
    QStringList rows;
    for (int i : indexes)
        rows.append(storedRow(i));
    return rows;
}

class CustomizeMenuTest : public ::testing::Test
{
protected:
    // Lies inside the fixture's temporary home, and the fixture is built anew for each test, so no
    // test sees a file left by another.
    QString confPath() const { return home.path() + QStringLiteral("/MenuConf.ini"); }

    void writeConf(const QByteArray& text)
    {
        QFile file(confPath());
        // A fatal assertion ends only this helper; the calling test goes on after it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray readConf() const
    {
        QFile file(confPath());
        // A file that cannot be opened reads as empty bytes, so a comparison is only telling when
        // the expected text is not empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Opens the dialog as the Tools popup does, on confPath().
    std::unique_ptr<CustomizeMenuDialog> open()
    {
        auto dialog = std::make_unique<CustomizeMenuDialog>(confPath());
        dialog->show();
        // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value.
        // The wait matters because the tests click at row positions and check the keyboard focus,
        // which need a window on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    static QTreeWidget* listWidget(CustomizeMenuDialog& dialog)
    {
        return control<QTreeWidget>(dialog, IDC_MENU_LIST);
    }

    static QStringList rows(CustomizeMenuDialog& dialog)
    {
        // Reads the cells from the widget and joins them in the shape of storedRow(), so the two
        // can be compared directly.
        QStringList result;
        QTreeWidget* list = listWidget(dialog);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = list->topLevelItem(row);
            result.append(item->text(0) + u'|' + item->text(1) + u'|' + item->text(2));
        }
        return result;
    }

    static int selectedRow(CustomizeMenuDialog& dialog)
    {
        const QList<QTreeWidgetItem*> selected = listWidget(dialog)->selectedItems();
        // The list allows a single selected row, so the first selected item is the only one; -1
        // stands for no selection.
        return selected.isEmpty() ? -1 : listWidget(dialog)->indexOfTopLevelItem(selected.first());
    }

    static QPushButton* button(QWidget& dialog, int id) { return control<QPushButton>(dialog, id); }
    static QString text(MenuItemDialog& entry, int id)
    {
        return control<QLineEdit>(entry, id)->text();
    }

    // The enabled ones of Add, Edit, Delete, Move Up and Move Down.
    static QString enabledButtons(CustomizeMenuDialog& dialog)
    {
        // The result follows the order of this table, so expected strings must list the names as
        // Add, Edit, Delete, Up, Down with single spaces.
        const std::pair<int, const char*> buttons[] = {{IDC_MENU_ADD, "Add"},
                                                       {IDC_MENU_EDIT, "Edit"},
                                                       {IDC_MENU_DELETE, "Delete"},
                                                       {IDC_MENU_MOVE_UP, "Up"},
                                                       {IDC_MENU_MOVE_DOWN, "Down"}};
        QStringList enabled;
        for (const auto& [id, name] : buttons) {
            if (control(dialog, id)->isEnabled())
                enabled.append(QString::fromLatin1(name));
        }
        return enabled.join(u' ');
    }

    static void click(QWidget& dialog, int id)
    {
        // Looked up as the common button base class, so the same helper serves both the main
        // dialog and the entry dialog.
        auto* button = control<QAbstractButton>(dialog, id);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static void clickRow(CustomizeMenuDialog& dialog, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTreeWidget* list = listWidget(dialog);
        // visualItemRect() gives viewport coordinates, which is why the click goes to the
        // viewport. The modifiers let a test Ctrl+click a selected row to deselect it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->topLevelItem(row)).center());
    }

    // Fills the Add/Edit dialog as a user does and closes it with OK.
    static void typeEntry(MenuItemDialog& entry, const QString& caption, const QString& application,
                          const QString& parameters)
    {
        for (auto [id, text] :
             {std::pair{IDC_ENTRY_CAPTION, caption}, std::pair{IDC_ENTRY_APPLICATION, application},
              std::pair{IDC_ENTRY_PARAMETERS, parameters}}) {
            auto* edit = control<QLineEdit>(entry, id);
            // The selection makes the typed text replace what the field holds, as it must when
            // Edit opens with the row's texts. An empty string types no key, so it leaves the old
            // content in place rather than clearing it.
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        click(entry, IDOK);
    }

    TempHome home;
};

TEST_F(CustomizeMenuTest, OpensWithoutAFileAsAnEmptyListAndCancelCreatesNone)
{
    // The template's own 8 points, where the columns take their given widths.
    const DesktopFont desktop(QFont(QStringLiteral("DejaVu Sans"), 8));
    auto dialog = open();
    QTreeWidget* list = listWidget(*dialog);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    // With no row there is nothing to edit, delete or move, so Add is the only command left
    // enabled.
    EXPECT_EQ(enabledButtons(*dialog), QStringLiteral("Add"));
    EXPECT_TRUE(button(*dialog, IDOK)->isEnabled());
    EXPECT_TRUE(button(*dialog, IDCANCEL)->isEnabled());

    // The report list: three named columns of the given widths (the last
    // one also taking the rest of the list), one row at a time selected as a
    // whole, no editing in place.
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Caption"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Application"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Parameters"));
    EXPECT_EQ(list->columnWidth(0), 85);
    EXPECT_EQ(list->columnWidth(1), 95);
    // The last column takes what the other two leave, but not less than its own 100: a viewport of
    // 300 gives 300 - 85 - 95 = 120, while one of 250 would leave 70 and the column stays at 100.
    EXPECT_EQ(list->columnWidth(2), std::max(100, list->viewport()->width() - 85 - 95));
    EXPECT_FALSE(list->isHeaderHidden());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);

    EXPECT_EQ(button(*dialog, IDOK)->text(), QStringLiteral("OK"));
    EXPECT_FALSE(button(*dialog, IDOK)->icon().isNull());
    EXPECT_EQ(button(*dialog, IDCANCEL)->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(button(*dialog, IDCANCEL)->icon().isNull());

    click(*dialog, IDCANCEL);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Opening and cancelling must not leave even an empty file behind.
    EXPECT_FALSE(QFile::exists(confPath()));
}

TEST_F(CustomizeMenuTest, OpensWithThreeEntriesAndTheFirstSelected)
{
    writeConf(menuConf(3, 3));
    auto dialog = open();
    EXPECT_EQ(rows(*dialog), storedRows({0, 1, 2}));
    EXPECT_EQ(selectedRow(*dialog), 0);
    // Row 0 of three has a row below it but none above, so Down is enabled and Up is not.
    EXPECT_EQ(enabledButtons(*dialog), QStringLiteral("Add Edit Delete Down"));
    EXPECT_EQ(QApplication::focusWidget(), listWidget(*dialog));
}

TEST_F(CustomizeMenuTest, ClickingARowSetsTheButtonsForThatRow)
{
    writeConf(menuConf(3, 3));
    auto dialog = open();
    // Starts with row 1 because row 0 is already selected on opening; in this order every click
    // really changes the selection.
    const std::pair<int, const char*> steps[] = {
        {1, "Add Edit Delete Up Down"}, {2, "Add Edit Delete Up"}, {0, "Add Edit Delete Down"}};
    for (const auto& [row, buttons] : steps) {
        clickRow(*dialog, row);
        EXPECT_EQ(selectedRow(*dialog), row);
        EXPECT_EQ(enabledButtons(*dialog), QString::fromLatin1(buttons)) << "row " << row;
    }
}

TEST_F(CustomizeMenuTest, AddingUpToSevenRowsDisablesAddAndDeletingEnablesItAgain)
{
    auto dialog = open();
    for (int i = 0; i < 7; ++i) {
        const QString caption = QStringLiteral("Tool %1").arg(i);
        // Set up before the click, because the click returns only after the modal entry dialog has
        // closed. The handler must already be waiting to fill and close it.
        auto answer = whenModal<MenuItemDialog>([&](MenuItemDialog& entry) {
            // Add opens with empty fields and the caption field ready.
            EXPECT_TRUE(text(entry, IDC_ENTRY_CAPTION).isEmpty());
            EXPECT_TRUE(text(entry, IDC_ENTRY_APPLICATION).isEmpty());
            EXPECT_TRUE(text(entry, IDC_ENTRY_PARAMETERS).isEmpty());
            EXPECT_EQ(entry.focusWidget(), control(entry, IDC_ENTRY_CAPTION));
            typeEntry(entry, caption, QStringLiteral("/opt/tool%1").arg(i),
                      QStringLiteral("-%1 -- %val").arg(i));
        });
        click(*dialog, IDC_MENU_ADD);
        // Checked before the rows, since the expectations inside the handler count for nothing if
        // the entry dialog never came up.
        ASSERT_TRUE(answer->answered());
        EXPECT_EQ(rows(*dialog).size(), i + 1);
        EXPECT_EQ(rows(*dialog).last(), storedRow(i));
        EXPECT_EQ(selectedRow(*dialog), i);
        // A new row goes last and is selected, so Down is never enabled here. Up needs a row above
        // and is missing for i = 0 only; at i = 6 the seventh row fills the list and Add goes.
        const char* expected = i == 0  ? "Add Edit Delete"
                               : i < 6 ? "Add Edit Delete Up"
                                       : "Edit Delete Up";
        EXPECT_EQ(enabledButtons(*dialog), QString::fromLatin1(expected)) << "after adding " << i;
    }

    // Row 6 is still selected from the last addition, so no click on a row is needed. Six rows
    // remain, the new last one is selected, and there is room for Add again.
    click(*dialog, IDC_MENU_DELETE);
    EXPECT_EQ(rows(*dialog), storedRows({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(selectedRow(*dialog), 5);
    EXPECT_EQ(enabledButtons(*dialog), QStringLiteral("Add Edit Delete Up"));
}

TEST_F(CustomizeMenuTest, AddCancelledAddsNothing)
{
    writeConf(menuConf(2, 2));
    auto dialog = open();
    auto answer = whenModal<MenuItemDialog>([](MenuItemDialog& entry) {
        // Something is typed first, so an entry taken over despite Cancel would show up as a third
        // row.
        QTest::keyClicks(control(entry, IDC_ENTRY_CAPTION), QStringLiteral("x"));
        click(entry, IDCANCEL);
    });
    click(*dialog, IDC_MENU_ADD);
    ASSERT_TRUE(answer->answered());
    EXPECT_EQ(rows(*dialog), storedRows({0, 1}));
    EXPECT_EQ(selectedRow(*dialog), 0);
}

struct DeleteCase
{
    std::string name;
    int count;
    int selected;
    QStringList rowsAfter;
    // A row index counted from 0, or -1 when the deletion empties the list.
    int selectedAfter;
    QString buttonsAfter;
    QString announced; // what a screen reader is told
};

void PrintTo(const DeleteCase& row, std::ostream* out)
{
    *out << row.name;
}

// Joins the shared fixture with a parameter interface, which is how GoogleTest gives parameters to
// a fixture that other tests use without them.
class CustomizeMenuDelete : public CustomizeMenuTest,
                            public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(CustomizeMenuDelete, RemovesTheSelectedRowAndSelectsItsNeighbour)
{
    const DeleteCase& row = GetParam();
    writeConf(menuConf(row.count, row.count));
    auto dialog = open();
    clickRow(*dialog, row.selected);
    // Starts listening after the row has been clicked, so only what the Delete command announces
    // is heard. The comparison with a one-element list also rules out a second announcement.
    Announcements heard;
    click(*dialog, IDC_MENU_DELETE);
    EXPECT_EQ(heard.take(), QStringList(row.announced));
    EXPECT_EQ(rows(*dialog), row.rowsAfter);
    EXPECT_EQ(selectedRow(*dialog), row.selectedAfter);
    EXPECT_EQ(enabledButtons(*dialog), row.buttonsAfter);
}

// Deleting row r selects r - 1, or row 0 when r is 0: of five rows, deleting 3 selects 2 and
// deleting 0 selects the new 0. The buttons follow from the new place, so after deleting the last
// of three, row 1 of two has Up but no Down.
INSTANTIATE_TEST_SUITE_P(
    CustomizeMenu, CustomizeMenuDelete,
    ::testing::Values(DeleteCase{"FirstSelectsTheNewFirst", 5, 0, storedRows({1, 2, 3, 4}), 0,
                                 "Add Edit Delete Down", "Tool 0 deleted"},
                      DeleteCase{"MiddleSelectsTheRowAbove", 5, 3, storedRows({0, 1, 2, 4}), 2,
                                 "Add Edit Delete Up Down", "Tool 3 deleted"},
                      DeleteCase{"LastSelectsTheNewLast", 3, 2, storedRows({0, 1}), 1,
                                 "Add Edit Delete Up", "Tool 2 deleted"},
                      DeleteCase{"OnlyLeavesNothingToEdit", 1, 0, {}, -1, "Add", "Tool 0 deleted"},
                      DeleteCase{"FromAFullListEnablesAdd", 7, 6, storedRows({0, 1, 2, 3, 4, 5}), 5,
                                 "Add Edit Delete Up", "Tool 6 deleted"}),
    CaseName());

struct MoveCase
{
    std::string name;
    int count;
    int selected;
    // The control id of Move Up or Move Down, so one test body serves both directions.
    int button;
    QStringList rowsAfter;
    int selectedAfter;
    QString buttonsAfter;
    QString announced; // what a screen reader is told
};

void PrintTo(const MoveCase& row, std::ostream* out)
{
    *out << row.name;
}

class CustomizeMenuMove : public CustomizeMenuTest, public ::testing::WithParamInterface<MoveCase>
{
};

// A row moves whole, all three texts, and stays selected in its new place.
TEST_P(CustomizeMenuMove, MovesTheSelectedRowAndKeepsItSelected)
{
    const MoveCase& row = GetParam();
    writeConf(menuConf(row.count, row.count));
    auto dialog = open();
    clickRow(*dialog, row.selected);
    // Created after the click on the row, so announcements caused by selecting it stay out of the
    // comparison.
    Announcements heard;
    click(*dialog, row.button);
    EXPECT_EQ(heard.take(), QStringList(row.announced));
    EXPECT_EQ(rows(*dialog), row.rowsAfter);
    EXPECT_EQ(selectedRow(*dialog), row.selectedAfter);
    EXPECT_EQ(enabledButtons(*dialog), row.buttonsAfter);
}

// The announced row number counts from 1 while selectedAfter counts from 0: moving the last of
// four rows up leaves it selected at index 2 and is announced as row 3 of 4. Moves that reach an
// end of the list also lose the button for that direction.
INSTANTIATE_TEST_SUITE_P(
    CustomizeMenu, CustomizeMenuMove,
    ::testing::Values(
        MoveCase{"UpOnRowOneMakesItTheFirst", 3, 1, IDC_MENU_MOVE_UP, storedRows({1, 0, 2}), 0,
                 "Add Edit Delete Down", "Tool 1 moved to row 1 of 3"},
        MoveCase{"UpOnTheLastRow", 4, 3, IDC_MENU_MOVE_UP, storedRows({0, 1, 3, 2}), 2,
                 "Add Edit Delete Up Down", "Tool 3 moved to row 3 of 4"},
        MoveCase{"DownOnTheFirstRow", 4, 0, IDC_MENU_MOVE_DOWN, storedRows({1, 0, 2, 3}), 1,
                 "Add Edit Delete Up Down", "Tool 0 moved to row 2 of 4"},
        MoveCase{"DownOnTheSecondToLastMakesItTheLast", 4, 2, IDC_MENU_MOVE_DOWN,
                 storedRows({0, 1, 3, 2}), 3, "Add Edit Delete Up", "Tool 2 moved to row 4 of 4"}),
    CaseName());

TEST_F(CustomizeMenuTest, WithoutASelectionTheRowCommandsOnlyAskForOne)
{
    writeConf(menuConf(3, 3));
    auto dialog = open();
    clickRow(*dialog, 1);
    // Ctrl+click takes the selection from row 1 and gives it to no row; the
    // last notification was row 1's, so the buttons stay as for row 1.
    clickRow(*dialog, 1, Qt::ControlModifier);
    ASSERT_EQ(selectedRow(*dialog), -1);
    EXPECT_EQ(enabledButtons(*dialog), QStringLiteral("Add Edit Delete Up Down"));

    // These four buttons are still enabled, so each command has to check for a selection itself.
    // Every one must show the message and change neither the rows nor the selection.
    for (int id : {IDC_MENU_EDIT, IDC_MENU_DELETE, IDC_MENU_MOVE_UP, IDC_MENU_MOVE_DOWN}) {
        auto answer = whenModal<QMessageBox>([](QMessageBox& box) {
            EXPECT_EQ(box.text(), QStringLiteral("Please select row."));
            EXPECT_EQ(box.icon(), QMessageBox::Warning);
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Nimbrel"));
            box.button(QMessageBox::Ok)->click();
        });
        click(*dialog, id);
        EXPECT_TRUE(answer->answered()) << "command " << id;
        EXPECT_EQ(rows(*dialog), storedRows({0, 1, 2}));
        EXPECT_EQ(selectedRow(*dialog), -1);
    }
}

TEST_F(CustomizeMenuTest, EditShowsTheRowAndOnlyOkChangesIt)
{
    writeConf(menuConf(3, 3));
    auto dialog = open();
    clickRow(*dialog, 1);

    // The caption is changed before Cancel, so an edit that leaked through would show in the rows
    // compared below.
    auto cancelled = whenModal<MenuItemDialog>([](MenuItemDialog& entry) {
        EXPECT_EQ(text(entry, IDC_ENTRY_CAPTION), QStringLiteral("Tool 1"));
        EXPECT_EQ(text(entry, IDC_ENTRY_APPLICATION), QStringLiteral("/opt/tool1"));
        EXPECT_EQ(text(entry, IDC_ENTRY_PARAMETERS), QStringLiteral("-1 -- %val"));
        QTest::keyClicks(control(entry, IDC_ENTRY_CAPTION), QStringLiteral("changed"));
        click(entry, IDCANCEL);
    });
    click(*dialog, IDC_MENU_EDIT);
    ASSERT_TRUE(cancelled->answered());
    EXPECT_EQ(rows(*dialog), storedRows({0, 1, 2}));
    EXPECT_EQ(selectedRow(*dialog), 1);
    EXPECT_EQ(enabledButtons(*dialog), QStringLiteral("Add Edit Delete Up Down"));

    auto accepted = whenModal<MenuItemDialog>([](MenuItemDialog& entry) {
        typeEntry(entry, QStringLiteral("Ping"), QStringLiteral("ping"),
                  QStringLiteral("-c 4 -- %val"));
    });
    click(*dialog, IDC_MENU_EDIT);
    ASSERT_TRUE(accepted->answered());
    // Only the edited row may differ; its neighbours keep their texts and the order stays the
    // same.
    EXPECT_EQ(rows(*dialog),
              (QStringList{storedRow(0), QStringLiteral("Ping|ping|-c 4 -- %val"), storedRow(2)}));
    EXPECT_EQ(selectedRow(*dialog), 1);
    // Every cell, read from the file or edited, shows its whole text as its
    // tooltip where the column cuts it.
    for (int row : {0, 1}) {
        const QTreeWidgetItem* item = listWidget(*dialog)->topLevelItem(row);
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(item->toolTip(column), item->text(column)) << row << ' ' << column;
    }
}

TEST_F(CustomizeMenuTest, OkWithAnEmptyListStoresZeroAndLeavesTheSections)
{
    writeConf(menuConf(3, 3));
    auto dialog = open();
    // No row has to be clicked between the deletions: the first row is selected on opening, and
    // deleting it selects the new first row until none is left.
    for (int i = 0; i < 3; ++i)
        click(*dialog, IDC_MENU_DELETE);
    ASSERT_EQ(listWidget(*dialog)->topLevelItemCount(), 0);
    click(*dialog, IDOK);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());

    // A separate reader on the same path, so the checks see what reached the disk and not what the
    // dialog remembers.
    IniFile ini;
    ini.setFileName(confPath());
    // The count alone decides how many entries are read. Section "Row 2" keeps its caption in the
    // file, yet the reader returns an empty list.
    EXPECT_EQ(ini.value(QStringLiteral("Main"), QStringLiteral("nrows"), {}), QStringLiteral("0"));
    EXPECT_EQ(ini.value(QStringLiteral("Row 2"), QStringLiteral("Caption"), {}),
              QStringLiteral("Tool 2"));
    EXPECT_TRUE(readMenuConfForCustomize(ini).isEmpty());
}

// A save that fails is told at once, and the dialog stays open with the
// edits, so nothing the user made is lost; the file is left as it was.
TEST_F(CustomizeMenuTest, OkThatCannotSaveTellsWhyAndKeepsTheEdits)
{
    // Too large to read whole, so it must never be saved over.
    QByteArray text = menuConf(3, 3);
    // Adds comment lines behind the sections until the text passes 4 * 1024 * 1024 = 4194304
    // bytes. The dialog still lists the three rows at the front, so there is something to delete.
    while (text.size() <= 4 * 1024 * 1024)
        text += "; a comment line that makes the file too large to read whole\r\n";
    writeConf(text);
    auto dialog = open();
    // Makes an edit that the failed save could lose: afterwards the dialog must still show rows 1
    // and 2 without row 0.
    click(*dialog, IDC_MENU_DELETE);
    auto answer = whenModal<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.text(),
                  QStringLiteral("MenuConf.ini could not be saved: the file is larger than 4 MiB"));
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Nimbrel"));
        box.button(QMessageBox::Ok)->click();
    });
    click(*dialog, IDOK);
    EXPECT_TRUE(answer->answered());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(rows(*dialog), storedRows({1, 2}));
    EXPECT_EQ(readConf(), text);
}

TEST_F(CustomizeMenuTest, OkStoresTheFirstSevenInTheirShownOrderAndLeavesHigherSections)
{
    writeConf(menuConf(9, 9));
    auto dialog = open();
    // The file holds nine entries but the list takes seven, so it opens full, with Add disabled.
    EXPECT_EQ(rows(*dialog), storedRows({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(enabledButtons(*dialog), QStringLiteral("Edit Delete Down"));
    // Swaps rows 0 and 1, so the stored order can be told apart from the original one.
    click(*dialog, IDC_MENU_MOVE_DOWN);
    click(*dialog, IDOK);

    IniFile ini;
    ini.setFileName(confPath());
    const QList<ToolMenuEntry> stored = readMenuConfForCustomize(ini);
    QStringList onDisk;
    for (const ToolMenuEntry& entry : stored)
        onDisk.append(entry.caption + u'|' + entry.application + u'|' + entry.parameters);
    EXPECT_EQ(onDisk, storedRows({1, 0, 2, 3, 4, 5, 6}));
    // Sections 7 and 8 were never listed, so saving the seven shown must leave them in the file.
    for (int i : {7, 8}) {
        const QString section = QStringLiteral("Row %1").arg(i);
        EXPECT_EQ(ini.value(section, QStringLiteral("Caption"), {}),
                  QStringLiteral("Tool %1").arg(i));
    }
}

class CustomizeMenuOutOfRangeCount : public CustomizeMenuTest,
                                     public ::testing::WithParamInterface<const char*>
{
};

// A count past what a signed number holds is read as the popup reads it:
// seven entries, listed, and OK with no change keeps every one of them.
TEST_P(CustomizeMenuOutOfRangeCount, ListsWhatThePopupShowsAndOkKeepsIt)
{
    QByteArray text = menuConf(3, 3);
    // Only the count is altered. The three sections stay, so the count read and the entries really
    // present disagree.
    text.replace("nrows=3", QByteArray("nrows=") + GetParam());
    writeConf(text);
    auto dialog = open();
    // Sections exist for rows 0 to 2 only; rows 3 to 6 are listed with three empty cells, which
    // join to "||".
    const QStringList shown = {storedRow(0), storedRow(1), storedRow(2), "||", "||", "||", "||"};
    EXPECT_EQ(rows(*dialog), shown);
    EXPECT_EQ(enabledButtons(*dialog), QStringLiteral("Edit Delete Down"));
    click(*dialog, IDOK);
    EXPECT_FALSE(dialog->isVisible());

    IniFile ini;
    ini.setFileName(confPath());
    // Saving replaces the odd count with the number of rows listed, blank ones included.
    EXPECT_EQ(ini.value(QStringLiteral("Main"), QStringLiteral("nrows"), {}), QStringLiteral("7"));
    std::array<ToolMenuEntry, kMaxToolMenuEntries> entries;
    // The number of entries is asserted before the array is indexed, and it comes from the popup's
    // own reader, so both ways of reading agree on the saved file.
    ASSERT_EQ(readMenuConfForPopup(ini, entries), 7u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(entries[static_cast<std::size_t>(i)].caption, QStringLiteral("Tool %1").arg(i));
}

INSTANTIATE_TEST_SUITE_P(CustomizeMenu, CustomizeMenuOutOfRangeCount,
                         ::testing::Values("-1", "99999999999"),
                         [](const ::testing::TestParamInfo<const char*>& row) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "-1" cannot serve as its own name.
                             return row.param[0] == '-' ? std::string("MinusOne")
                                                        : std::string("Huge");
                         });

// Two windows' dialogs open on the same list: one deletes an entry and
// saves, then the other adds one and saves. Both changes stand.
TEST_F(CustomizeMenuTest, TwoWindowsKeepEachOthersChanges)
{
    writeConf(menuConf(3, 3));
    // Both dialogs load the file before either saves, so the second keeps showing the entry that
    // the first one deletes.
    auto first = open();
    auto second = open();
    clickRow(*first, 1);
    click(*first, IDC_MENU_DELETE);
    click(*first, IDOK);
    ASSERT_FALSE(first->isVisible());

    auto answer = whenModal<MenuItemDialog>([](MenuItemDialog& entry) {
        typeEntry(entry, QStringLiteral("Ping"), QStringLiteral("ping"), QStringLiteral("-- %val"));
    });
    click(*second, IDC_MENU_ADD);
    EXPECT_TRUE(answer->answered());
    click(*second, IDOK);
    ASSERT_FALSE(second->isVisible());

    IniFile ini;
    ini.setFileName(confPath());
    // The second dialog lists Tool 0, Tool 1, Tool 2 and Ping when it saves, while the file
    // already lacks Tool 1. Writing its list as it stands would bring Tool 1 back, so the save has
    // to apply just its own addition to what is on disk.
    EXPECT_EQ(readMenuConfForCustomize(ini),
              (QList<ToolMenuEntry>{{"Tool 0", "/opt/tool0", "-0 -- %val"},
                                    {"Tool 2", "/opt/tool2", "-2 -- %val"},
                                    {"Ping", "ping", "-- %val"}}));
}

struct CancelCase
{
    std::string name;
    // Receives the open dialog and closes it in one particular way, so all the ways share the same
    // edits and checks.
    std::function<void(CustomizeMenuDialog&)> close;
};

void PrintTo(const CancelCase& row, std::ostream* out)
{
    *out << row.name;
}

class CustomizeMenuCancel : public CustomizeMenuTest,
                            public ::testing::WithParamInterface<CancelCase>
{
};

TEST_P(CustomizeMenuCancel, LeavesTheFileByteForByte)
{
    // Comments, blank lines and an odd order that any rewrite would disturb.
    const QByteArray original = "; kept as it is\n[Row 1]\nCaption=Tool 1\n\n[Main]\nnrows=2\n"
                                "[Row 0]\nCaption=Tool 0\nApplication=/opt/tool0\n";
    writeConf(original);
    auto dialog = open();
    auto answer = whenModal<MenuItemDialog>([](MenuItemDialog& entry) {
        typeEntry(entry, QStringLiteral("New"), QStringLiteral("new"), {});
    });
    // Adds, moves and deletes before closing: Tool 0, Tool 1, New becomes Tool 0, New, Tool 1, and
    // deleting row 0 leaves New, Tool 1. All three kinds of change are pending when the dialog is
    // dismissed.
    click(*dialog, IDC_MENU_ADD);
    ASSERT_TRUE(answer->answered());
    click(*dialog, IDC_MENU_MOVE_UP);
    clickRow(*dialog, 0);
    click(*dialog, IDC_MENU_DELETE);
    ASSERT_EQ(listWidget(*dialog)->topLevelItemCount(), 2);

    GetParam().close(*dialog);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Compares raw bytes, not parsed entries, so even a rewrite with the same meaning would fail.
    EXPECT_EQ(readConf(), original);
}

INSTANTIATE_TEST_SUITE_P(
    CustomizeMenu, CustomizeMenuCancel,
    ::testing::Values(CancelCase{"CancelButton",
                                 [](CustomizeMenuDialog& dialog) {
                                     QTest::mouseClick(control(dialog, IDCANCEL), Qt::LeftButton);
                                 }},
                      CancelCase{"EscapeKey",
                                 [](CustomizeMenuDialog& dialog) {
                                     // The key goes to the list, which has the focus on opening,
                                     // so it has to get past the list to reach the dialog.
                                     QTest::keyClick(control(dialog, IDC_MENU_LIST),
                                                     Qt::Key_Escape);
                                 }},
                      CancelCase{"CloseBox", [](CustomizeMenuDialog& dialog) { dialog.close(); }}),
    CaseName());

class CustomizeColumns : public CustomizeMenuTest, public ::testing::WithParamInterface<int>
{
};

// The columns are sized for the template's 8 points and keep their
// proportion to the text: at every desktop font size each header holds its
// caption.
TEST_P(CustomizeColumns, HoldTheirCaptionsAtEveryDesktopFontSize)
{
    // Set before the dialog is built and kept until the test ends, so the columns are sized and
    // measured under the same font.
    const DesktopFont desktop(QFont(QStringLiteral("DejaVu Sans"), GetParam()));
    auto dialog = open();
    auto* list = control<QTreeWidget>(*dialog, IDC_MENU_LIST);
    for (int column = 0; column < list->columnCount(); ++column) {
        // The size hint is the width the header asks for to show its caption, so a narrower column
        // would cut it.
        EXPECT_GE(list->columnWidth(column), list->header()->sectionSizeHint(column))
            << list->headerItem()->text(column).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(CustomizeMenuTest, CustomizeColumns,
                         ::testing::ValuesIn(kDesktopFontSizes));

// Whether every cell's text is shown whole: the width the view's delegate
// asks for fits the column.
::testing::AssertionResult everyTextWhole(QTreeWidget& list)
{
    // Takes over the list's font and style, so the delegate measures with what the list really
    // draws with.
    QStyleOptionViewItem option;
    option.initFrom(&list);
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        for (int column = 0; column < list.columnCount(); ++column) {
            const QModelIndex index = list.model()->index(row, column);
            const int needed = list.itemDelegateForIndex(index)->sizeHint(option, index).width();
            // Stops at the first cell that does not fit and reports its text with the needed and
            // the actual width, which a plain bool could not tell.
            if (needed > list.columnWidth(column))
                return ::testing::AssertionFailure()
                       << list.topLevelItem(row)->text(column).toStdString() << " needs " << needed
                       << ", has " << list.columnWidth(column);
        }
    }
    return ::testing::AssertionSuccess();
}

// Sums the columns so that the total can be compared with the viewport: equal means no gap and no
// overhang, greater means the list has to scroll.
int widthOfColumns(const QTreeWidget& list)
{
    int sum = 0;
    for (int column = 0; column < list.columnCount(); ++column)
        sum += list.columnWidth(column);
    return sum;
}

struct FitCase
{
    std::string name;
    ToolMenuEntry entry;
    bool scrollsSideways; // the texts together are wider than the list
};

class CustomizeColumnsFit : public CustomizeMenuTest, public ::testing::WithParamInterface<FitCase>
{
};

// Stored or added, every text is shown whole, and the columns fill the list.
TEST_P(CustomizeColumnsFit, ShowEveryTextWholeWithNoWidthUnused)
{
    IniFile ini;
    ini.setFileName(confPath());
    // The entry is stored before the dialog opens and then added again through the Add dialog, so
    // one run measures both a row read from the file and a row typed in. The returned text must be
    // empty, or there would be no stored row to look at.
    ASSERT_TRUE(writeMenuConf(ini, {}, {GetParam().entry}).isEmpty());
    auto dialog = open();
    QTreeWidget* list = listWidget(*dialog);
    auto answer = whenModal<MenuItemDialog>([&](MenuItemDialog& entry) {
        // Fills the fields directly instead of typing, since the subject here is the width of the
        // columns and not the input.
        entry.setEntry(GetParam().entry);
        click(entry, IDOK);
    });
    click(*dialog, IDC_MENU_ADD);
    ASSERT_TRUE(answer->answered());
    // Lets queued layout work finish, so that the column widths and the scroll range belong to the
    // list with both rows.
    QCoreApplication::processEvents();

    EXPECT_TRUE(everyTextWhole(*list));
    // The viewport is the area the columns can fill, without the frame or a vertical scroll bar.
    const int room = list->viewport()->width();
    if (GetParam().scrollsSideways) {
        EXPECT_GT(widthOfColumns(*list), room);
        EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
        // The keys reach what is beyond the list's edge.
        QTest::keyClick(list, Qt::Key_Right);
        // A scroll range alone does not show that the keyboard can use it, so the position itself
        // must have moved.
        EXPECT_GT(list->horizontalScrollBar()->value(), 0);
    } else {
        // An exact match: a smaller sum would leave unused width at the right, and a larger one
        // would make the list scroll although the texts fit.
        EXPECT_EQ(widthOfColumns(*list), room);
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    }
}

// Each long case puts its long text in a different column, so every column in turn has to grow
// past its normal width and push the total beyond the list. The short case shows the opposite,
// where the columns just fill the room.
INSTANTIATE_TEST_SUITE_P(
    CustomizeMenuTest, CustomizeColumnsFit,
    ::testing::Values(
        FitCase{"ShortTexts", {"Ping", "ping", "-c 4 -- %val"}, false},
        FitCase{"LongCaption",
                {"Open in Web Browser, the one the desktop names", "sh", "-- %val"},
                true},
        FitCase{"LongApplication",
                {"Web", "/usr/local/lib/nimbrel-tools/bin/x-terminal-emulator", "-- %val"},
                true},
        FitCase{"LongParameters",
                {"Ping", "x-terminal-emulator",
                 "-e sh -c 'ping -c 4 -- \"$1\"; printf \"\\nPress Enter to close. \"; read -r "
                 "_' ping %val"},
                true}),
    CaseName());

} // namespace
