#pragma once

#include <QLineEdit>

// A line edit whose length limit binds the user only: typing, pasting,
// dropping and input-method text stop at the limit, while text the program
// sets with setText() is kept whole. (QLineEdit::setMaxLength would cut the
// program's text too.)
class LimitedLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit LimitedLineEdit(QWidget* parent = nullptr);

    // 0 means no limit.
    void LimitText(int maxChars) { m_limit = maxChars; }
    int TextLimit() const { return m_limit; }

    // Inserts as much of text as the limit leaves room for, replacing the
    // selection, as a user's paste does.
    void InsertLimited(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int roomLeft() const;

    int m_limit = 0;
};
