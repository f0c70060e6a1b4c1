/*
 * Drives a QTreeWidget as a flat report list addressed by row index, each top-level item being one
 * row. DDX_Control has to bind the widget first, because the row and column methods use m_list
 * without testing it. Bad indexes are refused with -1, false or empty text before the widget
 * changes. CopyRow builds on InsertItem and SetItemText, and MoveRow is a CopyRow followed by a
 * DeleteItem, so a moved row is a new item.
 */
#include "tools_menu/CListCtrlEx.h"

#include "platform/DataExchange.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

void CListCtrlEx::SetReportStyle()
{
    m_list->setHeaderHidden(false);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSortingEnabled(false);
    m_list->header()->setSectionsMovable(false);
    m_list->header()->setStretchLastSection(false);
}

int CListCtrlEx::InsertColumn(int column, const QString& heading, int widthPixels)
{
    // Columns can only be appended: with two columns present, column 2 is accepted, while 0, 1 or
    // 3 gives -1.
    if (column != m_columnCount)
        return -1;
    m_columnCount = column + 1;
    m_list->setColumnCount(m_columnCount);
    m_list->headerItem()->setText(column, heading);
    m_list->headerItem()->setTextAlignment(column, Qt::AlignLeft | Qt::AlignVCenter);
    m_list->setColumnWidth(column, widthPixels);
    return column;
}

int CListCtrlEx::GetItemCount() const
{
    return m_list->topLevelItemCount();
}

int CListCtrlEx::InsertItem(int index, const QString& text)
{
    if (index < 0 || index > GetItemCount())
        return -1;
    auto* item = new QTreeWidgetItem;
    // These flags replace the item's defaults, which would also allow dragging and dropping.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setText(0, text);
    m_list->insertTopLevelItem(index, item);
    return index;
}

bool CListCtrlEx::SetItemText(int row, int column, const QString& text)
{
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (!item || column < 0 || column >= m_columnCount)
        return false;
    item->setText(column, text);
    return true;
}

QString CListCtrlEx::GetItemText(int row, int column) const
{
    const QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (!item || column < 0 || column >= m_columnCount)
        return {};
    return item->text(column);
}

bool CListCtrlEx::DeleteItem(int row)
{
    if (row < 0 || row >= GetItemCount())
        return false;
    QItemSelectionModel* selection = m_list->selectionModel();
    // A single-selection view would select the neighbour of a removed current
    // row on its own; clearing the current row first keeps it from that.
    if (selection->currentIndex().row() == row)
        selection->clearCurrentIndex();
    // The removed row leaves the selection silently, as a deletion is
    // reported as such and not as a change of the row's state.
    const QSignalBlocker quiet(selection);
    delete m_list->takeTopLevelItem(row);
    return true;
}

int CListCtrlEx::GetNextSelectedItem(int after) const
{
    // An after below -1 also starts at row 0; passing the last result back in continues the search
    // behind it.
    for (int row = std::max(after + 1, 0); row < GetItemCount(); ++row) {
        if (m_list->topLevelItem(row)->isSelected())
            return row;
    }
    return -1;
}

bool CListCtrlEx::SelectItem(int row)
{
    if (row < 0 || row >= GetItemCount())
        return false;
    const QModelIndex index = m_list->model()->index(row, 0);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_list->scrollTo(index);
    return true;
}

bool CListCtrlEx::CopyRow(int from, int to)
{
    const int count = GetItemCount();
    if (from == to || from < 0 || to < 0 || from >= count || to > count)
        return false;
    InsertItem(to, GetItemText(from, 0));
    // The insertion has pushed the source row down when it lay below.
    const int source = from > to ? from + 1 : from;
    for (int column = 1; column < m_columnCount; ++column)
        SetItemText(to, column, GetItemText(source, column));
    return true;
}

bool CListCtrlEx::MoveRow(int from, int to)
{
    const int last = GetItemCount() - 1;
    if (from == to || from < 0 || to < 0 || (from == last && to > from))
        return false;
    if (!CopyRow(from, to))
        return false;
    // The copy went in at to, so the old row has shifted only when it lay below. With rows A B C,
    // MoveRow(2, 0) gives C A B C and deletes row 3; MoveRow(0, 2) gives A B A C and deletes row
    // 0, leaving B A C. The copy is not selected, so a caller that wants the moved row selected
    // must call SelectItem.
    DeleteItem(from > to ? from + 1 : from);
    return true;
}

void DDX_Control(CDataExchange* pDX, int id, CListCtrlEx& list)
{
    // qobject_cast gives null when the control is no QTreeWidget; the list then stays unbound and
    // the next exchange tries again.
    if (!list.GetWidget())
        list.Attach(qobject_cast<QTreeWidget*>(pDX->m_pDlgWnd->GetDlgItem(id)));
}
