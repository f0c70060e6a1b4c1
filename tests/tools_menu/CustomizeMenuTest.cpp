#include "ModalAnswer.h"
#include "TableTest.h"
#include "TempHome.h"
#include "resources/ResourceIds.h"
#include "tools_menu/CAEApp.h"
#include "tools_menu/CCustomMenu.h"
#include "tools_menu/MenuConfig.h"

#include <QAbstractButton>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// MenuConf.ini text with nrows = count and sections Row 0 to Row sections-1,
// row i holding "Tool i", "/opt/tool<i>" and "-<i> %val".
QByteArray MenuConf(int count, int sections)
{
    QByteArray text = "[Main]\nnrows=" + QByteArray::number(count) + "\n";
    for (int i = 0; i < sections; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "\n[Row " + n + "]\nCaption=Tool " + n + "\nApplication=/opt/tool" + n +
                "\nParameters=-" + n + " %val\n";
    }
    return text;
}

// The row of MenuConf() as the list shows it: "caption|application|parameters".
QString StoredRow(int i)
{
    return QStringLiteral("Tool %1|/opt/tool%1|-%1 %val").arg(i);
}

QStringList StoredRows(std::initializer_list<int> indexes)
{
    QStringList rows;
    for (int i : indexes)
        rows.append(StoredRow(i));
    return rows;
}

class CustomizeMenuTest : public ::testing::Test
{
protected:
    QString confPath() const { return home.path() + QStringLiteral("/MenuConf.ini"); }

    void writeConf(const QByteArray& text)
    {
        QFile file(confPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray readConf() const
    {
        QFile file(confPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Opens the dialog as the Tools popup does, on confPath().
    std::unique_ptr<CCustomMenu> open()
    {
        auto dialog = std::make_unique<CCustomMenu>();
        dialog->m_strMenuConfPath = confPath();
        dialog->Create();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    static QTreeWidget* listWidget(CCustomMenu& dialog)
    {
        return qobject_cast<QTreeWidget*>(dialog.GetDlgItem(IDC_MENU_LIST));
    }

    static QStringList rows(CCustomMenu& dialog)
    {
        QStringList result;
        for (int row = 0; row < dialog.m_List.GetItemCount(); ++row)
            result.append(dialog.m_List.GetItemText(row, 0) + u'|' +
                          dialog.m_List.GetItemText(row, 1) + u'|' +
                          dialog.m_List.GetItemText(row, 2));
        return result;
    }

    static int selectedRow(CCustomMenu& dialog) { return dialog.m_List.GetNextSelectedItem(-1); }

    // The enabled ones of Add, Edit, Delete, Move Up and Move Down.
    static QString enabledButtons(CCustomMenu& dialog)
    {
        const std::pair<int, const char*> buttons[] = {{IDC_MENU_ADD, "Add"},
                                                       {IDC_MENU_EDIT, "Edit"},
                                                       {IDC_MENU_DELETE, "Delete"},
                                                       {IDC_MENU_MOVE_UP, "Up"},
                                                       {IDC_MENU_MOVE_DOWN, "Down"}};
        QStringList enabled;
        for (const auto& [id, name] : buttons) {
            if (dialog.GetDlgItem(id)->isEnabled())
                enabled.append(QString::fromLatin1(name));
        }
        return enabled.join(u' ');
    }

    static void click(CDialog& dialog, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static void clickRow(CCustomMenu& dialog, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTreeWidget* list = listWidget(dialog);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->topLevelItem(row)).center());
    }

    // Fills the Add/Edit dialog as a user does and closes it with OK.
    static void typeEntry(CAEApp& entry, const QString& caption, const QString& application,
                          const QString& parameters)
    {
        for (auto [id, text] :
             {std::pair{IDC_ENTRY_CAPTION, caption}, std::pair{IDC_ENTRY_APPLICATION, application},
              std::pair{IDC_ENTRY_PARAMETERS, parameters}}) {
            auto* edit = qobject_cast<QLineEdit*>(entry.GetDlgItem(id));
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        click(entry, IDOK);
    }

    TempHome home;
};

TEST_F(CustomizeMenuTest, OpensWithoutAFileAsAnEmptyListAndCancelCreatesNone)
{
    auto dialog = open();
    QTreeWidget* list = listWidget(*dialog);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(enabledButtons(*dialog), QStringLiteral("Add"));
    EXPECT_TRUE(dialog->m_btnOK->isEnabled());
    EXPECT_TRUE(dialog->m_btnCancel->isEnabled());

    // The report list: three named columns of the given widths, one row at
    // a time selected as a whole, no editing in place.
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Caption"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Application"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Parameters"));
    EXPECT_EQ(list->columnWidth(0), 85);
    EXPECT_EQ(list->columnWidth(1), 95);
    EXPECT_EQ(list->columnWidth(2), 100);
    EXPECT_FALSE(list->isHeaderHidden());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);

    EXPECT_EQ(dialog->m_btnOK->text(), QStringLiteral("OK"));
    EXPECT_FALSE(dialog->m_btnOK->icon().isNull());
    EXPECT_EQ(dialog->m_btnCancel->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(dialog->m_btnCancel->icon().isNull());

    click(*dialog, IDCANCEL);
    EXPECT_EQ(dialog->result(), IDCANCEL);
    EXPECT_FALSE(QFile::exists(confPath()));
}

TEST_F(CustomizeMenuTest, OpensWithThreeEntriesAndTheFirstSelected)
{
    writeConf(MenuConf(3, 3));
    auto dialog = open();
    EXPECT_EQ(rows(*dialog), StoredRows({0, 1, 2}));
    EXPECT_EQ(selectedRow(*dialog), 0);
    EXPECT_EQ(enabledButtons(*dialog), QStringLiteral("Add Edit Delete Down"));
    EXPECT_EQ(QApplication::focusWidget(), listWidget(*dialog));
}

TEST_F(CustomizeMenuTest, ClickingARowSetsTheButtonsForThatRow)
{
    writeConf(MenuConf(3, 3));
    auto dialog = open();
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
        auto answer = WhenModal<CAEApp>([&](CAEApp& entry) {
            // Add opens with empty fields and the caption field ready.
            EXPECT_TRUE(entry.GetDlgItemText(IDC_ENTRY_CAPTION).isEmpty());
            EXPECT_TRUE(entry.GetDlgItemText(IDC_ENTRY_APPLICATION).isEmpty());
            EXPECT_TRUE(entry.GetDlgItemText(IDC_ENTRY_PARAMETERS).isEmpty());
            EXPECT_EQ(entry.focusWidget(), entry.GetDlgItem(IDC_ENTRY_CAPTION));
            typeEntry(entry, caption, QStringLiteral("/opt/tool%1").arg(i),
                      QStringLiteral("-%1 %val").arg(i));
        });
        click(*dialog, IDC_MENU_ADD);
        ASSERT_TRUE(answer->answered());
        EXPECT_EQ(rows(*dialog).size(), i + 1);
        EXPECT_EQ(rows(*dialog).last(), StoredRow(i));
        EXPECT_EQ(selectedRow(*dialog), i);
        const char* expected = i == 0  ? "Add Edit Delete"
                               : i < 6 ? "Add Edit Delete Up"
                                       : "Edit Delete Up";
        EXPECT_EQ(enabledButtons(*dialog), QString::fromLatin1(expected)) << "after adding " << i;
    }

    click(*dialog, IDC_MENU_DELETE);
    EXPECT_EQ(rows(*dialog), StoredRows({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(selectedRow(*dialog), 5);
    EXPECT_EQ(enabledButtons(*dialog), QStringLiteral("Add Edit Delete Up"));
}

TEST_F(CustomizeMenuTest, AddCancelledAddsNothing)
{
    writeConf(MenuConf(2, 2));
    auto dialog = open();
    auto answer = WhenModal<CAEApp>([](CAEApp& entry) {
        QTest::keyClicks(entry.GetDlgItem(IDC_ENTRY_CAPTION), QStringLiteral("x"));
        click(entry, IDCANCEL);
    });
    click(*dialog, IDC_MENU_ADD);
    ASSERT_TRUE(answer->answered());
    EXPECT_EQ(rows(*dialog), StoredRows({0, 1}));
    EXPECT_EQ(selectedRow(*dialog), 0);
}

struct DeleteCase
{
    std::string name;
    int count;
    int selected;
    QStringList rowsAfter;
    int selectedAfter;
    QString buttonsAfter;
};

void PrintTo(const DeleteCase& row, std::ostream* out)
{
    *out << row.name;
}

class CustomizeMenuDelete : public CustomizeMenuTest,
                            public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(CustomizeMenuDelete, RemovesTheSelectedRowAndSelectsItsNeighbour)
{
    const DeleteCase& row = GetParam();
    writeConf(MenuConf(row.count, row.count));
    auto dialog = open();
    clickRow(*dialog, row.selected);
    click(*dialog, IDC_MENU_DELETE);
    EXPECT_EQ(rows(*dialog), row.rowsAfter);
    EXPECT_EQ(selectedRow(*dialog), row.selectedAfter);
    EXPECT_EQ(enabledButtons(*dialog), row.buttonsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    CustomizeMenu, CustomizeMenuDelete,
    ::testing::Values(DeleteCase{"FirstSelectsTheNewFirst", 5, 0, StoredRows({1, 2, 3, 4}), 0,
                                 "Add Edit Delete Down"},
                      DeleteCase{"MiddleSelectsTheRowAbove", 5, 3, StoredRows({0, 1, 2, 4}), 2,
                                 "Add Edit Delete Up Down"},
                      DeleteCase{"LastSelectsTheNewLast", 3, 2, StoredRows({0, 1}), 1,
                                 "Add Edit Delete Up"},
                      DeleteCase{"OnlyLeavesNothingToEdit", 1, 0, {}, -1, "Add"},
                      DeleteCase{"FromAFullListEnablesAdd", 7, 6, StoredRows({0, 1, 2, 3, 4, 5}), 5,
                                 "Add Edit Delete Up"}),
    CaseName());

TEST_F(CustomizeMenuTest, MoveUpOnRowOneMakesItTheFirstRow)
{
    writeConf(MenuConf(3, 3));
    auto dialog = open();
    clickRow(*dialog, 1);
    click(*dialog, IDC_MENU_MOVE_UP);
    EXPECT_EQ(rows(*dialog), StoredRows({1, 0, 2}));
    EXPECT_EQ(selectedRow(*dialog), 0);
    EXPECT_EQ(enabledButtons(*dialog), QStringLiteral("Add Edit Delete Down"));
}

TEST_F(CustomizeMenuTest, MoveDownOnTheSecondToLastRowMakesItTheLastRow)
{
    writeConf(MenuConf(4, 4));
    auto dialog = open();
    clickRow(*dialog, 2);
    click(*dialog, IDC_MENU_MOVE_DOWN);
    EXPECT_EQ(rows(*dialog), StoredRows({0, 1, 3, 2}));
    EXPECT_EQ(selectedRow(*dialog), 3);
    EXPECT_EQ(enabledButtons(*dialog), QStringLiteral("Add Edit Delete Up"));
}

TEST_F(CustomizeMenuTest, WithoutASelectionTheRowCommandsOnlyAskForOne)
{
    writeConf(MenuConf(3, 3));
    auto dialog = open();
    clickRow(*dialog, 1);
    // Ctrl+click takes the selection from row 1 and gives it to no row; the
    // last notification was row 1's, so the buttons stay as for row 1.
    clickRow(*dialog, 1, Qt::ControlModifier);
    ASSERT_EQ(selectedRow(*dialog), -1);
    EXPECT_EQ(enabledButtons(*dialog), QStringLiteral("Add Edit Delete Up Down"));

    for (int id : {IDC_MENU_EDIT, IDC_MENU_DELETE, IDC_MENU_MOVE_UP, IDC_MENU_MOVE_DOWN}) {
        auto answer = WhenModal<QMessageBox>([](QMessageBox& box) {
            EXPECT_EQ(box.text(), QStringLiteral("Please select row."));
            EXPECT_EQ(box.icon(), QMessageBox::Warning);
            EXPECT_EQ(box.windowTitle(), QApplication::applicationName());
            box.button(QMessageBox::Ok)->click();
        });
        click(*dialog, id);
        EXPECT_TRUE(answer->answered()) << "command " << id;
        EXPECT_EQ(rows(*dialog), StoredRows({0, 1, 2}));
        EXPECT_EQ(selectedRow(*dialog), -1);
    }
}

TEST_F(CustomizeMenuTest, EditShowsTheRowAndOnlyOkChangesIt)
{
    writeConf(MenuConf(3, 3));
    auto dialog = open();
    clickRow(*dialog, 1);

    auto cancelled = WhenModal<CAEApp>([](CAEApp& entry) {
        EXPECT_EQ(entry.GetDlgItemText(IDC_ENTRY_CAPTION), QStringLiteral("Tool 1"));
        EXPECT_EQ(entry.GetDlgItemText(IDC_ENTRY_APPLICATION), QStringLiteral("/opt/tool1"));
        EXPECT_EQ(entry.GetDlgItemText(IDC_ENTRY_PARAMETERS), QStringLiteral("-1 %val"));
        QTest::keyClicks(entry.GetDlgItem(IDC_ENTRY_CAPTION), QStringLiteral("changed"));
        click(entry, IDCANCEL);
    });
    click(*dialog, IDC_MENU_EDIT);
    ASSERT_TRUE(cancelled->answered());
    EXPECT_EQ(rows(*dialog), StoredRows({0, 1, 2}));
    EXPECT_EQ(selectedRow(*dialog), 1);
    EXPECT_EQ(enabledButtons(*dialog), QStringLiteral("Add Edit Delete Up Down"));

    auto accepted = WhenModal<CAEApp>([](CAEApp& entry) {
        typeEntry(entry, QStringLiteral("Ping"), QStringLiteral("ping"),
                  QStringLiteral("-c 4 %val"));
    });
    click(*dialog, IDC_MENU_EDIT);
    ASSERT_TRUE(accepted->answered());
    EXPECT_EQ(rows(*dialog),
              (QStringList{StoredRow(0), QStringLiteral("Ping|ping|-c 4 %val"), StoredRow(2)}));
    EXPECT_EQ(selectedRow(*dialog), 1);
}

TEST_F(CustomizeMenuTest, OkWithAnEmptyListStoresZeroAndLeavesTheSections)
{
    writeConf(MenuConf(3, 3));
    auto dialog = open();
    for (int i = 0; i < 3; ++i)
        click(*dialog, IDC_MENU_DELETE);
    ASSERT_EQ(dialog->m_List.GetItemCount(), 0);
    click(*dialog, IDOK);
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_FALSE(dialog->isVisible());

    IniFile ini;
    ini.SetFileName(confPath());
    EXPECT_EQ(ini.GetString(QStringLiteral("Main"), QStringLiteral("nrows"), {}),
              QStringLiteral("0"));
    EXPECT_EQ(ini.GetString(QStringLiteral("Row 2"), QStringLiteral("Caption"), {}),
              QStringLiteral("Tool 2"));
    EXPECT_TRUE(ReadMenuConfForCustomize(ini).rows.isEmpty());
}

TEST_F(CustomizeMenuTest, OkStoresTheFirstSevenInTheirShownOrderAndLeavesHigherSections)
{
    writeConf(MenuConf(9, 9));
    auto dialog = open();
    EXPECT_EQ(rows(*dialog), StoredRows({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(enabledButtons(*dialog), QStringLiteral("Edit Delete Down"));
    click(*dialog, IDC_MENU_MOVE_DOWN);
    click(*dialog, IDOK);

    IniFile ini;
    ini.SetFileName(confPath());
    const MenuConfRows stored = ReadMenuConfForCustomize(ini);
    EXPECT_EQ(stored.count, 7);
    QStringList storedRows;
    for (const ToolMenuEntry& entry : stored.rows)
        storedRows.append(entry.caption + u'|' + entry.application + u'|' + entry.parameters);
    EXPECT_EQ(storedRows, StoredRows({1, 0, 2, 3, 4, 5, 6}));
    for (int i : {7, 8}) {
        const QString section = QStringLiteral("Row %1").arg(i);
        EXPECT_EQ(ini.GetString(section, QStringLiteral("Caption"), {}),
                  QStringLiteral("Tool %1").arg(i));
    }
}

struct CancelCase
{
    std::string name;
    std::function<void(CCustomMenu&)> close;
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
    auto answer = WhenModal<CAEApp>(
        [](CAEApp& entry) { typeEntry(entry, QStringLiteral("New"), QStringLiteral("new"), {}); });
    click(*dialog, IDC_MENU_ADD);
    ASSERT_TRUE(answer->answered());
    click(*dialog, IDC_MENU_MOVE_UP);
    clickRow(*dialog, 0);
    click(*dialog, IDC_MENU_DELETE);
    ASSERT_EQ(dialog->m_List.GetItemCount(), 2);

    GetParam().close(*dialog);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), IDCANCEL);
    EXPECT_EQ(readConf(), original);
}

INSTANTIATE_TEST_SUITE_P(
    CustomizeMenu, CustomizeMenuCancel,
    ::testing::Values(CancelCase{"CancelButton",
                                 [](CCustomMenu& dialog) {
                                     QTest::mouseClick(dialog.m_btnCancel, Qt::LeftButton);
                                 }},
                      CancelCase{"EscapeKey",
                                 [](CCustomMenu& dialog) {
                                     QTest::keyClick(dialog.GetDlgItem(IDC_MENU_LIST),
                                                     Qt::Key_Escape);
                                 }},
                      CancelCase{"CloseBox", [](CCustomMenu& dialog) { dialog.close(); }}),
    CaseName());

} // namespace
