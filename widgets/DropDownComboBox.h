// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>

#include <optional>

class LimitedLineEdit;

// An editable combo box whose list is filled on demand: dropDown() is
// emitted just before the list opens, so a handler can rebuild it. The list
// is never sorted and typed text is never added to it by the box itself.
// The list opens with no row picked; Enter picks only a row the user moved
// to (with a key or the pointer), and with none it closes the list and
// leaves the typed text alone. Esc on the open list closes only the list.
class DropDownComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DropDownComboBox(QWidget* parent = nullptr);

    LimitedLineEdit* limitedEdit() const;
    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

signals:
    void dropDown();

private:
    // The time of the Esc that closed the list, until it has been seen here.
    std::optional<quint64> m_listEscTime;
};
