/*
 * Exercises a list control with report columns in two settings: attached directly to a bare tree
 * widget, and inside a dialog whose message map records item-changed notifications. The
 * table-driven part starts from four rows, performs one move or copy by insert-before index, and
 * compares both the returned bool and the whole list, so a refused call must also leave the rows
 * alone. The dialog part calls Create() before it touches the list and clears the recorded changes
 * before a step it wants to measure alone.
 */
#include "tools_menu/CListCtrlEx.h"

#include "TableTest.h"
#include "platform/CDialog.h"
#include "platform/DataExchange.h"

#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A list of rows whose three columns read "<name>0", "<name>1", "<name>2",
// so a test can see that a row's columns travelled together.
class ListFixture
{
public:
    explicit ListFixture(const QStringList& names)
    {
        // The list is attached before columns and rows are added, so they land in the widget that
        // the tests inspect.
        list.Attach(&widget);
        list.SetReportStyle();
        for (int column = 0; column < 3; ++column)
            list.InsertColumn(column, QStringLiteral("C%1").arg(column), 50);
        for (const QString& name : names) {
            // Inserting at the current count appends. The returned index then addresses the same
            // row for its other two columns, so "a" becomes a0, a1, a2.
            const int row = list.InsertItem(list.GetItemCount(), name + u'0');
            list.SetItemText(row, 1, name + u'1');
            list.SetItemText(row, 2, name + u'2');
        }
    }

    // The rows as "<col0>|<col1>|<col2>" texts, top to bottom.
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.append(list.GetItemText(row, 0) + u'|' + list.GetItemText(row, 1) + u'|' +
                        list.GetItemText(row, 2));
        return rows;
    }

    // Declared before the list, so the list is destroyed first, while the widget it is attached to
    // still exists.
    QTreeWidget widget;
    CListCtrlEx list;
};

// Builds the texts of Rows() from the names alone: "a" gives "a0|a1|a2". A column left behind or
// taken from a neighbouring row therefore shows as a mismatch.
QStringList Expect(const QStringList& names)
{
    QStringList rows;
    for (const QString& name : names)
        rows.append(name + u'0' + u'|' + name + u'1' + u'|' + name + u'2');
    return rows;
}

struct RowOpCase
{
    std::string name;
    bool move; // MoveRow, else CopyRow
    int from;
    // An insert-before index into the list as it stands before the call, so 4 means the end of the
    // four rows.
    int to;
    bool succeeds;
    QStringList after; // of the rows a, b, c, d
};

void PrintTo(const RowOpCase& row, std::ostream* out)
{
    *out << row.name;
}

class RowOperation : public ::testing::TestWithParam<RowOpCase>
{
};

TEST_P(RowOperation, MovesOrCopiesWholeRows)
{
    const RowOpCase& row = GetParam();
    ListFixture fixture({"a", "b", "c", "d"});
    const bool result =
        row.move ? fixture.list.MoveRow(row.from, row.to) : fixture.list.CopyRow(row.from, row.to);
    EXPECT_EQ(result, row.succeeds);
    EXPECT_EQ(fixture.Rows(), Expect(row.after));
}

// A refused operation is held to the rows the fixture starts with, not just to its return value.
const QStringList kUnchanged{"a", "b", "c", "d"};

// A target equal to the row count means the end: 1 -> 4 turns a b c d into a c d b. The move 3 ->
// 4, which would leave the last row where it is, is refused.
INSTANTIATE_TEST_SUITE_P(
    CListCtrlEx, RowOperation,
    ::testing::Values(RowOpCase{"MoveUpOne", true, 2, 1, true, {"a", "c", "b", "d"}},
                      RowOpCase{"MoveToTop", true, 3, 0, true, {"d", "a", "b", "c"}},
                      // "to" counts rows before the old row goes: 0 -> 2 lands before c.
                      RowOpCase{"MoveDownOne", true, 0, 2, true, {"b", "a", "c", "d"}},
                      RowOpCase{"MoveToEnd", true, 1, 4, true, {"a", "c", "d", "b"}},
                      RowOpCase{"MoveLastRowDownFails", true, 3, 5, false, kUnchanged},
                      RowOpCase{"MoveLastRowToCountFails", true, 3, 4, false, kUnchanged},
                      RowOpCase{"MoveOntoItselfFails", true, 1, 1, false, kUnchanged},
                      RowOpCase{"MoveFromNegativeFails", true, -1, 0, false, kUnchanged},
                      RowOpCase{"MoveToNegativeFails", true, 0, -1, false, kUnchanged},
                      RowOpCase{"MoveFromPastTheEndFails", true, 4, 0, false, kUnchanged},
                      RowOpCase{"MovePastTheEndFails", true, 0, 6, false, kUnchanged},
                      // The insertion pushes a source row below it down by one; its other
                      // columns must still come from the source, not its neighbour.
                      RowOpCase{"CopyUpward", false, 2, 0, true, {"c", "a", "b", "c", "d"}},
                      RowOpCase{"CopyDownward", false, 0, 3, true, {"a", "b", "c", "a", "d"}},
                      RowOpCase{"CopyAppends", false, 1, 4, true, {"a", "b", "c", "d", "b"}},
                      RowOpCase{"CopyOntoItselfFails", false, 2, 2, false, kUnchanged},
                      RowOpCase{"CopyNegativeFails", false, -1, 2, false, kUnchanged}),
    CaseName());

TEST(CListCtrlEx, RowsAndColumnsOutsideTheListAreRefused)
{
    ListFixture fixture({"a"});
    // With one row and three columns, row 1 and column 3 are each the first index past the end.
    // The inserts return an index and so refuse with -1, where the other calls return false.
    EXPECT_EQ(fixture.list.InsertItem(3, QStringLiteral("x")), -1);
    EXPECT_FALSE(fixture.list.SetItemText(1, 0, QStringLiteral("x")));
    EXPECT_FALSE(fixture.list.SetItemText(0, 3, QStringLiteral("x")));
    EXPECT_EQ(fixture.list.InsertColumn(5, QStringLiteral("x"), 10), -1);
    EXPECT_FALSE(fixture.list.DeleteItem(1));
    EXPECT_FALSE(fixture.list.SelectItem(1));
    EXPECT_EQ(fixture.Rows(), Expect({"a"}));
    EXPECT_EQ(fixture.widget.columnCount(), 3);
}

// A dialog holding only a list, recording the item-changed notifications
// that reach its message map.
const DialogTemplate& ListDialogTemplate()
{
    // The control id 100 must match the one used in the message map and in DoDataExchange.
    static const DialogTemplate dialog{
        1,
        QStringLiteral("List"),
        {200, 100},
        8,
        DialogFrame::Plain,
        {{100, ControlKind::ListView, {}, {5, 5, 190, 90}, Border | TabStop}}};
    return dialog;
}

struct Change
{
    int row;
    bool selectedBefore;
    bool selectedAfter;
    bool operator==(const Change&) const = default;
};

void PrintTo(const Change& change, std::ostream* out)
{
    *out << "{row " << change.row << ": " << change.selectedBefore << " -> " << change.selectedAfter
         << '}';
}

class ListDialog : public CDialog
{
public:
    ListDialog() : CDialog(ListDialogTemplate()) {}

    CListCtrlEx m_List;
    std::vector<Change> changes;

protected:
    const MessageMap& GetMessageMap() const override
    {
        static const MessageMap map = {
            OnNotifyEntry(LVN_ITEMCHANGED, 100, &ListDialog::OnItemChanged)};
        return map;
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 100, m_List); }
    bool OnInitDialog() override
    {
        // The base call stays ahead of the list setup, as MFC dialogs need for controls bound in
        // DoDataExchange.
        CDialog::OnInitDialog();
        m_List.SetReportStyle();
        m_List.InsertColumn(0, QStringLiteral("Caption"), 80);
        for (const char* text : {"a", "b", "c"})
            m_List.InsertItem(m_List.GetItemCount(), QString::fromLatin1(text));
        return true;
    }
    void OnItemChanged(NMHDR* header, LRESULT* result)
    {
        // The cast holds because the handler is mapped to LVN_ITEMCHANGED alone, whose header is
        // the start of an NMLISTVIEW.
        const auto* info = reinterpret_cast<const NMLISTVIEW*>(header);
        changes.push_back({info->iItem, info->uOldState != 0, info->uNewState != 0});
        *result = 0;
    }
};

QPoint RowCentre(QTreeWidget* widget, int row)
{
    // The rectangle is in viewport coordinates, so clicks at this point must go to viewport(), not
    // to the list itself.
    return widget->visualItemRect(widget->topLevelItem(row)).center();
}

TEST(CListCtrlEx, SelectionChangesReachTheDialogOneRowAtATimeLoserFirst)
{
    ListDialog dialog;
    dialog.Create();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTreeWidget* widget = dialog.m_List.GetWidget();
    ASSERT_NE(widget, nullptr);

    dialog.m_List.SelectItem(0);
    // Nothing was cleared after Create(), so this also shows that filling and showing the list
    // sent no notification.
    EXPECT_EQ(dialog.changes, (std::vector<Change>{{0, false, true}}));

    dialog.changes.clear();
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, RowCentre(widget, 2));
    // The row losing the selection reports first, so a handler that acts on the last notification
    // ends with row 2's state.
    EXPECT_EQ(dialog.changes, (std::vector<Change>{{0, true, false}, {2, false, true}}));
    EXPECT_EQ(dialog.m_List.GetNextSelectedItem(-1), 2);

    // Ctrl+click takes the selection away without giving it to another row.
    dialog.changes.clear();
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      RowCentre(widget, 2));
    EXPECT_EQ(dialog.changes, (std::vector<Change>{{2, true, false}}));
    EXPECT_EQ(dialog.m_List.GetNextSelectedItem(-1), -1);
}

TEST(CListCtrlEx, DeletingTheSelectedRowSelectsNothingAndNotifiesNothing)
{
    ListDialog dialog;
    dialog.Create();
    dialog.m_List.SelectItem(1);
    // Drops the notification of SelectItem(1), so whatever is recorded next comes from the
    // deletion.
    dialog.changes.clear();

    ASSERT_TRUE(dialog.m_List.DeleteItem(1));
    EXPECT_TRUE(dialog.changes.empty());
    EXPECT_EQ(dialog.m_List.GetNextSelectedItem(-1), -1);
    EXPECT_EQ(dialog.m_List.GetItemCount(), 2);

    // The selection works as before afterwards.
    dialog.m_List.SelectItem(1);
    // Row 1 is now the former row 2. A single change shows that no late deselection of the deleted
    // row follows.
    EXPECT_EQ(dialog.changes, (std::vector<Change>{{1, false, true}}));
}

} // namespace
