#pragma once

#include <QComboBox>

class LimitedLineEdit;

// An editable combo box whose list is filled on demand: dropDown() is
// emitted just before the list opens, so a handler can rebuild it. The list
// is never sorted and typed text is never added to it by the box itself.
class DropDownComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DropDownComboBox(QWidget* parent = nullptr);

    LimitedLineEdit* limitedEdit() const;
    void showPopup() override;

signals:
    void dropDown();
};
