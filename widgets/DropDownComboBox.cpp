// SPDX-License-Identifier: MIT
#include "widgets/DropDownComboBox.h"

#include "widgets/LimitedLineEdit.h"

#include <QAbstractItemView>
#include <QKeyEvent>

DropDownComboBox::DropDownComboBox(QWidget* parent) : QComboBox(parent)
{
    // A line edit given makes the box editable; setEditable() would make a
    // line edit of its own first, only to be replaced.
    setLineEdit(new LimitedLineEdit(this));
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    // Completion would rewrite what the user types from the history.
    setCompleter(nullptr);
    view()->installEventFilter(this);
}

LimitedLineEdit* DropDownComboBox::limitedEdit() const
{
    return static_cast<LimitedLineEdit*>(lineEdit());
}

// The list's view makes its first row current by itself when it takes the
// focus; that is no pick of the user's.
void DropDownComboBox::showPopup()
{
    emit dropDown();
    QComboBox::showPopup();
    view()->selectionModel()->clear();
}

bool DropDownComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // On Wayland Qt closes the list on Esc's shortcut check and then hands
    // the key itself to the window, which Esc would close; the key is known
    // again by its time.
    if (watched == view() && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape)
            m_listEscTime = key->timestamp();
    }
    if (watched == view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !view()->currentIndex().isValid()) {
            hidePopup();
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void DropDownComboBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_listEscTime && event->timestamp() == *m_listEscTime) {
        m_listEscTime.reset();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
