// SPDX-License-Identifier: MIT
#include "tools_menu/CustomizeMenuDialog.h"

#include "ini/IniSaveFailures.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"
#include "tools_menu/MenuConfig.h"
#include "tools_menu/MenuItemDialog.h"
#include "tools_menu/OkCancelImages.h"
#include "widgets/Announcer.h"
#include "widgets/DialogBuilder.h"
#include "widgets/Icons.h"
#include "widgets/TabOrder.h"
#include "widgets/WarningBox.h"

#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace {

constexpr int kMaxRows = static_cast<int>(kMaxToolMenuEntries);

enum Column { CaptionColumn, ApplicationColumn, ParametersColumn };

// A text wider than the list shows whole once scrolled to; its tooltip shows
// it at once.
void showEntry(QTreeWidgetItem* item, const ToolMenuEntry& entry)
{
    const std::pair<Column, QString> cells[] = {{CaptionColumn, entry.caption},
                                                {ApplicationColumn, entry.application},
                                                {ParametersColumn, entry.parameters}};
    for (const auto& [column, text] : cells) {
        item->setText(column, text);
        item->setToolTip(column, text);
    }
}

} // namespace

CustomizeMenuDialog::CustomizeMenuDialog(const QString& menuConfPath, QWidget* parent)
    : QDialog(parent)
{
    const DialogMetrics metrics = buildDialog(*this, customizeMenuTemplate());
    m_list = control<QTreeWidget>(*this, IDC_MENU_LIST);
    m_addButton = control<QPushButton>(*this, IDC_MENU_ADD);
    m_editButton = control<QPushButton>(*this, IDC_MENU_EDIT);
    m_deleteButton = control<QPushButton>(*this, IDC_MENU_DELETE);
    m_moveUpButton = control<QPushButton>(*this, IDC_MENU_MOVE_UP);
    m_moveDownButton = control<QPushButton>(*this, IDC_MENU_MOVE_DOWN);
    m_announcer = new Announcer(this);
    setOkCancelImages(*this, metrics.fontScale);
    setWindowIcon(loadIconResource(IDR_MAINFRAME));
    // Centring over the opener is Qt's own placement of a dialog with a
    // parent when it is first shown.

    m_menuConf.setFileName(menuConfPath);
    setUpList(metrics.fontScale);
    // Unlike the template, every button is a Tab stop after the list, top to
    // bottom: a keyboard user must reach them without knowing their keys.
    setTabChain({m_list, m_addButton, m_editButton, m_deleteButton, m_moveUpButton,
                 m_moveDownButton, control(*this, IDOK), control(*this, IDCANCEL)});
    connectControls();
    showStoredRows();
}

// A report list: a header over three columns, one row selected at a time and
// selected as a whole, no editing in place, no sorting. The template's column
// widths are pixels at its font size, scaled with the text; the columns then
// grow to their texts (see fitColumns).
void CustomizeMenuDialog::setUpList(qreal fontScale)
{
    m_list->setAccessibleName(QStringLiteral("Menu items"));
    m_list->setHeaderHidden(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSortingEnabled(false);
    m_list->header()->setSectionsMovable(false);
    m_list->setHeaderLabels(
        {QStringLiteral("Caption"), QStringLiteral("Application"), QStringLiteral("Parameters")});
    for (int column : {CaptionColumn, ApplicationColumn, ParametersColumn})
        m_list->headerItem()->setTextAlignment(column, Qt::AlignLeft | Qt::AlignVCenter);
    const std::pair<Column, int> widths[] = {
        {CaptionColumn, 85}, {ApplicationColumn, 95}, {ParametersColumn, 100}};
    for (const auto& [column, width] : widths)
        m_templateWidths[column] = qRound(width * fontScale);
    m_list->header()->setStretchLastSection(false);
    // The texts change with the rows; the room for them when a scroll bar
    // comes or goes.
    const QAbstractItemModel* model = m_list->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &CustomizeMenuDialog::fitColumns);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CustomizeMenuDialog::fitColumns);
    connect(model, &QAbstractItemModel::dataChanged, this, &CustomizeMenuDialog::fitColumns);
    m_list->viewport()->installEventFilter(this);
    fitColumns();
}

// Each column is as wide as its widest text, its header's included, and
// never narrower than the template has it; the last one also takes what the
// others leave of the list, so no width goes unused. Columns wider together
// than the list scroll sideways: every text can be read whole.
void CustomizeMenuDialog::fitColumns()
{
    int used = 0;
    for (int column : {CaptionColumn, ApplicationColumn, ParametersColumn}) {
        m_list->resizeColumnToContents(column);
        int width = std::max(m_templateWidths[column], m_list->columnWidth(column));
        if (column == ParametersColumn)
            width = std::max(width, m_list->viewport()->width() - used);
        m_list->setColumnWidth(column, width);
        used += width;
    }
}

bool CustomizeMenuDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QDialog::eventFilter(watched, event);
}

// The first button states follow the stored count, before any row is
// selected; selecting the first row then sets them for that row.
void CustomizeMenuDialog::showStoredRows()
{
    m_shownRows = readMenuConfForCustomize(m_menuConf);
    const int count = static_cast<int>(m_shownRows.size());
    if (count >= kMaxRows)
        setControlEnabled(m_addButton, false);
    if (count == 0) {
        for (QPushButton* button : {m_editButton, m_deleteButton, m_moveUpButton, m_moveDownButton})
            setControlEnabled(button, false);
    } else if (count < 2) {
        setControlEnabled(m_moveUpButton, false);
        setControlEnabled(m_moveDownButton, false);
    }
    setControlEnabled(m_moveUpButton, false);

    for (const ToolMenuEntry& entry : m_shownRows)
        insertRow(rowCount(), entry);
    selectRow(0);
}

void CustomizeMenuDialog::connectControls()
{
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CustomizeMenuDialog::selectionChanged);
    connect(m_addButton, &QPushButton::clicked, this, &CustomizeMenuDialog::add);
    connect(m_editButton, &QPushButton::clicked, this, &CustomizeMenuDialog::edit);
    connect(m_deleteButton, &QPushButton::clicked, this, &CustomizeMenuDialog::remove);
    connect(m_moveUpButton, &QPushButton::clicked, this, &CustomizeMenuDialog::moveUp);
    connect(m_moveDownButton, &QPushButton::clicked, this, &CustomizeMenuDialog::moveDown);
    connect(control<QPushButton>(*this, IDOK), &QPushButton::clicked, this,
            &CustomizeMenuDialog::accept);
    connect(control<QPushButton>(*this, IDCANCEL), &QPushButton::clicked, this, &QDialog::reject);
    addKeys();
}

// Keys that press the row buttons from the list (a disabled button ignores
// its key, as it does a click); Enter stays the dialog's OK. The list tells
// a screen reader about them.
void CustomizeMenuDialog::addKeys()
{
    const std::pair<QKeySequence, QPushButton*> keys[] = {
        {QKeySequence(Qt::Key_Insert), m_addButton},
        {QKeySequence(Qt::Key_F2), m_editButton},
        {QKeySequence(Qt::Key_Delete), m_deleteButton},
        {QKeySequence(Qt::ALT | Qt::Key_Up), m_moveUpButton},
        {QKeySequence(Qt::ALT | Qt::Key_Down), m_moveDownButton}};
    QStringList help;
    for (const auto& [key, button] : keys) {
        connect(new QShortcut(key, this), &QShortcut::activated, button, &QPushButton::click);
        help.append(key.toString(QKeySequence::NativeText) + u' ' + button->text());
    }
    m_list->setAccessibleDescription(help.join(QStringLiteral(", ")));
}

// The row that gained the selection decides; when none did, the row that
// lost it does, so taking the selection away leaves the buttons as they were
// for that row.
void CustomizeMenuDialog::selectionChanged(const QItemSelection& selected,
                                           const QItemSelection& deselected)
{
    const QItemSelection& decisive = selected.isEmpty() ? deselected : selected;
    if (!decisive.isEmpty())
        updateButtonsForRow(decisive.indexes().constFirst().row());
}

void CustomizeMenuDialog::updateButtonsForRow(int row)
{
    const int count = rowCount();
    setControlEnabled(m_addButton, count < kMaxRows);
    for (QPushButton* button : {m_editButton, m_deleteButton, m_moveDownButton, m_moveUpButton})
        setControlEnabled(button, true);
    if (row == 0) {
        setControlEnabled(m_moveUpButton, false);
        setControlEnabled(m_moveDownButton, count > 1);
    }
    if (row == count - 1 && count > 1) {
        setControlEnabled(m_moveUpButton, true);
        setControlEnabled(m_moveDownButton, false);
    }
}

void CustomizeMenuDialog::add()
{
    MenuItemDialog dialog(this);
    dialog.setAccessibleName(QStringLiteral("Add Menu Item"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int previousCount = rowCount();
    insertRow(previousCount, dialog.entry());
    if (previousCount >= kMaxRows - 1)
        setControlEnabled(m_addButton, false);
    if (previousCount > 0)
        setControlEnabled(m_moveUpButton, true);
    setControlEnabled(m_editButton, true);
    setControlEnabled(m_deleteButton, true);
    selectRow(previousCount);
}

void CustomizeMenuDialog::edit()
{
    const int row = selectedRowOrWarn();
    if (row < 0)
        return;
    MenuItemDialog dialog(this);
    dialog.setAccessibleName(QStringLiteral("Edit Menu Item"));
    dialog.setEntry(rowEntry(row));
    if (dialog.exec() != QDialog::Accepted)
        return;
    showEntry(m_list->topLevelItem(row), dialog.entry());
}

void CustomizeMenuDialog::remove()
{
    const int row = selectedRowOrWarn();
    if (row < 0)
        return;
    const QString caption = takeRow(row).caption;
    const int count = rowCount();
    if (count < kMaxRows)
        setControlEnabled(m_addButton, true);
    if (count == 0) {
        setControlEnabled(m_editButton, false);
        setControlEnabled(m_deleteButton, false);
    }
    selectRow(row == 0 ? 0 : row - 1);
    m_announcer->announce(QStringLiteral("%1 deleted").arg(caption));
}

void CustomizeMenuDialog::moveUp()
{
    const int row = selectedRowOrWarn();
    if (row <= 0) {
        if (row == 0)
            selectRow(0);
        return;
    }
    insertRow(row - 1, takeRow(row));
    selectRow(row - 1);
    announcePosition(row - 1);
}

void CustomizeMenuDialog::moveDown()
{
    const int row = selectedRowOrWarn();
    if (row < 0)
        return;
    if (row < rowCount() - 1) {
        insertRow(row + 1, takeRow(row));
        announcePosition(row + 1);
    }
    selectRow(std::min(row + 1, rowCount() - 1));
}

// Counted from 1, as a reader counts the list's rows.
void CustomizeMenuDialog::announcePosition(int row)
{
    m_announcer->announce(QStringLiteral("%1 moved to row %2 of %3")
                              .arg(rowEntry(row).caption)
                              .arg(row + 1)
                              .arg(rowCount()));
}

void CustomizeMenuDialog::accept()
{
    QList<ToolMenuEntry> rows;
    for (int row = 0; row < rowCount(); ++row)
        rows.append(rowEntry(row));
    // A failed save keeps the dialog open with the edits, so nothing the
    // user made is lost; Cancel still leaves.
    const QString failure = writeMenuConf(m_menuConf, m_shownRows, rows);
    if (!failure.isEmpty()) {
        WarningBox box(
            IniSaveFailures::message(QFileInfo(m_menuConf.fileName()).fileName(), failure), this);
        box.exec();
        return;
    }
    QDialog::accept();
}

int CustomizeMenuDialog::selectedRowOrWarn()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (!selected.isEmpty())
        return m_list->indexOfTopLevelItem(selected.constLast());
    WarningBox box(QStringLiteral("Please select row."), this);
    box.exec();
    return -1;
}

void CustomizeMenuDialog::selectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const QModelIndex index = m_list->model()->index(row, 0);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_list->scrollTo(index);
}

void CustomizeMenuDialog::insertRow(int row, const ToolMenuEntry& entry)
{
    auto* item = new QTreeWidgetItem;
    showEntry(item, entry);
    m_list->insertTopLevelItem(row, item);
}

ToolMenuEntry CustomizeMenuDialog::takeRow(int row)
{
    QItemSelectionModel* selection = m_list->selectionModel();
    // The view would move the current row on to a neighbour and select it;
    // clearing the current row first keeps it from that.
    if (selection->currentIndex().row() == row)
        selection->clearCurrentIndex();
    const QSignalBlocker quiet(selection);
    const std::unique_ptr<QTreeWidgetItem> item(m_list->takeTopLevelItem(row));
    return {item->text(CaptionColumn), item->text(ApplicationColumn), item->text(ParametersColumn)};
}

ToolMenuEntry CustomizeMenuDialog::rowEntry(int row) const
{
    const QTreeWidgetItem* item = m_list->topLevelItem(row);
    return {item->text(CaptionColumn), item->text(ApplicationColumn), item->text(ParametersColumn)};
}

int CustomizeMenuDialog::rowCount() const
{
    return m_list->topLevelItemCount();
}
