/*
 * An editable combo box with its own line edit that announces its list before opening it.
 */
#include "platform/DropDownComboBox.h"

#include "platform/LimitedLineEdit.h"

DropDownComboBox::DropDownComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setLineEdit(new LimitedLineEdit(this));
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    // Completion would rewrite what the user types from the history.
    setCompleter(nullptr);
}

LimitedLineEdit* DropDownComboBox::limitedEdit() const
{
    // The cast holds because the constructor installs this type.
    return static_cast<LimitedLineEdit*>(lineEdit());
}

void DropDownComboBox::showPopup()
{
    // Sent first, so a directly connected handler can fill the list before it opens.
    emit dropDown();
    QComboBox::showPopup();
}
