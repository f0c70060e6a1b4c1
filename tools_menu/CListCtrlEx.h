#pragma once

#include <QString>

class CDataExchange;
class QTreeWidget;

// The Customize dialog's list: a report list of rows with text columns,
// addressed by row index as a list control is, plus the two row operations
// CopyRow and MoveRow. It drives the dialog's list widget and does not own
// it; the dialog binds it with DDX_Control.
class CListCtrlEx
{
public:
    void Attach(QTreeWidget* list) { m_list = list; }
    QTreeWidget* GetWidget() const { return m_list; }

    // A report list: a header over the columns, one row selected at a time
    // and selected as a whole, no editing in place, no sorting, and the
    // selection kept visible while another control has the focus.
    void SetReportStyle();
    // Appends a left-aligned column; column must be the current column
    // count. Returns its index, or -1 otherwise.
    int InsertColumn(int column, const QString& heading, int widthPixels);

    int GetItemCount() const;
    // Inserts a row holding text in column 0 (the other columns empty) at
    // index, 0 to the row count; returns the index, or -1 when out of range.
    int InsertItem(int index, const QString& text);
    // False when row or column does not exist.
    bool SetItemText(int row, int column, const QString& text);
    // Empty text when row or column does not exist.
    QString GetItemText(int row, int column) const;
    // Removes the row. Removing is not a change of selection: no row is
    // selected in its place and no item-changed notification is sent, so
    // the caller decides what to select next. False when row does not exist.
    bool DeleteItem(int row);

    // The first selected row after `after` (-1: from the start), or -1.
    int GetNextSelectedItem(int after) const;
    // Selects row alone and makes it the current row; false when it does
    // not exist.
    bool SelectItem(int row);

    // Inserts at index `to` a copy of row `from`'s texts (texts only: no
    // selection or other state). `to` counts rows before the insertion, so
    // to == row count appends. False, changing nothing, when from == to,
    // either is negative, `from` is not a row or `to` is past the end.
    bool CopyRow(int from, int to);
    // Moves row `from` so that it ends up just before the row that stood at
    // index `to`, or last when `to` equals the row count (`to` counts rows
    // before the old row is removed). False, changing nothing, when
    // from == to, either is negative, `from` is the last row and to > from,
    // or a row index is out of range.
    bool MoveRow(int from, int to);

private:
    QTreeWidget* m_list = nullptr;
    // A tree widget always has at least one column; the list has only those
    // inserted.
    int m_columnCount = 0;
};

// Binds list to the dialog's list widget with this id, once.
void DDX_Control(CDataExchange* pDX, int id, CListCtrlEx& list);
